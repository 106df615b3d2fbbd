// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's desktop notifications: checked at start-up and at the change of day, each
// person's once a day, also across a restart, and a click opens the window.
#include <QDateTime>

#include "MainWindowFixture.h"
#include "config/NoticeLog.h"

namespace {

// Anna (1980) and Bo (no year) on 12 December, the fake clock's day; Cy two days later.
const std::string kBirthdays = "12;12;Anna;1980\r\n12;12;Bo\r\n12;14;Cy\r\n";
const QStringList kToday{"Anna is 46 today", "Bo's birthday is today"};

class MainWindowNoticesTest : public MainWindowTest {
protected:
    void Restart() {
        Form.reset();
        Start();
    }
    std::string Log() const { return Home.Read(kNoticeLogFileName); }
};

TEST_F(MainWindowNoticesTest, OncePerPersonPerDayAlsoAfterARestart) {
    PrepareSecondStart(IniText(), TvdText(kBirthdays));
    Start();
    EXPECT_EQ(Fake.Notifier.Sent, kToday);
    EXPECT_EQ(Log(), "<missing>") << "nothing is remembered before the service answers";
    Fake.Notifier.Answer(true);
    EXPECT_EQ(Log(), "2026-12-12\r\nAnna;12;12\r\nBo;12;12\r\n");

    // The minute timer of the same day, and a start later that day, send nothing again.
    Fake.Clock.Time = Fake.Clock.Time.addSecs(3600);
    Fire("UpdateMinuutTimer");
    Restart();
    EXPECT_EQ(Fake.Notifier.Sent, kToday);
}

TEST_F(MainWindowNoticesTest, ANewDayBringsItsOwnNotices) {
    Fake.Clock.Time = QDateTime(QDate(2026, 12, 11), QTime(23, 59, 30));
    PrepareSecondStart(IniText(), TvdText(kBirthdays));
    Start();
    EXPECT_TRUE(Fake.Notifier.Sent.isEmpty());
    Fake.Clock.Time = QDateTime(QDate(2026, 12, 12), QTime(0, 0, 30));
    Fire("UpdateMinuutTimer");
    EXPECT_EQ(Fake.Notifier.Sent, kToday);
    Fake.Notifier.Answer(true);
    Fake.Clock.Time = Fake.Clock.Time.addSecs(60);
    Fire("UpdateMinuutTimer");
    EXPECT_EQ(Fake.Notifier.Sent, kToday) << "only once";

    // Yesterday's log does not hold back the next day's notices.
    Fake.Clock.Time = QDateTime(QDate(2026, 12, 14), QTime(0, 0, 30));
    Fire("UpdateMinuutTimer");
    EXPECT_EQ(Fake.Notifier.Sent, kToday + QStringList{"Cy's birthday is today"});
}

TEST_F(MainWindowNoticesTest, TheDaysInAdvanceFollowTheFlagsSetting) {
    struct TCase {
        const char* Days;
        QStringList Expected;
    } const cases[] = {
        {"0", kToday},
        {"1", kToday},
        {"2", kToday + QStringList{"Cy's birthday is in 2 days"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Days);
        Fake.Notifier.Sent.clear();
        Fake.Notifier.Pending.clear();
        Home.Write(kNoticeLogFileName, "");
        PrepareSecondStart(IniText(std::string("[traybar settings]\r\ndays=") + c.Days + "\r\n"),
                           TvdText(kBirthdays));
        Restart();
        EXPECT_EQ(Fake.Notifier.Sent, c.Expected);
    }
}

TEST_F(MainWindowNoticesTest, TheKeyTurnsThemOff) {
    PrepareSecondStart(IniText("notifications=0\r\n"), TvdText(kBirthdays));
    Start();
    Fake.Clock.Time = Fake.Clock.Time.addDays(2);
    Fire("UpdateMinuutTimer");
    EXPECT_TRUE(Fake.Notifier.Sent.isEmpty());
    EXPECT_EQ(Log(), "<missing>");
}

TEST_F(MainWindowNoticesTest, WithoutAServiceNothingIsRememberedOrShown) {
    PrepareSecondStart(IniText(), TvdText(kBirthdays));
    Start();
    Fake.Notifier.Answer(false);
    EXPECT_EQ(Log(), "<missing>");
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty()) << "no message box";
    Restart();
    EXPECT_EQ(Fake.Notifier.Sent, kToday + kToday) << "a later start tries again";
}

// A log that is broken or not today's counts as empty; one of today holds back its people.
TEST_F(MainWindowNoticesTest, TheLogIsReadWithCare) {
    struct TCase {
        const char* Label;
        std::string Log;
        QStringList Expected;
    } const cases[] = {
        {"garbage", std::string("\xFF\0\x1B[2J", 6), kToday},
        {"yesterday's", "2026-12-11\r\nAnna;12;12\r\nBo;12;12\r\n", kToday},
        {"today's, Anna sent", "2026-12-12\r\nAnna;12;12\r\n", {"Bo's birthday is today"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        Fake.Notifier.Sent.clear();
        PrepareSecondStart(IniText(), TvdText(kBirthdays));
        Home.Write(kNoticeLogFileName, c.Log);
        Restart();
        EXPECT_EQ(Fake.Notifier.Sent, c.Expected);
    }
}

// A hundred today and twenty tomorrow: a handful of notifications, the last a summary, and
// everyone counts as notified once they are sent, so a restart that day sends nothing again.
TEST_F(MainWindowNoticesTest, AFloodSendsAHandfulWithASummary) {
    std::string birthdays;
    for (int i = 0; i < 100; ++i)
        birthdays += "12;12;Today " + std::to_string(i) + "\r\n";
    for (int i = 0; i < 20; ++i)
        birthdays += "12;13;Tomorrow " + std::to_string(i) + "\r\n";
    PrepareSecondStart(IniText("[traybar settings]\r\ndays=1\r\n"), TvdText(birthdays));
    Start();
    const QStringList expected{"Today 0's birthday is today", "Today 1's birthday is today",
                               "Today 2's birthday is today", "Today 3's birthday is today",
                               "96 more birthdays today and 20 tomorrow"};
    EXPECT_EQ(Fake.Notifier.Sent, expected);

    Fake.Notifier.Answer(true);
    const std::string log = Log();
    for (const std::string key : {"Today 0;12;12", "Today 99;12;12", "Tomorrow 19;13;12"})
        EXPECT_NE(log.find("\r\n" + key + "\r\n"), std::string::npos) << key;
    Restart();
    EXPECT_EQ(Fake.Notifier.Sent, expected) << "nothing again that day";
}

// A name far beyond the longest is cut in the notice, and the log keeps its person.
TEST_F(MainWindowNoticesTest, AnOverlongNameIsNotifiedOnce) {
    std::string name;
    for (int i = 0; i < 500; ++i)
        name += "Ann\xC3\xA9"; // 2,000 characters
    PrepareSecondStart(IniText(), TvdText("12;12;" + name + "\r\n"));
    Start();
    ASSERT_EQ(Fake.Notifier.Sent.size(), 1);
    EXPECT_EQ(Fake.Notifier.Sent[0].size(), 100 + QStringLiteral("'s birthday is today").size());
    EXPECT_TRUE(Fake.Notifier.Sent[0].startsWith(QString::fromUtf8(name.substr(0, 90).c_str())));
    Fake.Notifier.Answer(true);
    Restart();
    EXPECT_EQ(Fake.Notifier.Sent.size(), 1) << "not notified twice";
}

TEST_F(MainWindowNoticesTest, AClickOpensTheWindowFromTheTray) {
    PrepareSecondStart(IniText(), TvdText(kBirthdays));
    Start();
    Trigger("Gototraybar1");
    ASSERT_FALSE(Form->isVisible());
    Fake.Notifier.EmitActivated();
    EXPECT_TRUE(Form->isVisible());
}

} // namespace
