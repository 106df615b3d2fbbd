// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's keys: the commands on release (toggle view, rebuild, Easter egg, the
// line-colouring word) and the menu shortcuts, which act on press.
#include <QAction>
#include <QMenuBar>

#include "MainWindowFixture.h"

namespace {

// Modifiers of the Easter egg keys F11 and F9, also used to show that Ctrl+Shift+Tab does not
// toggle.
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

} // namespace

// The default style is 3, the one with the menu bar; each Ctrl+Tab steps to the next, 3 to 1 to 2
// and back to 3.
TEST_F(MainWindowTest, CtrlTabThreeTimesReturnsToTheStyleAndSavesEachTime) {
    PrepareSecondStart();
    Start();
    ASSERT_EQ(Form->CurrentSettings().WindowStyle, 3);

    for (const int style : {1, 2, 3}) {
        // Emptying the file first proves that this very key click wrote the style line.
        Home.Write("tovan.ini", "");
        QTest::keyClick(Form.get(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(Form->CurrentSettings().WindowStyle, style);
        EXPECT_NE(Home.Read("tovan.ini").find("style=" + std::to_string(style) + "\r\n"),
                  std::string::npos)
            << "written at once";
        // The menu bar is visible only in style 3.
        EXPECT_EQ(Form->menuBar()->isVisibleTo(Form.get()), style == 3);
    }
}

TEST_F(MainWindowTest, TabWithOtherModifiersDoesNotToggle) {
    PrepareSecondStart();
    Start();
    const std::string ini = Home.Read("tovan.ini");
    // With Shift held, Qt delivers Tab as Key_Backtab, so that is what a real Ctrl+Shift+Tab
    // sends.
    QTest::keyClick(Form.get(), Qt::Key_Backtab, kCtrlShift);
    QTest::keyClick(Form.get(), Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(Form.get(), Qt::Key_Tab);

    EXPECT_EQ(Form->CurrentSettings().WindowStyle, 3);
    // An unchanged settings file shows that none of the three clicks saved anything.
    EXPECT_EQ(Home.Read("tovan.ini"), ini);
}

TEST_F(MainWindowTest, DoubleClickOutsideTheLinesToggles) {
    PrepareSecondStart();
    Start();
    QTest::mouseDClick(Line("Datum"), Qt::LeftButton);
    EXPECT_EQ(Form->CurrentSettings().WindowStyle, 3) << "a double click on a line does nothing";
    // The central widget is the window outside the lines; here the style steps from 3 to 1.
    QTest::mouseDClick(Form->centralWidget(), Qt::LeftButton);
    EXPECT_EQ(Form->CurrentSettings().WindowStyle, 1);
}

struct TWordCase {
    const char* Label;
    const char* Before; // keys typed before the word
    // Whether typing the word turns the colouring on.
    bool Colours;
    friend void PrintTo(const TWordCase& c, std::ostream* out) { *out << c.Label; }
};

class ColouringWordTest : public MainWindowTest, public ::testing::WithParamInterface<TWordCase> {};

TEST_P(ColouringWordTest, TheWordRightAfterEscapeFlipsTheColouring) {
    const TWordCase& c = GetParam();
    PrepareSecondStart();
    Start();
    // QTest::keyClicks sends the character 0x1b as the Escape key.
    QTest::keyClicks(Form.get(), c.Before);
    QTest::keyClicks(Form.get(), "quendlix");

    EXPECT_EQ(Form->GetColourLines(), c.Colours);
    // Colouring shows as lines that fill their own background.
    EXPECT_EQ(Line("Datum")->autoFillBackground(), c.Colours);
    if (c.Colours) {
        // The key buffer is emptied once the word is recognised, so typing it again after Escape
        // switches the colouring off.
        EXPECT_EQ(Form->GetKeyBuffer(), "");
        QTest::keyClick(Form.get(), Qt::Key_Escape);
        QTest::keyClicks(Form.get(), "quendlix");
        EXPECT_FALSE(Form->GetColourLines()) << "typed again, it switches back";
        EXPECT_FALSE(Line("Datum")->autoFillBackground());
    }
}

// Each case's Label names its test, and PrintTo shows it in failures.
INSTANTIATE_TEST_SUITE_P(MainWindow, ColouringWordTest,
                         ::testing::Values(TWordCase{"FirstKeysOfTheRun", "", true},
                                           TWordCase{"AfterEscape", "abc\x1b", true},
                                           TWordCase{"AfterAnotherKey", "a", false},
                                           TWordCase{"EscapeThenAnotherKey",
                                                     "\x1b"
                                                     "a",
                                                     false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Label); });

TEST_F(MainWindowTest, ShiftReleasedInsideTheWordBreaksIt) {
    PrepareSecondStart();
    Start();
    QTest::keyClicks(Form.get(), "quend");
    // A Shift press and release between the letters is enough to break the word.
    QTest::keyClick(Form.get(), Qt::Key_Shift);
    QTest::keyClicks(Form.get(), "lix");
    EXPECT_FALSE(Form->GetColourLines());
}

TEST_F(MainWindowTest, EasterEggLeavesOnlyTheDateLineUntilCtrlShiftF9) {
    PrepareSecondStart(IniText(), TvdText("12;12;Anna\r\n"));
    Start();
    const QStringList normal = LineNames();

    // Ctrl+Shift+F11 leaves only the date line with the egg's text; Ctrl+Shift+F9 restores the
    // previous lines.
    QTest::keyClick(Form.get(), Qt::Key_F11, kCtrlShift);
    EXPECT_EQ(LineNames(), QStringList{"Datum"});
    EXPECT_EQ(LineText("Datum"), "Yay, you found the Easteregg!\n(press CTRL+SHIFT+F9 to resume)");
    // The birthday count stays at Anna's one entry.
    EXPECT_EQ(Form->GetBirthdayCount(), 1) << "not changed";
    // The central widget shrinks to the single date line.
    EXPECT_EQ(Form->centralWidget()->height(), Line("Datum")->height());

    QTest::keyClick(Form.get(), Qt::Key_F9, kCtrlShift);
    EXPECT_EQ(LineNames(), normal);
    EXPECT_EQ(LineText("Datum"), "Today is Saturday, December 12, 2026");
}

TEST_F(MainWindowTest, EasterEggWithoutADateLineChangesNothing) {
    // The date line is switched off, so the egg has no line to take over.
    PrepareSecondStart(IniText("[visible]\r\ndate=0\r\n"), TvdText("12;12;Anna\r\n"));
    Start();
    const QStringList normal = LineNames();
    ASSERT_FALSE(normal.isEmpty());

    QTest::keyClick(Form.get(), Qt::Key_F11, kCtrlShift);
    EXPECT_EQ(LineNames(), normal);
}

TEST_F(MainWindowTest, EasterEggInColouringModeHidesTheLinesAtTheNextBuild) {
    PrepareSecondStart(IniText("[window position]\r\nstyle=1\r\n"));
    // An empty file named like the colouring word sits in the data folder before the start; the
    // test's name places this run in colouring mode.
    Home.Write("quendlix", "");
    Start();
    Form->show();
    // Delivers the events posted by show(), so the lines and the size recorded next are the ones
    // on screen.
    QApplication::sendPostedEvents();
    const QStringList normal = LineNames();
    const QSize size = Form->size();

    QTest::keyClick(Form.get(), Qt::Key_F11, kCtrlShift);
    // In this mode F11 alone changes nothing; the F9 rebuild then removes every line.
    EXPECT_EQ(LineNames(), normal) << "nothing changes until the next build";
    QTest::keyClick(Form.get(), Qt::Key_F9, kCtrlShift);
    QApplication::sendPostedEvents();
    EXPECT_TRUE(LineNames().isEmpty());
    EXPECT_TRUE(Form->GetDisplayHidden());
    // The window is neither fitted to the empty column nor taken off the screen, so the keys
    // that bring the lines back still reach it.
    EXPECT_TRUE(OnScreen());
    EXPECT_EQ(Form->size(), size);

    // The same two keys bring the lines back.
    QTest::keyClick(Form.get(), Qt::Key_F11, kCtrlShift);
    QTest::keyClick(Form.get(), Qt::Key_F9, kCtrlShift);
    EXPECT_EQ(LineNames(), normal);
}

struct TShortcutCase {
    const char* Label;
    int Style;
    // The key pressed; Dialogs are the class names expected by the time the key is pressed, and
    // Hidden tells whether the window is hidden by then.
    QKeyCombination Key;
    QStringList Dialogs;
    bool Hidden;
    friend void PrintTo(const TShortcutCase& c, std::ostream* out) { *out << c.Label; }
};

class ShortcutTest : public MainWindowTest, public ::testing::WithParamInterface<TShortcutCase> {};

TEST_P(ShortcutTest, MenuShortcutsActOnPressAlsoWithTheMenusHidden) {
    const TShortcutCase& c = GetParam();
    PrepareSecondStart(IniText("[window position]\r\nstyle=" + std::to_string(c.Style) + "\r\n"));
    Start();
    Form->show();
    // The window must be active for its shortcuts to reach it, so the test waits until it is.
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));

    // Only the press is sent before the checks, to show that the command acts on press; the
    // release follows afterwards.
    QTest::keyPress(Form.get(), c.Key.key(), c.Key.keyboardModifiers());
    EXPECT_EQ(Fake.Desktop.Dialogs, c.Dialogs);
    EXPECT_EQ(Form->isHidden(), c.Hidden);
    QTest::keyRelease(Form.get(), c.Key.key(), c.Key.keyboardModifiers());
}

// Styles 1 and 2 show no menu bar, yet F2, F11 and Ctrl+T act as in style 3.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ShortcutTest,
    ::testing::Values(
        TShortcutCase{"AboutF2", 3, QKeyCombination(Qt::Key_F2), {"TAboutBox"}, false},
        TShortcutCase{"HelpF1", 3, QKeyCombination(Qt::Key_F1), {"THelpForm"}, false},
        TShortcutCase{"AboutF2WithoutMenu", 1, QKeyCombination(Qt::Key_F2), {"TAboutBox"}, false},
        TShortcutCase{"ViewF11", 3, QKeyCombination(Qt::Key_F11), {"TDays"}, false},
        TShortcutCase{"ViewF11WithoutMenu", 2, QKeyCombination(Qt::Key_F11), {"TDays"}, false},
        TShortcutCase{"TrayCtrlT", 2, QKeyCombination(Qt::ControlModifier, Qt::Key_T), {}, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// Each item is listed as its name, caption and shortcut text; a separator is listed as a dash.
TEST_F(MainWindowTest, MainMenuCaptionsAndShortcuts) {
    PrepareSecondStart();
    Start();
    QStringList items;
    for (const char* menu : {"File1", "Options1", "Help1"}) {
        const QMenu* m = Form->findChild<QMenu*>(menu);
        ASSERT_NE(m, nullptr) << menu;
        items << m->title();
        for (const QAction* item : m->actions())
            items << (item->isSeparator() ? QStringLiteral("-")
                                          : item->objectName() + " " + item->text() + " " +
                                                item->shortcut().toString());
    }
    // Toggle view carries CTL+TAB in its caption and has no shortcut of its own, so its entry ends
    // in a space, as does Exit1.
    EXPECT_EQ(
        items,
        (QStringList{"&File", "Toggleview1 Toggle view CTL+TAB ", "-", "Exit1 E&xit ", "&Options",
                     "Color2 &Font settings F10", "View2 &View settings F11", "Search2 Search F3",
                     "EditBirthdays1 &Edit Birthdays F12", "Gototraybar1 Go to &traybar Ctrl+T",
                     "&Help", "Helptextfile1 Tovan Help F1", "-", "About1 &About F2"}));
}

TEST_F(MainWindowTest, AboutFromEveryMenuShowsTheAboutBox) {
    PrepareSecondStart();
    Start();
    // About2 and About3 are not in the main menus listed above; each still opens the same about
    // box.
    for (const char* item : {"About1", "About2", "About3", "Helptextfile1"})
        Form->findChild<QAction*>(item)->trigger();
    EXPECT_EQ(Fake.Desktop.Dialogs,
              (QStringList{"TAboutBox", "TAboutBox", "TAboutBox", "THelpForm"}));
}
