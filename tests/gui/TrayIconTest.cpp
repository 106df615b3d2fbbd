// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/TrayIcon.h"

#include "platform/Icons.h"
#include "support/FakePlatform.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Shell records each call it receives as a string. Tray is declared after Shell, so the shell
// exists before the icon is built and is still alive when the icon is destroyed.
class TrayIconTest : public ::testing::Test {
protected:
    TFakeTrayShell Shell;
    TTrayIcon Tray{&Shell};
    QStringList Events;

    // The handlers append to Events, and a right click is recorded together with its point.
    void RecordEvents() {
        Tray.OnClick = [this] { Events << "click"; };
        Tray.OnDblClick = [this] { Events << "dblclick"; };
        Tray.OnRightClick = [this](const QPoint& p) {
            Events << QStringLiteral("right %1,%2").arg(p.x()).arg(p.y());
        };
    }
};

// Only a change of state reaches the shell. Inactive to active sends one add, which carries the
// tool tip set earlier, and active to inactive sends one delete. Repeated calls send nothing.
TEST_F(TrayIconTest, AddsOnActivationAndDeletesOnDeactivationOnce) {
    Tray.SetActive(false);
    EXPECT_TRUE(Shell.Calls.isEmpty()) << "deactivating an inactive icon sends nothing";
    Tray.SetToolTip("Tovan for Win 95/NT");
    Tray.SetActive(true);
    Tray.SetActive(true);
    EXPECT_TRUE(Tray.Active());
    Tray.SetActive(false);
    Tray.SetActive(false);
    EXPECT_FALSE(Tray.Active());
    EXPECT_EQ(Shell.Calls, (QStringList{"add Tovan for Win 95/NT", "delete"}));
}

// While inactive, the icon and tool tip are only stored. Once active, each change sends a modify
// that carries the current tool tip, so SetIcon still sends the old text.
TEST_F(TrayIconTest, ChangesWhileInactiveWaitForTheNextAdd) {
    const QIcon frame = IconResource("ICON_3");
    Tray.SetIcon(frame);
    Tray.SetToolTip("1 birthday is near");
    EXPECT_TRUE(Shell.Calls.isEmpty());

    Tray.SetActive(true);
    EXPECT_EQ(Shell.Calls, QStringList{"add 1 birthday is near"});
    EXPECT_EQ(Shell.LastIcon.cacheKey(), frame.cacheKey());

    const QIcon next = IconResource("ICON_4");
    Tray.SetIcon(next);
    Tray.SetToolTip("2 birthdays are near");
    EXPECT_EQ(Shell.Calls, (QStringList{"add 1 birthday is near", "modify 1 birthday is near",
                                        "modify 2 birthdays are near"}));
    EXPECT_EQ(Shell.LastIcon.cacheKey(), next.cacheKey());
    EXPECT_EQ(Tray.Icon().cacheKey(), next.cacheKey());
}

// The cut counts characters, not bytes. Seventy characters become the first 62, and 63 é's become
// 62.
TEST_F(TrayIconTest, ToolTipKeepsTheFirst62Characters) {
    const QString seventy = QString(60, u'x') + "0123456789";
    const std::pair<QString, QString> cases[] = {
        {seventy, seventy.left(62)},
        {QString(62, u'y'), QString(62, u'y')},
        {QString(61, u'z'), QString(61, u'z')},
        {QString(63, u'é'), QString(62, u'é')},
        {"", ""},
    };
    // The icon is made active so that each SetToolTip reaches the shell's LastToolTip.
    Tray.SetActive(true);
    for (const auto& [text, shown] : cases) {
        Tray.SetToolTip(text);
        EXPECT_EQ(Tray.ToolTip(), shown) << text.size();
        EXPECT_EQ(Shell.LastToolTip, shown) << text.size();
    }
}

// An empty tool tip goes to the shell as it is; so does a refused icon's next update.
TEST_F(TrayIconTest, ARefusedIconStaysActiveAndKeepsBeingUpdated) {
    // With the shell refusing the icon, the add is still sent and the icon counts as active.
    Shell.IsAvailable = false;
    Tray.SetActive(true);
    EXPECT_TRUE(Tray.Active());
    Tray.SetToolTip("no birthdays are near");
    EXPECT_EQ(Shell.Calls, (QStringList{"add ", "modify no birthdays are near"}));
}

// Each shell event is passed on as it comes. The clicks around a double click are not held back.
TEST_F(TrayIconTest, ADoubleClickGivesClickDoubleClickClick) {
    RecordEvents();
    Shell.EmitClicked();
    Shell.EmitDoubleClicked();
    Shell.EmitClicked();
    EXPECT_EQ(Events, (QStringList{"click", "dblclick", "click"}));
}

// When the shell reports no double clicks, a single click runs only OnDblClick.
TEST_F(TrayIconTest, WhereTheShellReportsNoDoubleClicksAClickDoesTheDoubleClicksWork) {
    RecordEvents();
    Shell.DoubleClicks = false;
    Shell.EmitClicked();
    EXPECT_EQ(Events, QStringList{"dblclick"});
}

// The menu is handed to the shell, and on a right click it is opened at the point before
// OnRightClick runs.
TEST_F(TrayIconTest, RightClickOpensThePopupMenuAtTheMouseThenCallsOnRightClick) {
    QMenu menu;
    menu.addAction("About Tovan");
    menu.addAction("Quit");
    Tray.SetPopupMenu(&menu);
    EXPECT_EQ(Shell.Menu, &menu) << "handed to trays that draw the menu themselves";
    bool menuOpenFirst = false;
    Tray.OnRightClick = [&](const QPoint& p) {
        menuOpenFirst = menu.isVisible();
        Events << QStringLiteral("right %1,%2").arg(p.x()).arg(p.y());
    };
    Shell.EmitRightClicked(QPoint(120, 90));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), QPoint(120, 90));
    EXPECT_TRUE(menuOpenFirst);
    EXPECT_EQ(Events, QStringList{"right 120,90"});
    menu.close();
}

// With no handlers set, clicks do nothing and send nothing to the shell beyond the add.
TEST_F(TrayIconTest, ClicksWithoutHandlersDoNothing) {
    Tray.SetActive(true);
    Shell.EmitClicked();
    Shell.EmitDoubleClicked();
    Shell.EmitRightClicked(QPoint(5, 5));
    Shell.DoubleClicks = false;
    Shell.EmitClicked();
    EXPECT_EQ(Shell.Calls, QStringList{"add "});
}

// The destructor sends a delete only for an active icon. An icon already deactivated, or never
// activated, sends nothing more.
TEST(TrayIcon, DestroyingRemovesAShownIconOnly) {
    TFakeTrayShell shell;
    {
        TTrayIcon tray(&shell);
        tray.SetActive(true);
    }
    EXPECT_EQ(shell.Calls, (QStringList{"add ", "delete"}));
    EXPECT_FALSE(shell.Shown);

    shell.Calls.clear();
    {
        TTrayIcon tray(&shell);
        tray.SetActive(true);
        tray.SetActive(false);
    }
    EXPECT_EQ(shell.Calls, (QStringList{"add ", "delete"})) << "no second delete";
    shell.Calls.clear();
    { TTrayIcon tray(&shell); }
    EXPECT_TRUE(shell.Calls.isEmpty());
}

} // namespace
