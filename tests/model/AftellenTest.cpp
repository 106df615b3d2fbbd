// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AftellenClass.h"

#include <gtest/gtest.h>

#include "ModelTexts.h"

namespace {

// DaysUntil counts calendar days, so leap days matter. From 28 February to 1 March is 2 days in
// 2024 and 1 day in 2023. From 1 January 2100 back to 1 January 2000 is 100 × 365 plus the 25 leap
// days 2000, 2004, …, 2096, which is 36525 (2100 is no leap year).
TEST(AftellenTest, CountsRealDaysToTheEvent) {
    const TModelTexts english;
    struct Row {
        TDate Event;
        TDate Today;
        int Days;
        const char* Text;
    };
    const Row rows[] = {
        {{2026, 12, 25}, {2026, 12, 6}, 19, "19 days before Christmas"},
        {{2026, 12, 25}, {2026, 12, 23}, 2, "2 days before Christmas"},
        {{2026, 12, 25}, {2026, 12, 24}, 1, "tomorrow it is Christmas"},
        {{2026, 12, 25}, {2026, 12, 25}, 0, "today it is Christmas"},
        {{2026, 12, 25}, {2026, 12, 26}, -1, "yesterday it was Christmas"},
        {{2026, 12, 25}, {2026, 12, 27}, -2, "2 days ago it was Christmas"},
        {{2026, 12, 25}, {2026, 12, 30}, -5, "5 days ago it was Christmas"},
        {{2024, 3, 1}, {2024, 2, 28}, 2, "2 days before Christmas"}, // 29 February counts
        {{2023, 3, 1}, {2023, 2, 28}, 1, "tomorrow it is Christmas"},
        {{2027, 1, 1}, {2026, 12, 31}, 1, "tomorrow it is Christmas"},
        {{2026, 12, 25}, {2025, 12, 25}, 365, "365 days before Christmas"},
        {{2000, 1, 1}, {2100, 1, 1}, -36525, "36525 days ago it was Christmas"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Text);
        TAftellen countdown;
        countdown.SetTitle("Christmas");
        countdown.SetDate(r.Event.Day, r.Event.Month, r.Event.Year);
        EXPECT_EQ(countdown.DaysUntil(r.Today), r.Days);
        // UpdateText returns true only on the event day itself, but it sets Text for every
        // distance.
        EXPECT_EQ(countdown.UpdateText(english.Texts, r.Today), r.Days == 0);
        EXPECT_EQ(countdown.Text, r.Text);
    }
}

// Each "%days%" and each "%event%" in a template is replaced. "%Event%" with a capital letter is
// left as it stands, and so is "%days%" in the yesterday template. A title is inserted as it
// stands, so a "%days%" inside it is not expanded again.
TEST(AftellenTest, PlaceholdersOfEachTemplate) {
    // "countdown future" is missing: its built-in fallback lacks the word "days".
    const TModelTexts custom({{"countdown yesterday", "%days% %event% %event% yesterday"},
                              {"countdown past", "%days%/%days% %Event%"}});
    struct Row {
        const char* Title;
        TDate Today;
        const char* Text;
    };
    const Row rows[] = {
        {"Christmas", {2026, 12, 6}, "19 before Christmas"},
        {"Christmas", {2026, 12, 26}, "%days% Christmas Christmas yesterday"},
        {"Christmas", {2026, 12, 30}, "5/5 %Event%"},
        {"%days% to go", {2026, 12, 6}, "19 before %days% to go"},
        {"", {2026, 12, 25}, "today it is "},
    };
    // Every row uses a fresh countdown set to 25 December 2026. An empty title leaves only the
    // template's own words.
    for (const Row& r : rows) {
        TAftellen countdown;
        countdown.SetTitle(r.Title);
        countdown.SetDate(25, 12, 2026);
        countdown.UpdateText(custom.Texts, r.Today);
        EXPECT_EQ(countdown.Text, r.Text);
    }
}

} // namespace
