#include "model/BirthdayNotices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/SettingsUnit.h"
#include "model/DatabaseClass.h"

namespace {

constexpr TDate kToday{2026, 12, 12};

TSettings NoticeSettings() {
    TSettings s;
    s.ShowBirthdays = true;
    s.ShowAge = true;
    s.LookBack = 1;
    s.LookForward = 7;
    s.FlagDays = 2;
    return s;
}

std::vector<std::string> Summaries(const TSettings& settings, const TTovanDatabase& database,
                                   const TDate& today = kToday) {
    std::vector<std::string> summaries;
    for (const TBirthdayNotice& notice : DueNotices(settings, database, today))
        summaries.push_back(notice.Summary);
    return summaries;
}

TEST(DueNoticesTest, TodayAndTheFlagsDaysInAdvance) {
    struct TCase {
        const char* Label;
        int Day, Month, Year; // the birthday, month 1..12
        std::vector<std::string> Expected;
    } const cases[] = {
        {"today with a year", 12, 12, 1980, {"Anna is 46 today"}},
        {"today without a year", 12, 12, 0, {"Anna's birthday is today"}},
        {"born today", 12, 12, 2026, {"Anna was born today"}},
        {"a year still to come", 12, 12, 2030, {"Anna's birthday is today"}},
        {"tomorrow", 13, 12, 1980, {"Anna's birthday is tomorrow"}},
        {"at the last day in advance", 14, 12, 0, {"Anna's birthday is in 2 days"}},
        {"a day beyond", 15, 12, 1980, {}},
        {"yesterday", 11, 12, 1980, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TTovanDatabase database;
        database.AddBirthday("Anna", c.Day, c.Month - 1, c.Year);
        EXPECT_EQ(Summaries(NoticeSettings(), database), c.Expected);
    }
}

TEST(DueNoticesTest, NothingWhenOffOrWithoutBirthdayLines) {
    TTovanDatabase database;
    database.AddBirthday("Anna", 12, 11, 1980);
    TSettings settings = NoticeSettings();
    ASSERT_EQ(Summaries(settings, database).size(), 1u);
    settings.Notify = false;
    EXPECT_TRUE(Summaries(settings, database).empty());
    settings = NoticeSettings();
    settings.ShowBirthdays = false;
    EXPECT_TRUE(Summaries(settings, database).empty());
    settings = NoticeSettings();
    settings.LookForward = 0; // beyond the lines, so beyond the notices
    settings.FlagDays = 5;
    database.AddBirthday("Bo", 13, 11, 0);
    EXPECT_EQ(Summaries(settings, database), (std::vector<std::string>{"Anna is 46 today"}));
}

TEST(DueNoticesTest, AgeHiddenInTheLinesIsNotTold) {
    TTovanDatabase database;
    database.AddBirthday("Anna", 12, 11, 1980);
    TSettings settings = NoticeSettings();
    settings.ShowAge = false;
    EXPECT_EQ(Summaries(settings, database),
              (std::vector<std::string>{"Anna's birthday is today"}));
}

// One notice per person and birthday, however often the database lists them; the key tells
// people apart by name and date.
TEST(DueNoticesTest, OnePerPersonWithKeysThatTellPeopleApart) {
    TTovanDatabase database;
    database.AddBirthday("Anna", 12, 11, 1980);
    database.AddBirthday("Anna", 12, 11, 1980);
    database.AddBirthday("Anna", 13, 11, 1990);
    database.AddBirthday("Bo", 12, 11, 0);
    const std::vector<TBirthdayNotice> notices = DueNotices(NoticeSettings(), database, kToday);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_NE(notices[0].Key, notices[1].Key);
    EXPECT_NE(notices[0].Key, notices[2].Key);
    EXPECT_NE(notices[1].Key, notices[2].Key);
    EXPECT_EQ(DueNotices(NoticeSettings(), database, kToday)[0].Key, notices[0].Key)
        << "the same key at every check";
}

// The day chosen for 29 February decides the notice in a common year; the days in advance are
// told in calendar days, also where the day numbers count one more across the end of February.
TEST(DueNoticesTest, LeapDayBirthdaysFollowTheChosenDay) {
    struct TCase {
        TDate Today;
        TLeapDay Choice;
        int FlagDays;
        std::vector<std::string> Expected;
    } const cases[] = {
        {{2027, 2, 28}, TLeapDay::Keep, 0, {}},
        {{2027, 2, 28}, TLeapDay::February28, 0, {"Leap is 37 today"}},
        {{2027, 3, 1}, TLeapDay::March1, 0, {"Leap is 37 today"}},
        {{2027, 3, 1}, TLeapDay::February28, 0, {}},
        {{2027, 2, 28}, TLeapDay::March1, 1, {}},
        {{2027, 2, 28}, TLeapDay::March1, 2, {"Leap's birthday is tomorrow"}},
        {{2027, 2, 27}, TLeapDay::March1, 3, {"Leap's birthday is in 2 days"}},
        {{2027, 2, 27}, TLeapDay::February28, 1, {"Leap's birthday is tomorrow"}},
        {{2028, 2, 28}, TLeapDay::February28, 1, {"Leap's birthday is tomorrow"}},
        {{2028, 2, 29}, TLeapDay::March1, 0, {"Leap is 38 today"}},
    };
    TTovanDatabase database;
    database.AddBirthday("Leap", 29, 1, 1990);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Today.Day << "." << c.Today.Month << "." << c.Today.Year << " choice "
                     << static_cast<int>(c.Choice) << " days " << c.FlagDays);
        TSettings settings = NoticeSettings();
        settings.LeapDay = c.Choice;
        settings.FlagDays = c.FlagDays;
        EXPECT_EQ(Summaries(settings, database, c.Today), c.Expected);
    }
}

} // namespace
