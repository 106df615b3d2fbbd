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

TDate FromYmd(std::chrono::year_month_day ymd);
bool IsValidDate(const TDate& date);
// 0 = Sunday .. 6 = Saturday.
int WeekdayIndex(const TDate& date);
// Today's local date from the system clock; only program entry points call it.
TDate LocalToday();
