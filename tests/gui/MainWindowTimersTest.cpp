// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over time: the minute tick across midnight and clock changes, the turning
// flag, the close-down countdown and what stops it, and the way into the tray and back.
#include <QAction>
#include <QMenu>
#include <functional>

#include "MainWindowFixture.h"
#include "platform/Icons.h"

namespace {

// Renders an icon to a 32 by 32 image, so the tests compare icons by their pixels rather than as
// QIcon objects.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

} // namespace

// One minute-timer case: the clock when the window starts, the clock when the timer fires, whether
// the "Datum" label must be a new widget afterwards, and the text it must then show.
struct TMinuteCase {
    const char* Label;
    QDateTime Start;
    QDateTime Tick;
    bool Rebuilt;
    QString DateLine; // after the tick
    // gtest prints only the label of a failing case through this, instead of the bytes of the
    // whole struct.
    friend void PrintTo(const TMinuteCase& c, std::ostream* out) { *out << c.Label; }
};

class MinuteTimerTest : public MainWindowTest, public ::testing::WithParamInterface<TMinuteCase> {};

// A rebuild makes new line widgets, so comparing the "Datum" QLabel pointer before and after the
// tick shows whether the lines were built anew. For example, 23:59 to 23:59:59 on 12 December
// keeps the same date and the same label, while a tick at 00:00:40 on the 13th must give a new
// label.
TEST_P(MinuteTimerTest, RebuildsWhenTheDayChanges) {
    const TMinuteCase& c = GetParam();
    Fake.Clock.Time = c.Start;
    PrepareSecondStart();
    Start();
    // An ASSERT, because without a 60000 ms interval the later steps would no longer test a
    // once-a-minute tick.
    ASSERT_EQ(Timer("UpdateMinuutTimer")->interval(), 60000);
    EXPECT_TRUE(Timer("UpdateMinuutTimer")->isActive());
    const QLabel* before = Line("Datum");

    Fake.Clock.Time = c.Tick;
    Fire("UpdateMinuutTimer");

    EXPECT_EQ(Line("Datum") != before, c.Rebuilt);
    EXPECT_EQ(LineText("Datum"), c.DateLine);
}

// The last lambda names each instance after its label, so test names read like
// MainWindow/MinuteTimerTest.RebuildsWhenTheDayChanges/ClockSetBack.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, MinuteTimerTest,
    ::testing::Values(
        TMinuteCase{"LastMinuteOfTheDay", QDateTime(QDate(2026, 12, 12), QTime(23, 59)),
                    QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59)), false,
                    "Today is Saturday, December 12, 2026"},
        TMinuteCase{"FirstTickAfterMidnight", QDateTime(QDate(2026, 12, 12), QTime(23, 59)),
                    QDateTime(QDate(2026, 12, 13), QTime(0, 0, 40)), true,
                    "Today is Sunday, December 13, 2026"},
        TMinuteCase{"ClockSetForward", QDateTime(QDate(2026, 12, 12), QTime(12, 0)),
                    QDateTime(QDate(2026, 12, 20), QTime(15, 30)), true,
                    "Today is Sunday, December 20, 2026"},
        TMinuteCase{"ClockSetBack", QDateTime(QDate(2026, 12, 12), QTime(12, 0)),
                    QDateTime(QDate(2026, 12, 1), QTime(9, 0)), true,
                    "Today is Tuesday, December 1, 2026"},
        // A month later on the same day of the month (a suspend, a changed date): the day
        // number alone would not tell, the whole date does.
        TMinuteCase{"SameDayNumberAtMidnight", QDateTime(QDate(2026, 11, 13), QTime(12, 0)),
                    QDateTime(QDate(2026, 12, 13), QTime(0, 0, 5)), true,
                    "Today is Sunday, December 13, 2026"},
        TMinuteCase{"SameDayNumberAtNoon", QDateTime(QDate(2026, 11, 13), QTime(12, 0)),
                    QDateTime(QDate(2026, 12, 13), QTime(12, 0)), true,
                    "Today is Sunday, December 13, 2026"}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// The birthday line in the data makes the flag timer run at 100 ms from the start, with
// Stopturning enabled and the tray icon shown.
TEST_F(MainWindowTest, FlagTurnsFromTheSecondFrameAndWrapsAfterTheTenth) {
    PrepareSecondStart(IniText(), TvdText("12;12;Anna\r\n"));
    Start();
    ASSERT_TRUE(Timer("DraaiVlagTimer")->isActive());
    EXPECT_EQ(Timer("DraaiVlagTimer")->interval(), 100);
    EXPECT_TRUE(Form->findChild<QAction*>("Stopturning")->isEnabled());
    ASSERT_TRUE(Fake.Tray.Shown);
    // Two neighbouring frames must differ in pixels; otherwise equal pictures in the loop could
    // not tell one frame from the next.
    ASSERT_NE(Picture(IconResource("ICON_2")), Picture(IconResource("ICON_3")));

    // Expected tray icon after each fire: nine fires step from ICON_2 up to ICON_10, the tenth
    // wraps to ICON_1 and the eleventh shows ICON_2 again, so the cycle is ten frames long.
    const int frames[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2};
    for (const int frame : frames) {
        const QString name = QStringLiteral("ICON_%1").arg(frame);
        Fire("DraaiVlagTimer");
        EXPECT_EQ(Picture(Fake.Tray.LastIcon), Picture(IconResource(name))) << name.toStdString();
    }
}

// One Stopturning case: the settings and birthday texts, and whether the flag must turn again
// after Ctrl+Shift+F9 rebuilds the lines.
struct TStopTurningCase {
    const char* Label;
    std::string Settings;
    std::string Birthdays;
    bool TurnsAfterRebuild;
    friend void PrintTo(const TStopTurningCase& c, std::ostream* out) { *out << c.Label; }
};

class StopTurningTest : public MainWindowTest,
                        public ::testing::WithParamInterface<TStopTurningCase> {};

// Stopturning stops the timer, disables its own action and clears GetTurningAllowed. The rebuild
// afterwards shows how far the stop reaches: a birthday stays still for the rest of the run, but a
// counter with turn=1 starts the flag again.
TEST_P(StopTurningTest, StopsBirthdaysForTheRunButNotACountdownOfToday) {
    const TStopTurningCase& c = GetParam();
    PrepareSecondStart(IniText(c.Settings), TvdText(c.Birthdays));
    Start();
    ASSERT_TRUE(Timer("DraaiVlagTimer")->isActive());

    Form->findChild<QAction*>("Stopturning")->trigger();
    EXPECT_FALSE(Timer("DraaiVlagTimer")->isActive());
    EXPECT_FALSE(Form->findChild<QAction*>("Stopturning")->isEnabled());
    EXPECT_FALSE(Form->GetTurningAllowed());

    // Ctrl+Shift+F9 builds the lines anew.
    QTest::keyRelease(Form.get(), Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Timer("DraaiVlagTimer")->isActive(), c.TurnsAfterRebuild);
    EXPECT_EQ(Form->findChild<QAction*>("Stopturning")->isEnabled(), c.TurnsAfterRebuild);
}

// The CountdownOfToday case has no birthday lines, so only its [counter 1 settings] section with
// turn=1 can make the flag turn.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, StopTurningTest,
    ::testing::Values(TStopTurningCase{"Birthday", "", "12;12;Anna\r\n", false},
                      TStopTurningCase{"CountdownOfToday",
                                       "[counter 1 settings]\r\ndag=12\r\nmaand=12\r\njaar=2026\r\n"
                                       "turn=1\r\n",
                                       "", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// Base for the close-down tests: close if no birthdays=1 with a single birthday line that, unlike
// the one in ABirthdayLineKeepsTheProgramOpen, gives no birthday line, so the countdown starts.
class CloseDownTest : public MainWindowTest {
protected:
    // `extra` is appended after the [general] key, so it can add keys there or open further
    // sections; `ownEnd` goes unchanged to Start.
    void StartCounting(const std::string& extra = {}, bool ownEnd = false) {
        PrepareSecondStart("[general]\r\nclose if no birthdays=1\r\n" + extra,
                           TvdText("12;1;Far away\r\n"));
        Start(ownEnd);
    }
};

TEST_F(CloseDownTest, CountsDownInTheCaptionAndEndsWithoutWritingTheSettings) {
    StartCounting();
    // The settings file is read before counting, so the end can be checked to leave it byte for
    // byte as it was.
    const std::string ini = Home.Read("tovan.ini");
    EXPECT_EQ(Form->windowTitle(), "Tovan 5 secs");
    ASSERT_TRUE(Timer("CloseDownTimer")->isActive());
    EXPECT_EQ(Timer("CloseDownTimer")->interval(), 1000);

    // The caption starts at 5 secs and each fire lowers it by one; four fires reach 1 secs and
    // must not quit yet.
    for (const char* caption : {"Tovan 4 secs", "Tovan 3 secs", "Tovan 2 secs", "Tovan 1 secs"}) {
        Fire("CloseDownTimer");
        EXPECT_EQ(Form->windowTitle(), caption);
        EXPECT_EQ(Fake.Desktop.Quits, 0);
    }
    // The fifth fire reaches 0 secs and quits once; an unchanged tovan.ini shows that this end
    // skips writing the settings.
    Fire("CloseDownTimer");
    EXPECT_EQ(Form->windowTitle(), "Tovan 0 secs");
    EXPECT_EQ(Fake.Desktop.Quits, 1);
    EXPECT_EQ(Home.Read("tovan.ini"), ini);
}

// The same settings with the line "12;13;Bo" give a birthday line, so no countdown starts and the
// caption stays plain.
TEST_F(CloseDownTest, ABirthdayLineKeepsTheProgramOpen) {
    PrepareSecondStart("[general]\r\nclose if no birthdays=1\r\n", TvdText("12;13;Bo\r\n"));
    Start();
    EXPECT_EQ(Form->windowTitle(), "Tovan");
    EXPECT_FALSE(Timer("CloseDownTimer")->isActive());
}

// One way to interrupt the countdown: Act is run on the counting form, and Stops says whether it
// must end the countdown.
struct TStopCase {
    const char* Label;
    std::string Settings;
    std::function<void(TTovanForm&)> Act;
    bool Stops;
    friend void PrintTo(const TStopCase& c, std::ostream* out) { *out << c.Label; }
};

class CloseDownStopTest : public CloseDownTest, public ::testing::WithParamInterface<TStopCase> {};

// For each dialog that Act opens, WhileDialogOpen records whether the countdown timer was still
// active, so any true means a dialog appeared before the countdown stopped. A stopped countdown
// gives back the plain caption; otherwise it stays at 5 secs, because nothing fired.
TEST_P(CloseDownStopTest, StoppedByKeysClicksAndMenus) {
    const TStopCase& c = GetParam();
    StartCounting(c.Settings);
    QList<bool> countingWhileOpen;
    WhileDialogOpen = [&](QDialog&) { countingWhileOpen << Timer("CloseDownTimer")->isActive(); };
    c.Act(*Form);

    EXPECT_FALSE(countingWhileOpen.contains(true)) << "a dialog opened while it counted";
    EXPECT_EQ(Timer("CloseDownTimer")->isActive(), !c.Stops);
    EXPECT_EQ(Form->windowTitle(), c.Stops ? "Tovan" : "Tovan 5 secs");
}

// popup() emits the menu's aboutToShow, so code tied to the menu opening runs; hiding it at once
// leaves no menu open for later steps.
void ShowAndHide(QMenu* menu) {
    menu->popup(QPoint(10, 10));
    menu->hide();
}

// The user chooses a menu item of the window (or its key).
std::function<void(TTovanForm&)> Choose(const char* item) {
    // The action is looked up by object name each time the lambda runs, so the same function works
    // on each test's new form.
    return [item](TTovanForm& f) { f.findChild<QAction*>(QLatin1String(item))->trigger(); };
}

std::function<void(TTovanForm&)> OpenMenu(const char* menu) {
    return [menu](TTovanForm& f) { ShowAndHide(f.findChild<QMenu*>(QLatin1String(menu))); };
}

// MouseMoved and NothingHappens expect the countdown to go on: moving the mouse over the window is
// not enough to stop it.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, CloseDownStopTest,
    ::testing::Values(
        TStopCase{"KeyReleased", "", [](TTovanForm& f) { QTest::keyRelease(&f, Qt::Key_Shift); },
                  true},
        TStopCase{"ClickOnTheWindow", "",
                  [](TTovanForm& f) { QTest::mouseClick(f.centralWidget(), Qt::LeftButton); },
                  true},
        TStopCase{"RightClickMenuOpens", "", OpenMenu("PopupMenu2"), true},
        TStopCase{"TrayMenuOpens", "", OpenMenu("PopupMenu1"), true},
        TStopCase{"FileMenuOpens", "", OpenMenu("File1"), true},
        TStopCase{"OptionsMenuOpens", "", OpenMenu("Options1"), true},
        TStopCase{"HelpMenuOpens", "", OpenMenu("Help1"), true},
        // A dialog opened by its key (F10, F11, F3, F12, F1, F2) or from the tray menu.
        TStopCase{"FontSettings", "", Choose("Color2"), true},
        TStopCase{"ViewSettings", "", Choose("View2"), true},
        TStopCase{"Search", "", Choose("Search2"), true},
        TStopCase{"EditBirthdays", "", Choose("EditBirthdays1"), true},
        TStopCase{"Help", "", Choose("Helptextfile1"), true},
        TStopCase{"About", "", Choose("About1"), true},
        TStopCase{"AboutFromTheTray", "", Choose("About3"), true},
        // Start-up hides the menus of style 1 after the countdown began: a change of the menu.
        TStopCase{"StyleWithoutMenu", "[window position]\r\nstyle=1\r\n", [](TTovanForm&) {}, true},
        TStopCase{"MouseMoved", "",
                  [](TTovanForm& f) { QTest::mouseMove(f.centralWidget(), QPoint(1, 1)); }, false},
        TStopCase{"NothingHappens", "", [](TTovanForm&) {}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// The window is moved to x 300 while it is in the tray; coming back at (140, 80) shows that the
// stored left position is applied, while the current y is kept.
TEST_F(MainWindowTest, GoToTrayAndBackByTheTrayIcon) {
    PrepareSecondStart(IniText("[window position]\r\nleft=140\r\n"));
    Start();
    Form->show();
    QAction* remove = Form->findChild<QAction*>("RemovefromTraybar1");
    ASSERT_TRUE(remove->isEnabled());

    Form->findChild<QAction*>("Gototraybar1")->trigger();
    EXPECT_TRUE(Form->isHidden());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(Fake.Tray.Shown);

    Form->setGeometry(QRect(QPoint(300, 80), Form->size()));
    Fake.Tray.EmitDoubleClicked();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->geometry().topLeft(), QPoint(140, 80)) << "back at the stored left position";
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(Fake.Tray.Shown) << "systemtray is on";
}

// With systemtray=0 the icon appears only while the window is in the tray, and Viewbirthdays1
// brings the window back and removes the icon again.
TEST_F(MainWindowTest, BackFromTheTrayWithoutSystemTrayRemovesTheIcon) {
    PrepareSecondStart(IniText("[traybar settings]\r\nsystemtray=0\r\n"));
    Start();
    EXPECT_FALSE(Fake.Tray.Shown);
    Trigger("Gototraybar1");
    EXPECT_TRUE(Fake.Tray.Shown);
    Trigger("Viewbirthdays1");
    EXPECT_FALSE(Fake.Tray.Shown);
    EXPECT_TRUE(Form->isVisible());
}

// Minimising ends in the tray: the window is hidden rather than minimised, the icon is shown, and
// RemovefromTraybar1 is disabled while the window is away.
TEST_F(MainWindowTest, MinimisingGoesToTheTray) {
    PrepareSecondStart(IniText("[traybar settings]\r\nsystemtray=0\r\n"));
    Start();
    Form->show();
    Form->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();

    EXPECT_TRUE(Form->isHidden());
    EXPECT_FALSE(Form->isMinimized()) << "it comes back as a normal window";
    EXPECT_TRUE(Fake.Tray.Shown);
    EXPECT_FALSE(Form->findChild<QAction*>("RemovefromTraybar1")->isEnabled());
}

// TrayAvailable is set on the fake tray, SystemTray is written to the settings, and SkipsTaskbar
// is what the desktop must be told.
struct TTaskbarCase {
    const char* Label;
    bool TrayAvailable;
    bool SystemTray;
    bool SkipsTaskbar;
    friend void PrintTo(const TTaskbarCase& c, std::ostream* out) { *out << c.Label; }
};

class TaskbarTest : public MainWindowTest, public ::testing::WithParamInterface<TTaskbarCase> {};

// Out of the taskbar only while the icon is really in a tray; the way into the tray only where
// there is one.
TEST_P(TaskbarTest, TheWindowLeavesTheTaskbarOnlyForAShownTrayIcon) {
    const TTaskbarCase& c = GetParam();
    // Set before Start, so the window sees the tray's state while it starts.
    Fake.Tray.IsAvailable = c.TrayAvailable;
    PrepareSecondStart(IniText(
        "[traybar settings]\r\nsystemtray=" + std::to_string(c.SystemTray ? 1 : 0) + "\r\n"));
    Start();
    Form->show();
    EXPECT_EQ(Fake.Desktop.SkipsTaskbar, c.SkipsTaskbar);
    for (const char* item : {"Gototraybar1", "Gototray1"})
        EXPECT_EQ(Form->findChild<QAction*>(item)->isEnabled(), c.TrayAvailable) << item;
}

// Only IconInATray leaves the taskbar, which needs both a tray and systemtray=1; the two
// go-to-tray items follow the tray alone.
INSTANTIATE_TEST_SUITE_P(MainWindow, TaskbarTest,
                         ::testing::Values(TTaskbarCase{"IconInATray", true, true, true},
                                           TTaskbarCase{"TrayWithoutIcon", true, false, false},
                                           TTaskbarCase{"IconWithoutATray", false, true, false},
                                           TTaskbarCase{"NeitherTrayNorIcon", false, false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// Three ways the window picks up a change of the tray: the minute tick, opening the right-click
// menu, and the tray's own change signal.
TEST_F(MainWindowTest, TheTaskbarAndTheWayIntoTheTrayFollowTheTrayAsItComesAndGoes) {
    PrepareSecondStart();
    Start();
    Form->show();
    QAction* goToTraybar = Form->findChild<QAction*>("Gototraybar1");
    QAction* goToTray = Form->findChild<QAction*>("Gototray1");
    ASSERT_EQ(Fake.Desktop.SkipsTaskbar, true);

    // The panel ends: a minute later the window is in the taskbar and Ctrl+T does nothing.
    Fake.Tray.IsAvailable = false;
    // No signal tells of this change, so the minute tick itself must read the tray's availability
    // again.
    Fire("UpdateMinuutTimer");
    EXPECT_EQ(Fake.Desktop.SkipsTaskbar, false);
    EXPECT_FALSE(goToTraybar->isEnabled());
    EXPECT_FALSE(goToTray->isEnabled());
    // With both items disabled, Ctrl+T must leave the window where it is.
    QTest::keyClick(Form.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(Form->isVisible());

    // It starts again: the right-click menu offers the tray at once.
    Fake.Tray.IsAvailable = true;
    ShowAndHide(Form->findChild<QMenu*>("PopupMenu2"));
    EXPECT_TRUE(goToTray->isEnabled());
    EXPECT_TRUE(goToTraybar->isEnabled());
    EXPECT_EQ(Fake.Desktop.SkipsTaskbar, true);

    // A tray that says it comes or goes is followed at once.
    Fake.Tray.IsAvailable = false;
    Fake.Tray.EmitAvailableChanged();
    EXPECT_EQ(Fake.Desktop.SkipsTaskbar, false);
    EXPECT_FALSE(goToTray->isEnabled());
    Fake.Tray.IsAvailable = true;
    Fake.Tray.EmitAvailableChanged();
    EXPECT_EQ(Fake.Desktop.SkipsTaskbar, true);
    EXPECT_TRUE(goToTray->isEnabled());

    // The panel ends unnoticed, and the window is minimised: the taskbar must list it.
    Fake.Desktop.SkipsTaskbar.reset();
    Fake.Tray.IsAvailable = false;
    Form->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    // Without a tray the window is minimised normally instead of being hidden into the tray.
    EXPECT_TRUE(Form->isMinimized());
    EXPECT_FALSE(Form->isHidden());
    EXPECT_EQ(Fake.Desktop.SkipsTaskbar, false);

    // Without the icon the taskbar lists the window, also with a tray.
    Fake.Tray.IsAvailable = true;
    Form->setWindowState(Qt::WindowNoState);
    ShowAndHide(Form->findChild<QMenu*>("PopupMenu2"));
    // Restoring the window and opening the menu read the tray again, so the window leaves the
    // taskbar before the icon is removed.
    ASSERT_EQ(Fake.Desktop.SkipsTaskbar, true);
    Form->findChild<QAction*>("RemovefromTraybar1")->trigger();
    EXPECT_EQ(Fake.Desktop.SkipsTaskbar, false);
}

// Every way back to the window also brings back one that was minimised, in front and with the
// focus: the tray came after the window was minimised, or there is none.
TEST_F(MainWindowTest, TheWaysBackRestoreAMinimisedWindowRaiseItAndFocusIt) {
    // Each way pairs a label with an action on the fake platform or the form; SCOPED_TRACE below
    // adds the label to any failure in that round.
    const std::pair<const char*, std::function<void(TFakePlatform&, TTovanForm&)>> ways[] = {
        {"notification clicked",
         [](TFakePlatform& fake, TTovanForm&) { fake.Notifier.EmitActivated(); }},
        {"tray menu's View birthdays",
         [](TFakePlatform&, TTovanForm& form) {
             form.findChild<QAction*>("Viewbirthdays1")->trigger();
         }},
        {"double click on the tray icon",
         [](TFakePlatform& fake, TTovanForm&) { fake.Tray.EmitDoubleClicked(); }},
    };
    PrepareSecondStart();
    Start();
    Form->show();
    // A second window takes the activation, so the final activeWindow check shows that the way
    // back raised and focused the form.
    QWidget other;
    other.show();
    for (const auto& [label, way] : ways) {
        SCOPED_TRACE(label);
        // The tray is gone while minimising, so the form is minimised rather than hidden; it
        // returns before the way runs, as the tray coming later.
        Fake.Tray.IsAvailable = false;
        Form->setWindowState(Qt::WindowMinimized);
        other.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Form->isMinimized());
        ASSERT_EQ(QApplication::activeWindow(), &other);
        Fake.Tray.IsAvailable = true;

        way(Fake, *Form);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Form->isMinimized());
        EXPECT_TRUE(Form->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), Form.get());
    }
}

// Seconds is written as the delay before going to the tray; StartsHidden and Interval are the
// expected start state and timer interval in ms.
struct THiddenStartCase {
    const char* Label;
    int Seconds;
    bool TrayAvailable;
    bool StartsHidden;
    int Interval;
    friend void PrintTo(const THiddenStartCase& c, std::ostream* out) { *out << c.Label; }
};

class HiddenStartTest : public MainWindowTest,
                        public ::testing::WithParamInterface<THiddenStartCase> {};

// The cases map seconds=0 to an interval of 1 ms and seconds=5 to 5000 ms. Only a tray with no
// delay starts hidden; after the fire the timer stops, and without a tray the window stays.
// Viewbirthdays1 then brings it back at x 100.
TEST_P(HiddenStartTest, HideBirthdaysSendsTheWindowToTheTray) {
    const THiddenStartCase& c = GetParam();
    Fake.Tray.IsAvailable = c.TrayAvailable;
    PrepareSecondStart(
        IniText("[traybar settings]\r\nhide birthdays=1\r\nsystemtray=0\r\nseconds=" +
                std::to_string(c.Seconds) + "\r\n"));
    Start();
    EXPECT_EQ(Form->StartsHidden(), c.StartsHidden);
    EXPECT_TRUE(Timer("PutToTrayTimer")->isActive());
    EXPECT_EQ(Timer("PutToTrayTimer")->interval(), c.Interval);
    if (!c.StartsHidden)
        Form->show();

    Fire("PutToTrayTimer");
    EXPECT_FALSE(Timer("PutToTrayTimer")->isActive());
    EXPECT_EQ(Fake.Tray.Shown, c.TrayAvailable);
    EXPECT_EQ(Form->isVisible(), !c.TrayAvailable) << "without a tray the window stays";

    Trigger("Viewbirthdays1");
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->geometry().x(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, HiddenStartTest,
    ::testing::Values(THiddenStartCase{"AtOnce", 0, true, true, 1},
                      THiddenStartCase{"AfterFiveSeconds", 5, true, false, 5000},
                      THiddenStartCase{"AtOnceWithoutATray", 0, false, false, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// Removing the icon deletes it at once, but systemtray=0 reaches tovan.ini only when CloseTovan1
// ends the program.
TEST_F(MainWindowTest, RemoveFromTraybarIsWrittenAtClose) {
    PrepareSecondStart();
    Start();
    Form->show();
    ASSERT_TRUE(Fake.Tray.Shown);
    Form->findChild<QAction*>("RemovefromTraybar1")->trigger();
    EXPECT_FALSE(Fake.Tray.Shown);
    EXPECT_EQ(Fake.Tray.Calls.last(), "delete");

    Form->findChild<QAction*>("CloseTovan1")->trigger();
    EXPECT_EQ(Fake.Desktop.Quits, 1);
    EXPECT_NE(Home.Read("tovan.ini").find("systemtray=0\r\n"), std::string::npos);
}

// The first tray call adds the icon with the program icon's picture, not a flag frame, and the
// tray menu holds seven actions.
TEST_F(MainWindowTest, TrayIconStartsWithTheProgramIconAndItsToolTip) {
    PrepareSecondStart(IniText("[visible]\r\nbirthdays=0\r\n"));
    Start();
    ASSERT_TRUE(Fake.Tray.Shown);
    EXPECT_EQ(Fake.Tray.Calls.first(), "add Tovan for Win 95/NT");
    EXPECT_EQ(Picture(Fake.Tray.LastIcon), Picture(IconResource("MAINICON")));
    EXPECT_EQ(Form->findChild<QMenu*>("PopupMenu1")->actions().size(), 7);
}

// A hidden start places the window at x -5000; after going to the tray and closing, tovan.ini must
// hold left=400 and not that position.
TEST_F(MainWindowTest, ClosingAfterAHiddenStartNeverStoresTheOffScreenPosition) {
    PrepareSecondStart(IniText("[traybar settings]\r\nhide birthdays=1\r\nseconds=0\r\n"));
    Start();
    ASSERT_EQ(Form->geometry().x(), -5000);
    Fire("PutToTrayTimer");
    Form->findChild<QAction*>("CloseTovan1")->trigger();

    EXPECT_NE(Home.Read("tovan.ini").find("left=400\r\n"), std::string::npos);
}

// With ownEnd the countdown's end must leave the event loop with code 0; the 5 s single shot exits
// with 2, so a result of 2 means the countdown never ended the loop. A visible window and an
// unchanged tovan.ini show the window was not closed.
TEST_F(CloseDownTest, TheRealEndLeavesTheEventLoopWithoutClosingTheWindow) {
    StartCounting({}, /*ownEnd=*/true);
    Form->show();
    const std::string ini = Home.Read("tovan.ini");
    // Queued with zero delay, so the five fires run inside the exec() started below.
    QTimer::singleShot(0, Form.get(), [this] {
        for (int i = 0; i < 5; ++i)
            Fire("CloseDownTimer");
    });
    // Only a safety net: the loop ends at once when the countdown ends it.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(2); });

    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(Home.Read("tovan.ini"), ini) << "FormClose did not run";
    EXPECT_TRUE(Form->isVisible());
}
