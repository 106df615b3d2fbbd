// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DisplayLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ModelTexts.h"
#include "config/SettingsUnit.h"
#include "model/DatabaseClass.h"

namespace {

// TDate months count from 1 (3 is March), while AddBirthday takes months counting from 0, hence
// the Month - 1 in the calls below.
constexpr TDate kToday{2026, 3, 15};

// Birthday lines only, ten days either side of today.
TSettings BirthdaySettings() {
    TSettings s;
    s.ShowBirthdays = true;
    s.LookBack = 10;
    s.LookForward = 10;
    s.TurnFlagOnBirthday = true;
    return s;
}

// A birthday turns the flag from today up to FlagDays ahead, inclusive, and never when it is past.
// It also needs TurnFlagOnBirthday and TurningAllowed. A countdown turns the flag only on its own
// day and only with its turn set, even when turning is not allowed.
TEST(ComposeDisplayTest, FlagTurnsForNearBirthdaysAndCountdownsOfToday) {
    struct TCase {
        const char* Label;
        std::optional<int> BirthdayIn; // days from today, in March
        std::optional<int> CountdownIn;
        bool CountdownTurn;
        int FlagDays;
        bool TurnFlagOnBirthday;
        bool TurningAllowed;
        bool FlagTurns;
        bool BirthdayToday;
    } const cases[] = {
        {"birthday today", 0, {}, false, 0, true, true, true, true},
        {"birthday tomorrow, no days ahead", 1, {}, false, 0, true, true, false, false},
        {"birthday yesterday never turns", -1, {}, false, 3, true, true, false, false},
        {"birthday at the last day ahead", 3, {}, false, 3, true, true, true, false},
        {"birthday a day beyond", 4, {}, false, 3, true, true, false, false},
        {"birthday today, turn flag on birthday off", 0, {}, false, 3, false, true, false, false},
        {"birthday today after Stop turning", 0, {}, false, 3, true, false, false, false},
        {"countdown today with turn", {}, 0, true, 0, true, true, true, false},
        {"countdown today with turn, after Stop turning", {}, 0, true, 0, true, false, true, false},
        {"countdown today without turn", {}, 0, false, 0, true, true, false, false},
        {"countdown tomorrow with turn", {}, 1, true, 5, true, true, false, false},
    };
    const TModelTexts english;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TSettings settings = BirthdaySettings();
        settings.FlagDays = c.FlagDays;
        settings.TurnFlagOnBirthday = c.TurnFlagOnBirthday;
        TTovanDatabase database;
        if (c.BirthdayIn)
            database.AddBirthday("Anna", kToday.Day + *c.BirthdayIn, kToday.Month - 1, 1980);
        if (c.CountdownIn) {
            settings.ShowCounter[0] = true;
            // Counter fields are day, month (from 1, unlike AddBirthday), year, turn and text.
            settings.Counters[0] = {kToday.Day + *c.CountdownIn, kToday.Month, kToday.Year,
                                    c.CountdownTurn, "the party"};
        }

        const TDisplay display =
            ComposeDisplay(settings, english.Texts, database, kToday, c.TurningAllowed);
        EXPECT_EQ(display.Lines.size(), (c.BirthdayIn ? 1u : 0u) + (c.CountdownIn ? 1u : 0u));
        EXPECT_EQ(display.FlagTurns, c.FlagTurns);
        EXPECT_EQ(display.BirthdayToday, c.BirthdayToday);
    }
}

TEST(ComposeDisplayTest, TodaysBirthdayTurnsTheFlagBeyondTheLastLine) {
    // More past birthdays than the window has lines, all before today's.
    TTovanDatabase database;
    // All kMaxBirthdayLines + 5 past birthdays fall on 14 March and are added before today's, so
    // they fill every line.
    for (int i = 0; i < kMaxBirthdayLines + 5; ++i)
        database.AddBirthday("Past" + std::to_string(i), kToday.Day - 1, kToday.Month - 1, 0);
    database.AddBirthday("Today", kToday.Day, kToday.Month - 1, 0);

    const TModelTexts english;
    const TDisplay display =
        ComposeDisplay(BirthdaySettings(), english.Texts, database, kToday, true);
    ASSERT_EQ(display.Lines.size(), static_cast<std::size_t>(kMaxBirthdayLines));
    // When is -1 for a past birthday, 0 for today and 1 for a coming one. Even though today's line
    // is cut off, FlagTurns and BirthdayToday still report it.
    EXPECT_EQ(display.Lines.back().When, -1) << "today's line is not among those shown";
    EXPECT_TRUE(display.FlagTurns);
    EXPECT_TRUE(display.BirthdayToday);
}

// Readers of the lines' data get the same birthday as the line: its year across New Year, the
// age it counts, also when the line hides it.
TEST(ComposeDisplayTest, BirthdayLinesCarryWhatTheyStandFor) {
    TTovanDatabase database;
    // Month 11 is December and month 0 is January, so "Old" falls two days before 1 January 2026.
    database.AddBirthday("Old", 30, 11, 1950);
    database.AddBirthday("New", 1, 0, 2026);
    database.AddBirthday("Bo", 3, 0, 0);
    database.AddBirthday("Future", 4, 0, 2030);
    struct TFacts {
        std::string Name;
        int Day, Month, Year;
        std::optional<std::int64_t> Age;
        int Distance, When;
    };
    // "Old" counts in 2025 across New Year, with Distance -2 and Age 2025 - 1950 = 75. A birth
    // year of 0 gives no age. "Future", born 2030, gets 2026 - 2030 = -4.
    const TFacts expected[] = {
        {"Old", 30, 11, 2025, 75, -2, -1},
        {"New", 1, 0, 2026, 0, 0, 0},
        {"Bo", 3, 0, 2026, std::nullopt, 2, 1},
        {"Future", 4, 0, 2026, -4, 3, 1},
    };
    TSettings settings = BirthdaySettings();
    // A window of 3 days either side covers distances -2 through 3, so exactly the four birthdays
    // appear.
    settings.LookBack = 3;
    settings.LookForward = 3;
    const TModelTexts english;
    // The facts must be the same whether or not ages are shown.
    for (const bool showAge : {true, false}) {
        SCOPED_TRACE(showAge ? "ages shown" : "ages hidden");
        settings.ShowAge = showAge;
        const TDisplay display =
            ComposeDisplay(settings, english.Texts, database, TDate{2026, 1, 1}, true);
        ASSERT_EQ(display.Lines.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const TBirthdayFacts& got = display.Lines[i].Birthday;
            const TFacts& want = expected[i];
            SCOPED_TRACE(want.Name);
            EXPECT_EQ(got.Name, want.Name);
            EXPECT_EQ(got.Day, want.Day);
            EXPECT_EQ(got.Month, want.Month);
            EXPECT_EQ(got.Year, want.Year);
            EXPECT_EQ(got.Age, want.Age);
            EXPECT_EQ(got.Distance, want.Distance);
            EXPECT_EQ(display.Lines[i].When, want.When);
        }
    }
}

// The chosen day for 29 February reaches the line's font and age, the flag and the tool tip.
TEST(ComposeDisplayTest, LeapDayChoiceReachesLineFlagAndToolTip) {
    TTovanDatabase database;
    database.AddBirthday("Leap", 29, 1, 1990);
    TSettings settings = BirthdaySettings();
    settings.LookBack = 0;
    settings.LookForward = 0;
    settings.ShowAge = true;
    const TModelTexts english;
    // 2027 is not a leap year, so 29 February does not occur that year.
    const TDate february28{2027, 2, 28};

    // With the default leap-day choice and no window, 28 February has no birthday, and the tool
    // tip says so.
    const TDisplay kept = ComposeDisplay(settings, english.Texts, database, february28, true);
    EXPECT_TRUE(kept.Lines.empty());
    EXPECT_FALSE(kept.FlagTurns);
    EXPECT_EQ(kept.ToolTip, "no birthdays are near");

    // Moving the leap birthday to 28 February puts it on today, giving When 0, age 2027 - 1990 =
    // 37 and a turning flag. The text still shows 29 February, and the tool tip counts one.
    settings.LeapDay = TLeapDay::February28;
    const TDisplay moved = ComposeDisplay(settings, english.Texts, database, february28, true);
    ASSERT_EQ(moved.Lines.size(), 1u);
    EXPECT_EQ(moved.Lines[0].When, 0);
    EXPECT_EQ(moved.Lines[0].Text, "29 February Leap 37 years");
    EXPECT_TRUE(moved.FlagTurns);
    EXPECT_TRUE(moved.BirthdayToday);
    EXPECT_EQ(moved.ToolTip, "1 birthday is near");
}

} // namespace
