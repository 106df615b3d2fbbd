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
    Form->UpdateMinuutTimerTimer();
    Restart();
    EXPECT_EQ(Fake.Notifier.Sent, kToday);
}

TEST_F(MainWindowNoticesTest, ANewDayBringsItsOwnNotices) {
    Fake.Clock.Time = QDateTime(QDate(2026, 12, 11), QTime(23, 59, 30));
    PrepareSecondStart(IniText(), TvdText(kBirthdays));
    Start();
    EXPECT_TRUE(Fake.Notifier.Sent.isEmpty());
    Fake.Clock.Time = QDateTime(QDate(2026, 12, 12), QTime(0, 0, 30));
    Form->UpdateMinuutTimerTimer();
    EXPECT_EQ(Fake.Notifier.Sent, kToday);
    Fake.Notifier.Answer(true);
    Fake.Clock.Time = Fake.Clock.Time.addSecs(60);
    Form->UpdateMinuutTimerTimer();
    EXPECT_EQ(Fake.Notifier.Sent, kToday) << "only once";

    // Yesterday's log does not hold back the next day's notices.
    Fake.Clock.Time = QDateTime(QDate(2026, 12, 14), QTime(0, 0, 30));
    Form->UpdateMinuutTimerTimer();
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
    Form->UpdateMinuutTimerTimer();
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

TEST_F(MainWindowNoticesTest, AClickOpensTheWindowFromTheTray) {
    PrepareSecondStart(IniText(), TvdText(kBirthdays));
    Start();
    Form->Tray1Click();
    ASSERT_FALSE(Form->isVisible());
    Fake.Notifier.EmitActivated();
    EXPECT_TRUE(Form->isVisible());
}

} // namespace
