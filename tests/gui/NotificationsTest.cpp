// SPDX-License-Identifier: GPL-3.0-or-later
// The notifications while the service has not answered yet: asked once, retried after a
// refusal, and an answer that arrives on the next day is logged for no day.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "config/NoticeLog.h"
#include "mainwindow/Notifications.h"
#include "model/DatabaseClass.h"

namespace {

constexpr TDate kToday{2026, 12, 12};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSettings(Settings, kToday, std::string(), /*writeBack=*/false);
        Birthdays.AddBirthday("Anna", 12, 11, 1980);
    }
    std::string Log() const { return Home.Read(kNoticeLogFileName); }

    TTempDir Home;
    TFakeNotifier Notifier;
    TSettings Settings;
    TTovanDatabase Birthdays;
    TNotifications Notices{&Notifier, Home.File(kNoticeLogFileName), nullptr};
};

TEST_F(NotificationsTest, AskedOnceWhileTheAnswerIsPendingAndAgainAfterARefusal) {
    Notices.Check(Settings, Birthdays, kToday);
    Notices.Check(Settings, Birthdays, kToday);
    EXPECT_EQ(Notifier.Sent, QStringList{"Anna is 46 today"}) << "the first is still pending";

    Notifier.Answer(false);
    EXPECT_EQ(Log(), "<missing>");
    Notices.Check(Settings, Birthdays, kToday);
    EXPECT_EQ(Notifier.Sent.size(), 2) << "refused: asked again";

    Notifier.Answer(true);
    Notices.Check(Settings, Birthdays, kToday);
    EXPECT_EQ(Notifier.Sent.size(), 2);
    EXPECT_EQ(Log(), "2026-12-12\r\nAnna;12;12\r\n");
}

TEST_F(NotificationsTest, AnAnswerFromBeforeTheChangeOfDayIsNotLogged) {
    Notices.Check(Settings, Birthdays, kToday);
    Notices.Check(Settings, Birthdays, TDate{2026, 12, 13});
    EXPECT_EQ(Notices.CheckedDay(), QDate(2026, 12, 13));
    Notifier.Answer(true);
    EXPECT_EQ(Log(), "<missing>");
}

// The log's path comes from the environment (the data folder): a log that cannot be written is
// reported on standard error without letting the path steer the terminal.
TEST_F(NotificationsTest, ALogThatCannotBeWrittenIsReportedWithItsPathFiltered) {
    const std::string folder = Home.File("gone\x1B[2J");
    TNotifications notices(&Notifier, folder + "/" + kNoticeLogFileName, nullptr);
    notices.Check(Settings, Birthdays, kToday);
    ::testing::internal::CaptureStderr();
    Notifier.Answer(true);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find('\x1B'), std::string::npos) << err;
    EXPECT_NE(err.find("tovan: Unable to write to " + Home.File("gone\xEF\xBF\xBD[2J/")),
              std::string::npos)
        << err;
}

} // namespace
