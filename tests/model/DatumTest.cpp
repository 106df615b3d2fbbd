// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DatumClass.h"

#include <gtest/gtest.h>

#include "ModelTexts.h"

namespace {

// Expected text of a line whose template contains the placeholder its own form refuses, as in the
// "unsupported long form" row, where both forms give this text.
constexpr const char* kError = "date could not be succesfully retrieved, check tovan.tvt";

TEST(DatumTest, BuiltInTemplates) {
    const TModelTexts english;
    struct Row {
        TDate Today;
        bool Short;
        const char* Text;
    };
    // The long form spells out weekday and month names, and the short form writes month, day and
    // two-digit year, each two digits wide. The year 2000 becomes "00", and 29 February 2024 is
    // accepted as a date.
    const Row rows[] = {
        {{2026, 3, 5}, false, "Today is Thursday, March 5, 2026"},
        {{2026, 3, 5}, true, "Today is 03-05-26"},
        {{2026, 12, 6}, false, "Today is Sunday, December 6, 2026"},
        {{2026, 12, 16}, true, "Today is 12-16-26"},
        {{2005, 10, 1}, true, "Today is 10-01-05"},
        {{2000, 1, 1}, true, "Today is 01-01-00"},
        {{2024, 2, 29}, false, "Today is Thursday, February 29, 2024"},
    };
    for (const Row& r : rows) {
        TDatum line;
        // A new TDatum uses the long template, so SetShort has to come before UpdateText for the
        // short text to be built.
        if (r.Short)
            line.SetShort();
        line.UpdateText(english.Texts, r.Today);
        EXPECT_EQ(line.Text, r.Text);
    }
}

TEST(DatumTest, CustomTemplates) {
    struct Row {
        const char* Label;
        const char* Long;
        const char* Short;
        const char* LongText;
        const char* ShortText;
    };
    // Every row renders 5 March 2026. The long form leaves day and month unpadded ("5", "3"),
    // while the short form pads them ("05", "03"). Unknown or differently cased names such as
    // %Weekday% and a lone "100%" are left as written. Each form rejects only its own name:
    // %longdate% in the long template and %shortdate% in the short one. Either one is otherwise
    // kept literally.
    const Row rows[] = {
        {"repeated placeholders", "%daynumber%/%daynumber% %weekday%%weekday%",
         "%daynumber%.%daynumber%.%monthnumber%", "5/5 ThursdayThursday", "05.05.03"},
        {"every placeholder",
         "%weekday% %daynumber% %monthnumber% %monthname% %fullyear% %shortyear%",
         "%weekday% %daynumber% %monthnumber% %monthname% %fullyear% %shortyear%",
         "Thursday 5 3 March 2026 26", "Thursday 05 03 March 2026 26"},
        {"no placeholder", "plain words", "100% sure", "plain words", "100% sure"},
        {"unknown placeholders stay", "%Weekday% %day% %monthName%", "%year%",
         "%Weekday% %day% %monthName%", "%year%"},
        {"unsupported long form", "%longdate%", "%shortdate% is %daynumber%", kError, kError},
        {"each form checks its own", "%shortdate% %daynumber%", "%longdate% %daynumber%",
         "%shortdate% 5", "%longdate% 05"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        // Only the "date long" and "date short" templates are given here; names such as weekdays
        // still resolve in English, as the "every placeholder" row shows.
        const TModelTexts custom({{"date long", r.Long}, {"date short", r.Short}});
        TDatum line;
        line.UpdateText(custom.Texts, {2026, 3, 5});
        EXPECT_EQ(line.Text, r.LongText);
        // The same line is reused: after SetShort, a second UpdateText replaces the long text with
        // the short one.
        line.SetShort();
        line.UpdateText(custom.Texts, {2026, 3, 5});
        EXPECT_EQ(line.Text, r.ShortText);
    }
}

// Numbers keep their width: a year before 1000 has four digits, its short form two.
TEST(DatumTest, NumbersArePaddedWithZeros) {
    // Both forms share one template, so any difference between the expected texts comes only from
    // padding.
    const TModelTexts custom({{"date long", "%fullyear% %shortyear% %monthnumber% %daynumber%"},
                              {"date short", "%fullyear% %shortyear% %monthnumber% %daynumber%"}});
    // Year 5 becomes "0005" and "05". Year 12345 keeps all five digits, and its short year is the
    // last two, "45".
    const struct {
        TDate Today;
        const char* LongText;
        const char* ShortText;
    } rows[] = {
        {{5, 3, 5}, "0005 05 3 5", "0005 05 03 05"},
        {{987, 11, 12}, "0987 87 11 12", "0987 87 11 12"},
        {{2026, 1, 9}, "2026 26 1 9", "2026 26 01 09"},
        {{12345, 1, 1}, "12345 45 1 1", "12345 45 01 01"},
    };
    for (const auto& r : rows) {
        TDatum line;
        line.UpdateText(custom.Texts, r.Today);
        EXPECT_EQ(line.Text, r.LongText);
        line.SetShort();
        line.UpdateText(custom.Texts, r.Today);
        EXPECT_EQ(line.Text, r.ShortText);
    }
}

TEST(DatumTest, NamesComeFromTheLoadedLanguage) {
    // Weekday and month names are looked up under their English words as keys, so "Thursday" maps
    // to "donderdag" and "March" to "maart".
    const TModelTexts dutch({{"Thursday", "donderdag"},
                             {"March", "maart"},
                             {"date long", "%weekday% %daynumber% %monthname% %fullyear%"}});
    TDatum line;
    line.UpdateText(dutch.Texts, {2026, 3, 5});
    EXPECT_EQ(line.Text, "donderdag 5 maart 2026");
}

} // namespace
