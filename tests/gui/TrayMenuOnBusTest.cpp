// SPDX-License-Identifier: GPL-3.0-or-later
// The window's tray menu on a StatusNotifierItem host: a private session bus with a stand-in
// watcher, the test playing the host.
#include "MainWindowFixture.h"

#include "platform/TrayShell.h"
#include "support/PrivateBus.h"
#include "support/SniHost.h"

#include <QDBusVariant>
#include <memory>

namespace {

// The real tray shell outlives the window, which removes its icon when it goes.
class TrayOnBusTest : public MainWindowTest {
protected:
    std::unique_ptr<TQtTrayShell> RealTray;
};

TEST_F(TrayOnBusTest, TheTrayMenuOpensOnAStatusNotifierHost) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    TSniWatcherStub watcher;
    ASSERT_TRUE(watcher.Start()) << watcher.Error.toStdString();
    RealTray = std::make_unique<TQtTrayShell>();
    Tray = RealTray.get();
    // Nothing near, so the close-down counts.
    PrepareSecondStart("[general]\r\nclose if no birthdays=1\r\n");
    Start();
    ASSERT_TRUE(Timer("CloseDownTimer")->isActive());

    TSniHost host;
    const QString item = host.WaitForItem();
    ASSERT_FALSE(item.isEmpty()) << "the tray icon registered with the watcher";
    const QString menuPath = host.ItemProperty(item, QStringLiteral("Menu")).toString();
    const QList<TSniHost::TEntry> entries = host.Menu(item, menuPath);
    EXPECT_EQ(TSniHost::Texts(entries),
              (QStringList{"About Tovan", "-", "View birthdays", "-", "Stop turning (off)",
                           "Remove from Traybar", "Quit"}));

    // Opening the menu on the host stops the close-down, as opening it on the screen does.
    host.CallMenu(item, menuPath, QStringLiteral("AboutToShow"), {0});
    EXPECT_FALSE(Timer("CloseDownTimer")->isActive());
    EXPECT_EQ(Form->windowTitle(), "Tovan");

    // "View birthdays" chosen on the host shows the window.
    ASSERT_GE(entries.size(), 3);
    ASSERT_FALSE(Form->isVisible());
    host.CallMenu(
        item, menuPath, QStringLiteral("Event"),
        {entries[2].Id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    EXPECT_TRUE(QTest::qWaitFor([this] { return Form->isVisible(); }, 5000));
}

} // namespace
