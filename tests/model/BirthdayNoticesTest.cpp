// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BirthdayNotices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "base/TextFile.h"
#include "config/NoticeLog.h"
#include "config/SettingsUnit.h"
#include "model/DatabaseClass.h"
#include "model/TovanLijstClass.h"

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

// The flag's days in advance below 0 count as 0: today's birthdays are still told. A month
// written by hand past December is counted as the lines count it, as December.
TEST(DueNoticesTest, OddSettingsAndEntriesCountAsTheLinesDo) {
    TTovanDatabase database;
    database.AddBirthday("Anna", 12, 11, 1980);
    database.AddBirthday("Bo", 13, 11, 0);
    TSettings settings = NoticeSettings();
    settings.FlagDays = -1;
    EXPECT_EQ(Summaries(settings, database), (std::vector<std::string>{"Anna is 46 today"}));

    TTovanDatabase odd;
    odd.AddBirthday("Max", 15, 12, 0); // month 13 in the file
    settings = NoticeSettings();
    settings.FlagDays = 5;
    const std::vector<TSelectedBirthday> lines =
        SelectBirthdays(odd, kToday, settings.LookBack, settings.LookForward, settings.LeapDay);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].Distance, 3) << "the lines put month 13 in December";
    EXPECT_EQ(Summaries(settings, odd), (std::vector<std::string>{"Max's birthday is in 3 days"}));
}

// A name far beyond the longest one is cut in the notice, and its key can be kept in the log.
TEST(DueNoticesTest, AnOverlongNameIsCutAndItsKeyIsKept) {
    std::string name;
    for (int i = 0; i < 500; ++i)
        name += "Ann\xC3\xA9"; // 2,000 characters, 2,500 bytes
    // Only a file written by hand or by another program holds one.
    TTempDir dir;
    dir.Write("long.tvd", "12;12;" + name + "\r\n");
    TTovanDatabase database;
    database.SetFileName(dir.File("long.tvd"));
    ASSERT_TRUE(database.LoadFromFile());
    const std::vector<TBirthdayNotice> notices = DueNotices(NoticeSettings(), database, kToday);
    ASSERT_EQ(notices.size(), 1u);
    const std::string shown =
        CutWithEllipsis(name, TTovanDatabase::MaxNameLength) + "'s birthday is today";
    EXPECT_EQ(notices[0].Summary, shown);
    EXPECT_LT(notices[0].Summary.size(), 600u);

    const std::string log = dir.File(kNoticeLogFileName);
    WriteNoticeLog(log, kToday, {notices[0].Key});
    EXPECT_EQ(ReadNoticeLog(log, kToday), std::set<std::string>{notices[0].Key})
        << "read back, so that the person is not notified twice";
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

// Never more than a handful at once: beyond it the first ones come on their own and one
// summary names how many are left today and in the days ahead; it stands for all of them.
TEST(NoticeMessagesTest, AHandfulAtMostAndOneSummaryForTheRest) {
    struct TCase {
        const char* Label;
        int Today, Coming; // notices due today; due in 1, 2, ... 7, 1, 2, ... days
        std::vector<std::string> Expected;
    } const cases[] = {
        {"none", 0, 0, {}},
        {"a handful", 3, 2, {"T0", "T1", "T2", "C1", "C2"}},
        {"one beyond, today", 6, 0, {"T0", "T1", "T2", "T3", "2 more birthdays today"}},
        {"all coming", 0, 6, {"C1", "C2", "C3", "C4", "2 more birthdays in the next 6 days"}},
        {"coming left", 4, 2, {"T0", "T1", "T2", "T3", "2 more birthdays in the next 2 days"}},
        {"one of each left",
         5,
         1,
         {"T0", "T1", "T2", "T3", "1 more birthday today and 1 tomorrow"}},
        {"both left",
         5,
         3,
         {"T0", "T1", "T2", "T3", "1 more birthday today and 3 in the next 3 days"}},
        {"a hundred today, nine hundred coming",
         100,
         900,
         {"T0", "T1", "T2", "T3", "96 more birthdays today and 900 in the next 7 days"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<TBirthdayNotice> due;
        for (int i = 0; i < c.Today; ++i)
            due.push_back({"t" + std::to_string(i), "T" + std::to_string(i), 0});
        for (int i = 1; i <= c.Coming; ++i)
            due.push_back({"c" + std::to_string(i), "C" + std::to_string(i), 1 + (i - 1) % 7});
        const std::vector<TNoticeMessage> messages = NoticeMessages(due);
        std::vector<std::string> summaries;
        std::vector<std::string> keys;
        for (const TNoticeMessage& message : messages) {
            summaries.push_back(message.Summary);
            keys.insert(keys.end(), message.Keys.begin(), message.Keys.end());
        }
        EXPECT_EQ(summaries, c.Expected);
        std::vector<std::string> dueKeys;
        for (const TBirthdayNotice& notice : due)
            dueKeys.push_back(notice.Key);
        EXPECT_EQ(keys, dueKeys) << "every person once, in order";
    }
}

} // namespace
