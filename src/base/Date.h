// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// A calendar date as the model uses it: Month is 1..12 here. Core code is handed today's date;
// it never reads the clock.
struct TDate {
    int Year = 0;
    int Month = 0; // 1..12
    int Day = 0;   // 1..31

    friend bool operator==(const TDate&, const TDate&) = default;
};

// Where a 29 February birthday falls in a year without that day. Keep leaves it on its own day
// number between 28 February and 1 March, so that it is never today in such a year.
enum class TLeapDay { Keep = 0, February28 = 1, March1 = 2 };

TDate FromYmd(std::chrono::year_month_day ymd);
bool IsValidDate(const TDate& date);
bool IsLeapYear(int year);
// Days from `from` to `to` (negative when `to` is earlier); both must be valid dates.
int DaysBetween(const TDate& from, const TDate& to);
// 0 = Sunday .. 6 = Saturday.
int WeekdayIndex(const TDate& date);
// Today's local date from the system clock; only program entry points call it.
TDate LocalToday();
