// SPDX-License-Identifier: GPL-3.0-or-later
// The address book reader and the calendar writer: whatever a .vcf holds, each birthday taken is
// one the database would take, every card is accounted for, the birthdays survive a .tvd save
// and load, and their calendar keeps its line rules.
#include "FuzzSupport.h"
#include "base/Date.h"
#include "base/TextFile.h"
#include "model/DatabaseClass.h"
#include "model/ICalendarWriter.h"
#include "model/VCardReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TDate today{2026, 6, 10};
    const TVCardContents read =
        ReadVCards(std::string_view(reinterpret_cast<const char*>(data), size), today);
    // Every card must be counted exactly once: as a birthday taken, as refused, or as a card
    // without a birthday.
    FUZZ_CHECK(read.Birthdays.size() + read.Refused.size() +
                   static_cast<std::size_t>(read.WithoutBirthday) ==
               static_cast<std::size_t>(read.Cards));

    TTovanDatabase database;
    for (const TTovane& entry : read.Birthdays) {
        FUZZ_CHECK(TTovanDatabase::IsValidNewName(entry.Name));
        FUZZ_CHECK(!entry.Name.empty());
        // Year 0 means no year; any other year lies between kFirstVCardYear and today's year.
        FUZZ_CHECK(entry.Year == 0 || (entry.Year >= kFirstVCardYear && entry.Year <= today.Year));
        // Month is 0-based here, hence the +1 for TDate's 1..12; a yearless entry is checked
        // against 2000, a leap year, so 29 February passes.
        FUZZ_CHECK(
            IsValidDate(TDate{entry.Year > 0 ? entry.Year : 2000, entry.Month + 1, entry.Day}));
        // Adding stops at Capacity; below it, the database must accept every birthday the reader
        // took.
        if (database.Count() < TTovanDatabase::Capacity)
            FUZZ_CHECK(database.AddBirthday(entry.Name, entry.Day, entry.Month, entry.Year));
    }

    const std::string file = FuzzFile("imported.tvd");
    database.SetFileName(file);
    database.SaveToFile();
    TTovanDatabase again;
    again.SetFileName(file);
    FUZZ_CHECK(again.LoadFromFile());
    FUZZ_CHECK(again.Count() == database.Count());
    // Compared index by index, so the save and the load must both keep the order of the entries.
    for (int i = 0; i < database.Count(); ++i) {
        TTovane a, b;
        database.GetBirthday(i, a.Name, a.Day, a.Month, a.Year);
        again.GetBirthday(i, b.Name, b.Day, b.Month, b.Year);
        FUZZ_CHECK(a.Name == b.Name && a.Day == b.Day && a.Month == b.Month && a.Year == b.Year);
    }

    const TICalendar calendar = BirthdaysToICalendar(database, "20260101T000000Z", "fuzz");
    FUZZ_CHECK(calendar.Skipped.empty());
    FUZZ_CHECK(calendar.Events <= database.Count());
    std::string_view text = calendar.Text;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        // Each line must end in CRLF with at most 75 bytes before it; text whose last line has no
        // CRLF fails here.
        FUZZ_CHECK(end != std::string_view::npos && end <= 75);
        FUZZ_CHECK(IsValidUtf8(text.substr(0, end)));
        FUZZ_CHECK(text.substr(0, end).find_first_of("\r\n") == std::string_view::npos);
        text.remove_prefix(end + 2);
    }
    return 0;
}
