// SPDX-License-Identifier: GPL-3.0-or-later
// The tray on StatusNotifierItem hosts, against a private session bus with a stand-in watcher;
// the test plays the host.
#include "platform/TrayShell.h"

#include "platform/Icons.h"
#include "platform/StatusNotifierItem.h"
#include "support/PrivateBus.h"
#include "support/SniHost.h"

#include <QAction>
#include <QColor>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QImage Picture(const QString& name) {
    return IconResource(name).pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Starts the watcher, shows the icon and gives the item's bus name as the host finds it (empty
// on failure).
QString ShowOnBus(TSniWatcherStub& watcher, TQtTrayShell& shell, TSniHost& host, const char* icon,
                  const QString& toolTip) {
    if (!watcher.Start()) {
        ADD_FAILURE() << watcher.Error.toStdString();
        return {};
    }
    shell.Add(IconResource(QLatin1String(icon)), toolTip);
    const QString item = host.WaitForItem();
    EXPECT_FALSE(item.isEmpty()) << "the item registered with the watcher";
    return item;
}

QVariantList Event(int id, const char* eventId) {
    return {id, QString::fromLatin1(eventId), QVariant::fromValue(QDBusVariant(0)), 0u};
}

TEST(StatusNotifierTrayTest, TheItemRegistersWithItsMenuAndAnswersTheHost) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    QMenu menu;
    QStringList triggered;
    int opened = 0;
    QObject::connect(&menu, &QMenu::aboutToShow, [&opened] { ++opened; });
    QObject::connect(&menu, &QMenu::triggered,
                     [&triggered](QAction* a) { triggered << a->text(); });
    menu.addAction(QStringLiteral("About Tovan"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("View birthdays"));
    menu.addSeparator();
    QAction* stop = menu.addAction(QStringLiteral("Stop turning"));
    stop->setEnabled(false);
    menu.addAction(QStringLiteral("Remove from Traybar"));
    menu.addAction(QStringLiteral("Quit"));

    TSniWatcherStub watcher;
    TQtTrayShell shell;
    TSniHost host;
    shell.SetMenu(&menu);
    int clicks = 0;
    QList<QPoint> rightClicks;
    QObject::connect(&shell, &TTrayShell::Clicked, [&clicks] { ++clicks; });
    QObject::connect(&shell, &TTrayShell::RightClicked,
                     [&rightClicks](const QPoint& p) { rightClicks << p; });
    const QString item = ShowOnBus(watcher, shell, host, "ICON_3", "1 birthday is near");
    ASSERT_FALSE(item.isEmpty());
    EXPECT_TRUE(shell.Available());
    EXPECT_FALSE(shell.ReportsDoubleClicks());
    EXPECT_EQ(host.ItemProperty(item, QStringLiteral("ToolTip")).toString(), "1 birthday is near");
    EXPECT_EQ(host.ItemIcon(item), Picture(QStringLiteral("ICON_3")));
    const QString menuPath = host.ItemProperty(item, QStringLiteral("Menu")).toString();
    EXPECT_NE(menuPath, "/NO_DBUSMENU");
    QList<TSniHost::TEntry> entries = host.Menu(item, menuPath);
    ASSERT_EQ(TSniHost::Texts(entries),
              (QStringList{"About Tovan", "-", "View birthdays", "-", "Stop turning (off)",
                           "Remove from Traybar", "Quit"}));

    // The host opens the menu, and the user clicks the disabled item, then "Quit".
    host.CallMenu(item, menuPath, QStringLiteral("AboutToShow"), {0});
    EXPECT_GE(opened, 1) << "opening the menu on the host opens it for the program";
    host.CallMenu(item, menuPath, QStringLiteral("Event"), Event(entries[4].Id, "clicked"));
    host.CallMenu(item, menuPath, QStringLiteral("Event"), Event(entries[6].Id, "clicked"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !triggered.isEmpty(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(triggered, QStringList{"Quit"});

    // A change of the menu is announced, so that a host that keeps the layout fetches it again.
    host.Listen(item, menuPath, QStringLiteral("LayoutUpdated"));
    stop->setEnabled(true);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return host.Heard(QStringLiteral("LayoutUpdated")) > 0; }, 5000));
    EXPECT_EQ(TSniHost::Texts(host.Menu(item, menuPath)).value(4), "Stop turning");

    // A click on the icon, and a host that asks the item to show its menu at a point.
    host.CallItem(item, QStringLiteral("Activate"), {5, 6});
    host.CallItem(item, QStringLiteral("ContextMenu"), {70, 80});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rightClicks, QList<QPoint>{QPoint(70, 80)});
}

// At login the program often starts before the panel; a panel may also be restarted.
TEST(StatusNotifierTrayTest, ATrayThatComesLaterGetsTheIcon) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    TQtTrayShell shell;
    int changes = 0;
    QObject::connect(&shell, &TTrayShell::AvailableChanged, [&changes] { ++changes; });
    EXPECT_FALSE(shell.Available()) << "no watcher, and no XEmbed tray offscreen";
    shell.Add(IconResource(QStringLiteral("ICON_5")), QStringLiteral("no birthdays are near"));

    TSniHost host;
    const struct {
        const char* Label;
        QStringList Arguments;
    } starts[] = {
        {"later", {}}, {"again", {}}, {"serving after taking its name", {"--refuse-first"}}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.Label);
        TSniWatcherStub watcher;
        ASSERT_TRUE(watcher.Start(start.Arguments)) << watcher.Error.toStdString();
        const QString item = host.WaitForItem();
        ASSERT_FALSE(item.isEmpty()) << "the icon registered when the watcher came";
        EXPECT_TRUE(shell.Available());
        EXPECT_EQ(host.ItemIcon(item), Picture(QStringLiteral("ICON_5")));
        EXPECT_EQ(host.ItemProperty(item, QStringLiteral("ToolTip")).toString(),
                  "no birthdays are near");
        watcher.Stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.Available(); }, 5000));
    }
    EXPECT_EQ(changes, 6);
}

// The unique names on the session bus: an item shown on the bus has a connection of its own.
QSet<QString> UniqueBusNames() {
    QSet<QString> names;
    for (const QString& name :
         QDBusConnection::sessionBus().interface()->registeredServiceNames().value())
        if (name.startsWith(QLatin1Char(':')))
            names.insert(name);
    return names;
}

// Without a tray the shell refuses the icon but keeps what it was last told: a tray that comes
// later shows the last change, and nothing at all after a Delete.
TEST(StatusNotifierTrayTest, WithoutATrayTheLastCallDecidesWhatALaterTrayShows) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    const struct {
        const char* Label;
        bool Deleted;
    } cases[] = {{"changed", false}, {"changed, then deleted", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TQtTrayShell shell;
        TSniHost host;
        EXPECT_FALSE(shell.Available()) << "no watcher, and no XEmbed tray offscreen";
        EXPECT_FALSE(shell.Add(IconResource(QStringLiteral("ICON_1")), QStringLiteral("a")));
        shell.Modify(IconResource(QStringLiteral("ICON_2")), QStringLiteral("b"));
        if (c.Deleted)
            shell.Delete();

        const QSet<QString> before = UniqueBusNames();
        TSniWatcherStub watcher;
        ASSERT_TRUE(watcher.Start()) << watcher.Error.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shell.Available(); }, 5000));
        if (c.Deleted) {
            // The shell reacts to the watcher by connecting its item at once; only the
            // watcher's own connection may be new.
            EXPECT_EQ((UniqueBusNames() - before).size(), 1) << "a deleted icon stays off the bus";
            EXPECT_TRUE(host.RegisteredItems().isEmpty());
            EXPECT_TRUE(shell.Add(IconResource(QStringLiteral("ICON_3")), QStringLiteral("c")));
        }
        const QString item = host.WaitForItem();
        ASSERT_FALSE(item.isEmpty());
        EXPECT_EQ(host.ItemIcon(item), Picture(c.Deleted ? "ICON_3" : "ICON_2"));
        EXPECT_EQ(host.ItemProperty(item, QStringLiteral("ToolTip")).toString(),
                  c.Deleted ? "c" : "b");
    }
}

TEST(StatusNotifierTrayTest, DeleteTakesTheItemOffTheBusAndAddPutsItBack) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    TSniWatcherStub watcher;
    TQtTrayShell shell;
    TSniHost host;
    ASSERT_FALSE(ShowOnBus(watcher, shell, host, "ICON_1", "a").isEmpty());
    shell.Delete();
    EXPECT_TRUE(host.WaitForNoItem());
    shell.Modify(IconResource(QStringLiteral("ICON_2")), QStringLiteral("b"));
    QTest::qWait(100);
    EXPECT_TRUE(host.RegisteredItems().isEmpty()) << "a change while deleted shows nothing";
    shell.Add(IconResource(QStringLiteral("ICON_2")), QStringLiteral("b"));
    const QString item = host.WaitForItem();
    ASSERT_FALSE(item.isEmpty());
    EXPECT_EQ(host.ItemIcon(item), Picture(QStringLiteral("ICON_2")));
    EXPECT_EQ(host.ItemProperty(item, QStringLiteral("ToolTip")).toString(), "b");
}

// Each NewIcon makes the host fetch and redraw the icon; the flag changes 10 times a second.
TEST(StatusNotifierTrayTest, ATurningIconIsSentAtMostEverySoOftenAndStillTurns) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    TSniWatcherStub watcher;
    TQtTrayShell shell;
    TSniHost host;
    const QString tip = QStringLiteral("1 birthday is near");
    const QString item = ShowOnBus(watcher, shell, host, "ICON_1", tip);
    ASSERT_FALSE(item.isEmpty());
    host.Listen(item, TStatusNotifierItem::ItemPath(), QStringLiteral("NewIcon"));

    // A burst: the first picture goes at once, the last one after the pause.
    for (int frame = 2; frame <= 10; ++frame)
        shell.Modify(IconResource(QStringLiteral("ICON_%1").arg(frame)), tip);
    QTest::qWait(TStatusNotifierItem::MinIconIntervalMs + 500);
    EXPECT_EQ(host.Heard(QStringLiteral("NewIcon")), 2);
    EXPECT_EQ(host.ItemIcon(item), Picture(QStringLiteral("ICON_10")));

    // At the flag's pace the host still sees new frames, each after its signal. Every turn
    // gets a picture of its own: with ten frames that repeat, a slow machine whose turns take
    // a tenth of the interval would send the same frame each time.
    const int before = host.Heard(QStringLiteral("NewIcon"));
    QSet<QByteArray> seen;
    QElapsedTimer clock;
    clock.start();
    for (int turn = 0; turn < 4 * TStatusNotifierItem::MinIconIntervalMs / 100; ++turn) {
        const int heard = host.Heard(QStringLiteral("NewIcon"));
        QPixmap frame(32, 32);
        frame.fill(QColor::fromHsv(turn * 8, 255, 255));
        shell.Modify(QIcon(frame), tip);
        QTest::qWait(100);
        if (host.Heard(QStringLiteral("NewIcon")) != heard) {
            const QImage shown = host.ItemIcon(item);
            seen.insert(
                QByteArray(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes()));
        }
    }
    const int sent = host.Heard(QStringLiteral("NewIcon")) - before;
    EXPECT_LE(sent, 1 + clock.elapsed() / TStatusNotifierItem::MinIconIntervalMs);
    EXPECT_GE(seen.size(), 3) << "the host sees the flag turn";
}

} // namespace
