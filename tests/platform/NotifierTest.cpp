// SPDX-License-Identifier: GPL-3.0-or-later
// The D-Bus notifier against a real session bus, private to the test, with a stub notification
// service.
#include "platform/Notifier.h"

#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(DBusNotifierTest, TheServiceGetsTheCallAndItsClickOpens) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    QProcess stub;
    stub.start(QStringLiteral(TOVAN_NOTIFY_STUB), {});
    ASSERT_TRUE(stub.waitForReadyRead(10000)) << stub.readAllStandardError().toStdString();
    ASSERT_EQ(stub.readLine(), "ready\n");

    TDBusNotifier notifier(QStringLiteral("Tovan"), QStringLiteral("org.example.Tovan"));
    int activations = 0;
    QObject::connect(&notifier, &TNotifier::Activated, [&activations] { ++activations; });
    std::optional<bool> shown;
    notifier.Send(QStringLiteral("Anna is 46 today"), [&shown](bool s) { shown = s; });
    EXPECT_FALSE(shown.has_value()) << "the answer comes later, from the event loop";

    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 10000));
    EXPECT_EQ(shown, std::optional<bool>(true));
    stub.write("click\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations > 0; }, 10000));
    // The stub clicks someone else's notification and another action first. A bus delivers one
    // sender's messages in order, so after a round trip to it they have all been handled.
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1) << "only the default action on our own notification";
    EXPECT_EQ(stub.readLine(), "Notify|Tovan|0|org.example.Tovan|Anna is 46 today||"
                               "default,Open Tovan|org.example.Tovan|-1\n");
    stub.kill();
    stub.waitForFinished();
}

// A call the service has counts as sent even when its answer came too late, so that it is not
// sent again; a refusal does not.
TEST(DBusNotifierTest, ALateAnswerCountsAsSentARefusalDoesNot) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    const struct {
        const char* Answer;
        bool Sent;
    } cases[] = {{"--late", true}, {"--refuse", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        QProcess stub;
        stub.start(QStringLiteral(TOVAN_NOTIFY_STUB), {QLatin1String(c.Answer)});
        ASSERT_TRUE(stub.waitForReadyRead(10000)) << stub.readAllStandardError().toStdString();
        ASSERT_EQ(stub.readLine(), "ready\n");

        TDBusNotifier notifier(QStringLiteral("Tovan"), QStringLiteral("org.example.Tovan"));
        std::optional<bool> sent;
        notifier.Send(QStringLiteral("Anna is 46 today"), [&sent](bool s) { sent = s; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent.has_value(); }, 10000));
        EXPECT_EQ(sent, std::optional<bool>(c.Sent));
        EXPECT_TRUE(QTest::qWaitFor([&] { return stub.canReadLine(); }, 5000));
        EXPECT_TRUE(stub.readLine().startsWith("Notify|Tovan|")) << "the service had the call";
        stub.kill();
        stub.waitForFinished();
    }
}

TEST(DBusNotifierTest, WithoutAServiceItAnswersNoWithoutWaiting) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    TDBusNotifier notifier(QStringLiteral("Tovan"), QStringLiteral("org.example.Tovan"));
    QElapsedTimer clock;
    clock.start();
    std::optional<bool> shown;
    notifier.Send(QStringLiteral("Anna is 46 today"), [&shown](bool s) { shown = s; });
    EXPECT_LT(clock.elapsed(), 1000) << "Send does not wait for the bus";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 5000));
    EXPECT_EQ(shown, std::optional<bool>(false));
    EXPECT_LT(clock.elapsed(), 3000);
}

} // namespace
