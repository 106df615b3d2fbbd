// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Date.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

TEST(DateTest, FromYmdKeepsOneBasedMonth) {
    // The month stays 1-based: December gives 12 and February gives 2.
    EXPECT_EQ(FromYmd(2026y / December / 6), (TDate{2026, 12, 6}));
    EXPECT_EQ(FromYmd(2024y / February / 29), (TDate{2024, 2, 29}));
}

TEST(DateTest, IsValidDate) {
    struct Row {
        TDate Date;
        bool Valid;
    };
    const Row rows[] = {
        {{2024, 2, 29}, true},  {{2000, 2, 29}, true},   {{2026, 12, 31}, true},
        {{2026, 1, 1}, true},   {{2023, 2, 29}, false},  {{1900, 2, 29}, false},
        {{2026, 4, 31}, false}, {{2026, 0, 1}, false},   {{2026, 13, 1}, false},
        {{2026, 1, 0}, false},  {{2026, 1, 32}, false},  {{2026, -1, 5}, false},
        {{2026, 5, -1}, false}, {{2026, 268, 1}, false}, // 268 wraps to 12 as unsigned char
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsValidDate(r.Date), r.Valid)
            << r.Date.Year << "-" << r.Date.Month << "-" << r.Date.Day;
}

TEST(DateTest, WeekdayIndexStartsOnSunday) {
    EXPECT_EQ(WeekdayIndex({2026, 12, 6}), 0); // Sunday
    EXPECT_EQ(WeekdayIndex({2026, 3, 5}), 4);  // Thursday
    EXPECT_EQ(WeekdayIndex({2000, 1, 1}), 6);  // Saturday
    EXPECT_EQ(WeekdayIndex({2024, 2, 29}), 4); // Thursday
    EXPECT_EQ(WeekdayIndex({1970, 1, 1}), 4);  // Thursday
}

TEST(DateTest, LocalTodayFollowsTheTimeZone) {
    // Far east of UTC the local date is the UTC date or the one after, never before.
    const char* old = std::getenv("TZ");
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Today is read between two UTC readings, so a midnight that passes during the call still
    // matches one of them.
    const auto before = FromYmd(floor<days>(system_clock::now()));
    const TDate utc = LocalToday();
    const auto after = FromYmd(floor<days>(system_clock::now()));
    EXPECT_TRUE(utc == before || utc == after);

    ::setenv("TZ", "<+14>-14", 1); // UTC+14
    ::tzset();
    const TDate east = LocalToday();
    // Both dates become day counts before subtracting. For example, 2026-12-31 at 20:00 UTC is
    // already 2027-01-01 at UTC+14, a difference of 1.
    const auto eastDays = sys_days{year{east.Year} / east.Month / east.Day};
    const auto utcDays = sys_days{year{utc.Year} / utc.Month / utc.Day};
    EXPECT_GE((eastDays - utcDays).count(), 0);
    EXPECT_LE((eastDays - utcDays).count(), 1);

    // TZ is restored, or unset when it was unset before, and tzset rereads it so later tests see
    // the original zone.
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
