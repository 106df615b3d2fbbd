// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/MaanClass.h"

#include <chrono>
#include <gtest/gtest.h>

#include "ModelTexts.h"

namespace {

TEST(MaanTest, DayNumberCountsGregorianDays) {
    EXPECT_EQ(TMaan::DayNumber(1, 1, 2000), 30563);
    EXPECT_EQ(TMaan::DayNumber(6, 1, 2000), 30568);
    EXPECT_EQ(TMaan::DayNumber(28, 2, 2024), 39387);
    EXPECT_EQ(TMaan::DayNumber(29, 2, 2024), 39388);
    EXPECT_EQ(TMaan::DayNumber(1, 3, 2024), 39389);
    // Below year 1 the 0.0001 nudge moves whole negative products up by one.
    EXPECT_EQ(TMaan::DayNumber(31, 12, -4), -701017);

    // Every day from 1600 to 2400 is exactly one more than the day before, century rules
    // included; checked against the standard library's calendar.
    using namespace std::chrono;
    const sys_days first = 1600y / January / 1;
    const sys_days last = 2400y / December / 31;
    const int base = TMaan::DayNumber(1, 1, 1600);
    int wrong = 0;
    for (sys_days d = first; d <= last; d += days{1}) {
        const year_month_day ymd{d};
        const int n = TMaan::DayNumber(static_cast<int>(static_cast<unsigned>(ymd.day())),
                                       static_cast<int>(static_cast<unsigned>(ymd.month())),
                                       static_cast<int>(ymd.year()));
        if (n - base != (d - first).count() && ++wrong <= 5)
            ADD_FAILURE() << static_cast<int>(ymd.year()) << "-"
                          << static_cast<unsigned>(ymd.month()) << "-"
                          << static_cast<unsigned>(ymd.day());
    }
    EXPECT_EQ(wrong, 0);
}

// The dates are chosen so that the phase counter's remainder R sits on each edge of the
// eight steps (0..12, 13..25, 26..37, 38..50, 51..62, 63..75, 76..87, 88..99).
TEST(MaanTest, PhaseSteps) {
    struct Row {
        TDate Date;
        int R; // for the reader; not visible through the interface
        int Phase;
    };
    const Row rows[] = {
        {{2000, 1, 6}, 4, 0},
        {{2000, 1, 21}, 55, 4},
        {{2025, 1, 29}, 6, 0},
        {{2025, 2, 13}, 57, 4},
        {{2025, 12, 24}, 20, 1},
        {{2026, 12, 6}, 95, 7},
        {{2026, 7, 13}, 0, 0},
        {{2026, 6, 17}, 12, 0},
        {{2026, 2, 19}, 13, 1},
        {{2026, 1, 24}, 25, 1},
        {{2026, 2, 23}, 26, 2},
        {{2026, 2, 26}, 37, 2},
        {{2026, 1, 28}, 38, 3},
        {{2026, 1, 2}, 50, 3},
        {{2026, 5, 30}, 51, 4},
        {{2026, 2, 4}, 62, 4},
        {{2026, 5, 4}, 63, 5},
        {{2026, 4, 8}, 75, 5},
        {{2026, 2, 8}, 76, 6},
        {{2026, 3, 13}, 87, 6},
        {{2026, 1, 13}, 88, 7},
        {{2026, 2, 15}, 99, 7},
        // Before 1 May 1916 the counter is negative: R -1..-12 still gives phase 0, lower
        // remainders a negative phase.
        {{1916, 5, 1}, 1, 0},
        {{1916, 4, 30}, -1, 0},
        {{1916, 4, 27}, -12, 0},
        {{1916, 4, 26}, -15, -1},
        {{1916, 4, 4}, -90, -7},
        {{1916, 4, 1}, 0, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TMaan::Phase(r.Date), r.Phase)
            << r.Date.Year << "-" << r.Date.Month << "-" << r.Date.Day << " R " << r.R;
}

TEST(MaanTest, TextFollowsFormAndPhase) {
    const TModelTexts english;
    TMaan moon;
    moon.UpdateText(english.Texts, {2000, 1, 21});
    EXPECT_EQ(moon.Text, "The moon is about full ...");
    moon.SetShort();
    moon.UpdateText(english.Texts, {2000, 1, 21});
    EXPECT_EQ(moon.Text, "full moon");
    moon.UpdateText(english.Texts, {2026, 12, 6});
    EXPECT_EQ(moon.Text, "waning-crescent moon");
    moon.SetLong();
    EXPECT_EQ(moon.PhaseText(english.Texts, 0), "The moon is about invisible");
    EXPECT_EQ(moon.PhaseText(english.Texts, 7), "The moon is nearly gone");
    EXPECT_EQ(moon.PhaseText(english.Texts, 8), "");
    EXPECT_EQ(moon.PhaseText(english.Texts, -1), "");

    moon.UpdateText(english.Texts, {1916, 4, 26});
    EXPECT_EQ(moon.Text, "") << "a negative phase gives an empty line";
}

} // namespace
