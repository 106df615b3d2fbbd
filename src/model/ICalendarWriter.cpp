// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ICalendarWriter.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <unordered_set>

#include "base/Date.h"
#include "model/TovanLijstClass.h"

namespace {

constexpr std::size_t kMaxLineOctets = 75;

std::string DateValue(const TDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.Year, date.Month, date.Day);
    return text;
}

// Depends on the person only: name and date, not the place in the database.
std::string Uid(const TTovane& entry) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    const std::string key = entry.Name + '\x1F' + std::to_string(entry.Month + 1) + '\x1F' +
                            std::to_string(entry.Day) + '\x1F' +
                            std::to_string(entry.Year > 0 ? entry.Year : 0);
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%016llx@tovan", static_cast<unsigned long long>(hash));
    return text;
}

void AddLine(std::string& out, std::string_view line) {
    out += FoldICalendarLine(line);
}

} // namespace

std::string EscapeICalendarText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
        case ';':
        case ',':
            out += '\\';
            out += c;
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string FoldICalendarLine(std::string_view line) {
    std::string out;
    out.reserve(line.size() + line.size() / 32 + 2);
    std::size_t room = kMaxLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        // Back to the first byte of a character: continuation bytes are 10xxxxxx.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        if (cut == 0)
            cut = room; // not UTF-8; a cut anywhere is as good as another
        out.append(line.substr(0, cut)).append("\r\n ");
        line.remove_prefix(cut);
        room = kMaxLineOctets - 1; // the blank that begins a continuation line counts
    }
    out.append(line).append("\r\n");
    return out;
}

TICalendar BirthdaysToICalendar(const TTovanDatabase& database, const std::string& stamp,
                                const std::string& version, TLeapDay leapDay) {
    TICalendar result;
    std::string& out = result.Text;
    AddLine(out, "BEGIN:VCALENDAR");
    AddLine(out, "VERSION:2.0");
    AddLine(out, "PRODID:-//Tovan//Tovan " + version + "//EN");
    AddLine(out, "CALSCALE:GREGORIAN");
    AddLine(out, "X-WR-CALNAME:Birthdays (Tovan)");
    std::unordered_set<std::string> uids;
    for (int i = 0; i < database.Count(); ++i) {
        TTovane entry;
        database.GetBirthday(i, entry.Name, entry.Day, entry.Month, entry.Year);
        // Checked in a leap year: 29 February is a birthday whatever the year of birth.
        if (!IsValidDate(TDate{kYearlessStartYear, entry.Month + 1, entry.Day})) {
            result.Skipped.push_back(TICalendarSkip{entry, "not a date"});
            continue;
        }
        const std::string uid = Uid(entry);
        if (!uids.insert(uid).second)
            continue; // the same person twice is one event
        const bool onLeapDay = entry.Month == 1 && entry.Day == 29;
        const bool onMarch1 = onLeapDay && leapDay == TLeapDay::March1;
        const int startYear =
            entry.Year >= 1900 && entry.Year <= 9999 ? entry.Year : kYearlessStartYear;
        // In a common year the series' first day is the one the rule gives then; a calendar
        // has no "nowhere", so a kept leap day starts on 28 February too.
        const TDate start = BirthdayDate(entry.Day, entry.Month, startYear,
                                         onMarch1 ? TLeapDay::March1 : TLeapDay::February28);
        const std::chrono::sys_days next =
            std::chrono::sys_days{std::chrono::year{start.Year} /
                                  std::chrono::month{static_cast<unsigned>(start.Month)} /
                                  std::chrono::day{static_cast<unsigned>(start.Day)}} +
            std::chrono::days{1};

        AddLine(out, "BEGIN:VEVENT");
        AddLine(out, "UID:" + uid);
        AddLine(out, "DTSTAMP:" + stamp);
        AddLine(out, "DTSTART;VALUE=DATE:" + DateValue(start));
        AddLine(out, "DTEND;VALUE=DATE:" + DateValue(FromYmd(std::chrono::year_month_day{next})));
        // A plain yearly rule skips 29 February in common years. The last day of February does
        // not, nor does the 60th day of the year, which is 29 February or 1 March.
        if (onMarch1)
            AddLine(out, "RRULE:FREQ=YEARLY;BYYEARDAY=60");
        else
            AddLine(out,
                    onLeapDay ? "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1" : "RRULE:FREQ=YEARLY");
        AddLine(out, "SUMMARY:" + EscapeICalendarText(entry.Name + "'s birthday"));
        if (entry.Year > 0)
            AddLine(out,
                    "DESCRIPTION:" + EscapeICalendarText("Born in " + std::to_string(entry.Year)));
        AddLine(out, "TRANSP:TRANSPARENT");
        AddLine(out, "END:VEVENT");
        ++result.Events;
    }
    AddLine(out, "END:VCALENDAR");
    return result;
}
