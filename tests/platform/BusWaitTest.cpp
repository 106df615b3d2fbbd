// SPDX-License-Identifier: GPL-3.0-or-later
// On its way to the screen the window makes its tray shell and may send notifications; neither
// may wait for the session bus. Here the bus daemon is stopped meanwhile, so that any call that
// waits for an answer would hang until the call's time limit.
#include "platform/Notifier.h"
#include "platform/TrayShell.h"

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

TEST(BusWaitTest, MakingTheTrayAndSendingANotificationDoNotWaitForTheBus) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    // The connection itself is made by Qt's platform integration at start-up.
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    const QDBusReply<uint> daemon =
        bus.interface()->servicePid(QStringLiteral("org.freedesktop.DBus"));
    ASSERT_TRUE(daemon.isValid()) << daemon.error().message().toStdString();

    std::unique_ptr<TQtTrayShell> tray;
    std::unique_ptr<TDBusNotifier> notifier;
    std::optional<bool> sent;
    const struct {
        const char* Label;
        std::function<void()> Start; // on a stopped bus
        std::function<bool()> Done;  // once the bus runs again
    } cases[] = {
        {"tray shell", [&] { tray = std::make_unique<TQtTrayShell>(); },
         [&] { return !tray->Available(); }},
        {"notification",
         [&] {
             notifier = std::make_unique<TDBusNotifier>(QStringLiteral("Tovan"),
                                                        QStringLiteral("org.example.Tovan"));
             notifier->Send(QStringLiteral("Anna is 46 today"), [&sent](bool s) { sent = s; });
         },
         [&] { return QTest::qWaitFor([&] { return sent.has_value(); }, 30000) && !*sent; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        ASSERT_EQ(::kill(static_cast<pid_t>(daemon.value()), SIGSTOP), 0);
        QElapsedTimer clock;
        clock.start();
        c.Start();
        const qint64 took = clock.elapsed();
        ::kill(static_cast<pid_t>(daemon.value()), SIGCONT);
        EXPECT_LT(took, 1000) << "waited for the bus";
        EXPECT_TRUE(c.Done()) << "the answer came once the bus ran again";
    }
}

} // namespace
