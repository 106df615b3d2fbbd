// SPDX-License-Identifier: GPL-3.0-or-later
// Address book import and calendar export at the size of a full database.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/Date.h"
#include "base/TextFile.h"
#include "model/DatabaseClass.h"
#include "model/ICalendarWriter.h"
#include "model/VCardReader.h"

namespace {

// The cards' years all lie before it.
constexpr TDate kToday{2026, 1, 1};

// 1000 cards in the shapes phones, web and desktop address books write, with the properties
// that are read past (telephone, mail, address, a photo).
std::string ThousandCards() {
    // Card i takes one of three layouts by i % 3, and its date parts by i % 70, i % 12 and i % 28:
    // for i = 5 that is year 1945, month 6, day 6 in the third layout.
    std::string text;
    char date[16];
    for (int i = 0; i < 1000; ++i) {
        // Eight digits and the terminator fit in 16 bytes; the day never exceeds 28, so every
        // month/day pair is valid in any year.
        std::snprintf(date, sizeof date, "%04d%02d%02d", 1940 + i % 70, 1 + i % 12, 1 + i % 28);
        const std::string n = std::to_string(i);
        switch (i % 3) {
        case 0:
            // Version 2.1 layout: quoted-printable UTF-8 N and FN, with FN broken over two lines
            // by a soft line break ("=" at the line end), and BDAY as eight plain digits.
            text += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:"
                    "M=C3=BCller " +
                    n +
                    ";J=C3=BCrgen;;;\r\n"
                    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller =\r\n" +
                    n + "\r\nTEL;CELL:+4930123" + n + "\r\nBDAY:" + date + "\r\nEND:VCARD\r\n";
            break;
        case 1:
            // Version 3.0 layout: a grouped ADR, a PHOTO whose data continues on a folded line
            // that starts with a blank, and BDAY written with hyphens, sliced out of the digits in
            // date.
            text +=
                "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Svensson " + n + "\r\nN:Svensson " + n +
                ";Anna;;;\r\nEMAIL;TYPE=INTERNET:anna" + n +
                "@example.org\r\nitem1.ADR;TYPE=HOME:;;Storgatan 1;Stockholm;;11122;Sweden\r\n"
                "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJ\r\n"
                " CQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL\r\n"
                "BDAY:" +
                std::string(date, 4) + "-" + std::string(date + 4, 2) + "-" +
                std::string(date + 6, 2) + "\r\nEND:VCARD\r\n";
            break;
        default:
            // Version 4.0 layout with bare LF line ends and a BDAY of "--" plus month and day
            // only, so these cards carry no year.
            text += "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:" + n + "\nFN:Chen Wei " + n +
                    "\nBDAY:--" + std::string(date + 4, 4) + "\nEND:VCARD\n";
        }
    }
    return text;
}

void BM_ImportThousandCards(benchmark::State& state) {
    // The process id in the name keeps runs that happen at the same time from sharing one file.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tovan-bench-" + std::to_string(::getpid()) + ".vcf"))
                                 .string();
    // Written once before the loop, so only the reading and the adding are timed.
    WriteFileAtomic(file, ThousandCards());
    for (auto _ : state) {
        // As the import does: read, then add what the database does not hold.
        const TVCardContents contents = ReadVCardFile(file, kToday);
        // A fresh database each iteration: the HasBirthday checks start from empty, and the count
        // check below relies on that.
        TTovanDatabase database;
        for (const TTovane& entry : contents.Birthdays)
            if (!database.HasBirthday(entry.Name, entry.Day, entry.Month, entry.Year))
                database.AddBirthday(entry.Name, entry.Day, entry.Month, entry.Year);
        // The suffix n makes every name distinct, so 1000 is reached only when each of the three
        // layouts yields exactly one birthday per card.
        if (database.Count() != 1000)
            state.SkipWithError("not every card was read");
        benchmark::DoNotOptimize(database.Count());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ImportThousandCards)->Unit(benchmark::kMillisecond);

void BM_ExportThousandBirthdays(benchmark::State& state) {
    TTovanDatabase database;
    database.SetFileName(std::string(TOVAN_BENCH_DATA) + "/birthdays-1000.tvd");
    database.LoadFromFile();
    for (auto _ : state) {
        // A fixed stamp and tag make every iteration build its calendar from the same inputs.
        const TICalendar calendar = BirthdaysToICalendar(database, "20260101T000000Z", "bench");
        benchmark::DoNotOptimize(calendar.Text.data());
    }
}
BENCHMARK(BM_ExportThousandBirthdays)->Unit(benchmark::kMillisecond);

} // namespace
