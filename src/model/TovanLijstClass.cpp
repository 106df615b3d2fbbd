// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TovanLijstClass.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>

#include "base/TextFile.h"
#include "config/TaalUnit.h"
#include "model/DatabaseClass.h"

namespace {

constexpr int kDaysInTable = 366;
constexpr int kFebruary29 = 60; // its day number in the table

// A negative width counts as zero, so it cannot turn into a huge unsigned width.
std::size_t Width(int width) {
    return static_cast<std::size_t>(std::max(width, 0));
}

// Keeps distances and shifted years from extreme entries within int instead of wrapping.
int Saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

void TTovanLijst::SetBirthday(const std::string& name, int day, int month, int year) {
    Name = name;
    Day = day;
    Month = month;
    Year = year;
}

void TTovanLijst::UpdateText(const TTeksten& texts, int currentYear) {
    const bool withAge = ShowAge && Year > 0;
    // The text ids are chosen as the today template plus `when`, so clamping keeps the choice
    // among the past, today and future templates.
    const int when = std::clamp(When, -1, 1);
    std::string text =
        texts.GetText((withAge ? txBirthdayTodayWithAge : txBirthdayTodayWithoutAge) + when);
    text = ReplaceAll(std::move(text), "%name%", PadRight(Name, Width(NameWidth)));
    text = ReplaceAll(std::move(text), "%month%",
                      PadRight(MonthName(texts, Month), Width(MonthWidth)));
    // One-digit days line up under two-digit ones.
    const std::string day = (MaxDay >= 10 && Day < 10 ? " " : "") + std::to_string(Day);
    text = ReplaceAll(std::move(text), "%day%", day);
    if (withAge) {
        // The dereference holds because withAge needs Year > 0. Example: Year 1990, currentYear
        // 1991 gives "1" with no "s"; 1990 gives "born".
        const std::int64_t age = *Age(currentYear);
        text = ReplaceAll(std::move(text), "%age%", age == 0 ? "born" : std::to_string(age));
        text = ReplaceAll(std::move(text), "%s%", age >= 2 ? "s" : "");
    } else {
        text = ReplaceAll(std::move(text), "%age%", "");
    }
    Text = std::move(text);
}

std::optional<std::int64_t> TTovanLijst::Age(int currentYear) const {
    if (Year <= 0)
        return std::nullopt;
    // 64-bit, so the difference of any two ints cannot overflow.
    return static_cast<std::int64_t>(currentYear) - Year;
}

std::vector<TSelectedBirthday> SelectBirthdays(const TTovanDatabase& database, int todayDay,
                                               int todayMonth, int back, int forward) {
    // The year 0 is never read: with Keep no entry is held apart as a leap day, so IsLeapYear is
    // not called.
    return SelectBirthdays(database, TDate{0, todayMonth, todayDay}, back, forward, TLeapDay::Keep);
}

std::vector<TSelectedBirthday> SelectBirthdays(const TTovanDatabase& database,
                                               const TDate& todayDate, int back, int forward,
                                               TLeapDay leapDay) {
    std::vector<TSelectedBirthday> result;
    const std::int64_t today = TTovanDatabase::DayOfYear(todayDate.Day, todayDate.Month);
    // 64-bit, so today minus `back` and today plus `forward` cannot overflow; when `back` +
    // `forward` is negative the window is empty.
    const std::int64_t first = today - back;
    const std::int64_t last = today + forward;
    if (last < first)
        return result;

    // Window position k maps to the table day k + 366 before the table, k - 366 after it.
    // Table days 1..366 can only be reached from k in -365..732. A day outside the table (an
    // entry with a nonsense Day) has a single k: d - 366 for d <= 0, d + 366 for d > 366; both
    // lie outside -365..732, so those entries come before or after the walk over the table.
    const std::vector<TTovane>& entries = database.Entries();
    // Birthdays of 29 February, held apart when they move in years without that day.
    const auto movesInCommonYears = [leapDay](const TTovane& e) {
        return leapDay != TLeapDay::Keep && e.Day == 29 && e.Month == 1;
    };
    // The entries of each table day in database order, sorted by counting into one array:
    // entries of day d are byDay[dayStart[d]] up to byDay[dayStart[d + 1]].
    std::vector<int> dayStart(kDaysInTable + 2, 0);
    // Entries with a day outside the table, keyed by their single window position. The map keeps
    // them in position order for emitOutside.
    std::map<std::int64_t, std::vector<int>> before;
    std::map<std::int64_t, std::vector<int>> after;
    std::vector<int> leapDays;
    for (int i = 0; i < database.Count(); ++i) {
        const TTovane& entry = entries[static_cast<std::size_t>(i)];
        const int d = TTovanDatabase::EntryDayOfYear(entry.Day, entry.Month);
        if (movesInCommonYears(entry))
            leapDays.push_back(i);
        else if (d >= 1 && d <= kDaysInTable)
            ++dayStart[static_cast<std::size_t>(d) + 1];
        else if (d < 1)
            before[static_cast<std::int64_t>(d) - kDaysInTable].push_back(i);
        else
            after[static_cast<std::int64_t>(d) + kDaysInTable].push_back(i);
    }
    // Turns the counts into start positions. Example: two entries on day 1 and one on day 3 give
    // dayStart 0,0,2,2,3,… Day 1 then spans [0,2) and day 3 spans [2,3).
    for (std::size_t d = 1; d < dayStart.size(); ++d)
        dayStart[d] += dayStart[d - 1];
    std::vector<int> byDay(static_cast<std::size_t>(dayStart.back()));
    // `filled` holds the next free slot of each day. Filling in index order keeps database order
    // within a day.
    std::vector<int> filled(dayStart.begin(), dayStart.end() - 1);
    for (int i = 0; i < database.Count(); ++i) {
        const TTovane& entry = entries[static_cast<std::size_t>(i)];
        const int d = TTovanDatabase::EntryDayOfYear(entry.Day, entry.Month);
        if (!movesInCommonYears(entry) && d >= 1 && d <= kDaysInTable)
            byDay[static_cast<std::size_t>(filled[static_cast<std::size_t>(d)]++)] = i;
    }

    const auto emit = [&](std::int64_t k, const int* begin, const int* end) {
        // Positions below 1 fall in last year and above 366 in next year; this also picks the year
        // whose leap status counts.
        const int offset = k < 1 ? -1 : (k > kDaysInTable ? 1 : 0);
        for (const int* index = begin; index != end; ++index) {
            const int year = entries[static_cast<std::size_t>(*index)].Year;
            TSelectedBirthday line;
            line.Index = *index;
            line.Distance = Saturate(k - today);
            line.When = k < today ? -1 : (k > today ? 1 : 0);
            line.Offset = offset;
            // The age counts in the calendar year in which this birthday falls.
            line.Year = year > 0 ? Saturate(static_cast<std::int64_t>(year) - offset) : year;
            result.push_back(line);
        }
    };
    const auto emitOutside = [&](const std::map<std::int64_t, std::vector<int>>& buckets) {
        // Only buckets whose position lies in [first, last] are emitted, in ascending order.
        for (auto it = buckets.lower_bound(first); it != buckets.end() && it->first <= last; ++it)
            emit(it->first, it->second.data(), it->second.data() + it->second.size());
    };

    // Outside entries lie at k ≤ -366 or k ≥ 733, beyond the walk. Emitting before, the walk, then
    // after keeps the whole result in date order.
    emitOutside(before);
    // Positions outside -365..732 reach no table day, so the walk is at most 1098 steps even for
    // huge `back` or `forward`.
    const std::int64_t walkFirst = std::max<std::int64_t>(first, 1 - kDaysInTable);
    const std::int64_t walkLast = std::min<std::int64_t>(last, 2 * kDaysInTable);
    const int leapTarget = leapDay == TLeapDay::February28 ? kFebruary29 - 1 : kFebruary29 + 1;
    std::vector<int> merged;
    for (std::int64_t k = walkFirst; k <= walkLast; ++k) {
        // Example: k = -5 maps to table day 361, and k = 370 maps to day 4.
        const std::int64_t d = k < 1 ? k + kDaysInTable : (k > kDaysInTable ? k - kDaysInTable : k);
        const int* onDay = byDay.data() + dayStart[static_cast<std::size_t>(d)];
        const int* onDayEnd = byDay.data() + dayStart[static_cast<std::size_t>(d) + 1];
        if (!leapDays.empty()) {
            const int offset = k < 1 ? -1 : (k > kDaysInTable ? 1 : 0);
            // The calendar year of this position decides. In a leap year the held-apart entries
            // fall on day 60; otherwise they fall on 59 (February28) or 61 (March1). This needs a
            // real todayDate.Year.
            const int leapDayNumber =
                IsLeapYear(todayDate.Year + offset) ? kFebruary29 : leapTarget;
            if (d == leapDayNumber) {
                merged.clear();
                // Both index lists are ascending, so the merge gives database order on that day.
                std::merge(onDay, onDayEnd, leapDays.begin(), leapDays.end(),
                           std::back_inserter(merged));
                emit(k, merged.data(), merged.data() + merged.size());
                // Skips the plain emit, which would output the day's own entries a second time.
                continue;
            }
        }
        emit(k, onDay, onDayEnd);
    }
    emitOutside(after);
    return result;
}

TDate BirthdayDate(int day, int month, int year, TLeapDay leapDay) {
    // `month` is zero-based, TDate's month one-based.
    TDate date{year, month + 1, day};
    // With Keep, the day stays 29 February even in a common year, giving an invalid date.
    if (date.Month == 2 && date.Day == 29 && !IsLeapYear(year)) {
        if (leapDay == TLeapDay::February28)
            date.Day = 28;
        else if (leapDay == TLeapDay::March1)
            date = TDate{year, 3, 1};
    }
    return date;
}

std::string MonthName(const TTeksten& texts, int month) {
    // The range check guards the MonthNames index.
    if (month < 0 || month > 11)
        return {};
    return texts.MonthNames[static_cast<std::size_t>(month)];
}
