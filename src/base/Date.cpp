// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Date.h"

#include <ctime>

TDate FromYmd(std::chrono::year_month_day ymd) {
    return TDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                 static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

namespace {

// Only called on dates whose month and day fit the chrono types.
std::chrono::year_month_day ToYmd(const TDate& date) {
    return std::chrono::year{date.Year} / std::chrono::month{static_cast<unsigned>(date.Month)} /
           std::chrono::day{static_cast<unsigned>(date.Day)};
}

} // namespace

bool IsValidDate(const TDate& date) {
    // Range checks first: a negative month or day must not wrap into a valid unsigned one.
    if (date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > 31)
        return false;
    if (date.Year < static_cast<int>(std::chrono::year::min()) ||
        date.Year > static_cast<int>(std::chrono::year::max()))
        return false;
    return ToYmd(date).ok();
}

bool IsLeapYear(int year) {
    // The calendar types hold years of 16 bits; beyond them the rule of 4, 100 and 400 repeats.
    return std::chrono::year{year % 400}.is_leap();
}

int DaysBetween(const TDate& from, const TDate& to) {
    return static_cast<int>(
        (std::chrono::sys_days{ToYmd(to)} - std::chrono::sys_days{ToYmd(from)}).count());
}

int WeekdayIndex(const TDate& date) {
    return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{ToYmd(date)}}.c_encoding());
}

TDate LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return TDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
