// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's column of lines: which lines, where, in which font and colour, the window
// style, the right-click menu per line and its commands.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "MainWindowFixture.h"
#include "platform/ColorConvert.h"

namespace {

// The optional is dereferenced without a check, so this only serves explicit RGB values, which
// always map to a colour.
QColor Rgb(TColor value) {
    return *ToQColor(value, QPalette());
}

QColor TextColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

QColor Background(const QWidget* widget) {
    return widget->palette().color(QPalette::Window);
}

// Yesterday, today and tomorrow of the fake clock's 12 December 2026.
const std::string kThreeBirthdays = "12;11;Was;1990\r\n12;12;Anna;1980\r\n12;13;Will\r\n";

} // namespace

// Each line is 13 pixels plus 2, so with six lines the tops are 0, 15, 30, 45, 60 and 75.
TEST_F(MainWindowTest, LinesStandOneFontHeightPlusTwoApart) {
    PrepareSecondStart(IniText(), TvdText("12;12;Anna;1980\r\n12;13;Bo\r\n"));
    Start();

    ASSERT_EQ(Form->logicalDpiY(), 96);
    EXPECT_EQ(LineNames(), (QStringList{"Datum", "Maan", "Aftellen1", "Aftellen2", "TovanLijst1",
                                        "TovanLijst2"}));
    const std::pair<const char*, int> tops[] = {{"Datum", 0},        {"Maan", 15},
                                                {"Aftellen1", 30},   {"Aftellen2", 45},
                                                {"TovanLijst1", 60}, {"TovanLijst2", 75}};
    for (const auto& [name, top] : tops) {
        SCOPED_TRACE(name);
        ASSERT_NE(Line(name), nullptr);
        EXPECT_EQ(Line(name)->pos(), QPoint(0, top));
        EXPECT_EQ(Line(name)->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(LineText("Datum"), "Today is Saturday, December 12, 2026");
    EXPECT_EQ(LineText("Aftellen2"), "13 days before Christmas");
    EXPECT_EQ(LineText("TovanLijst1"), "12 December Anna 46 years");
    EXPECT_EQ(LineText("TovanLijst2"), "13 December Bo  ");

    // The window fits its lines: as wide as the widest, down to the last one's bottom.
    const QWidget* lines = Form->centralWidget();
    // QRect::right() is left + width - 1, so the + 1 turns it into an edge. For example, a label
    // at x 0 and 120 wide gives 120.
    int widest = 0;
    for (const QLabel* label : Form->findChildren<QLabel*>())
        widest = std::max(widest, label->geometry().right() + 1);
    EXPECT_EQ(lines->size(), QSize(widest, Line("TovanLijst2")->geometry().bottom() + 1));
}

// Only the date size changes, to 27 pixels. Maan starts at 27 + 2 = 29. Counter 1 is off, so
// Aftellen2 follows Maan at 29 + 15 = 44.
TEST_F(MainWindowTest, LargerFontsMoveTheLinesApart) {
    // 20 points at 96 dots per inch is 27 pixels: the next line starts 29 lower.
    PrepareSecondStart(IniText("[sizes]\r\ndate size=20\r\n[visible]\r\ncounter1=0\r\n"));
    Start();

    EXPECT_EQ(Line("Maan")->y(), 29);
    EXPECT_EQ(Line("Aftellen2")->y(), 44);
    EXPECT_EQ(Line("Datum")->font().pixelSize(), 27);
}

TEST_F(MainWindowTest, FontsAndColoursFollowTheKindOfLineAndWhen) {
    // 65280 is 0x00FF00. The low byte is red, so this reads as pure green, QColor(0, 255, 0).
    PrepareSecondStart(
        IniText("[styles]\r\nis bold=1\r\nwas italic=1\r\n[colors]\r\nbackground=65280\r\n"),
        TvdText(kThreeBirthdays));
    Start();

    struct TExpected {
        const char* Name;
        TColor Colour;
        bool Bold;
        bool Italic;
    };
    // "is bold" applies only to today's line and "was italic" only to yesterday's; tomorrow gets
    // neither.
    const TExpected expected[] = {
        {"Datum", 0x800000, false, false},       // navy
        {"Maan", 0x800000, false, false},        // navy
        {"Aftellen1", 0x808000, false, false},   // teal
        {"TovanLijst1", 0x808080, false, true},  // yesterday: grey
        {"TovanLijst2", 0x0000FF, true, false},  // today: red
        {"TovanLijst3", 0x800080, false, false}, // tomorrow: purple
    };
    for (const TExpected& e : expected) {
        SCOPED_TRACE(e.Name);
        const QLabel* line = Line(e.Name);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->font().family(), "Courier New");
        EXPECT_EQ(line->font().pixelSize(), 13);
        EXPECT_EQ(line->font().bold(), e.Bold);
        EXPECT_EQ(line->font().italic(), e.Italic);
        EXPECT_EQ(TextColour(line), Rgb(e.Colour));
        // Outside colouring mode, only the central widget paints a background; the lines let it
        // through.
        EXPECT_FALSE(line->autoFillBackground()) << "no line background outside colouring mode";
    }
    EXPECT_EQ(Background(Form->centralWidget()), QColor(0, 255, 0));
    EXPECT_TRUE(Form->centralWidget()->autoFillBackground());
}

TEST_F(MainWindowTest, DefaultBackgroundIsTheButtonFaceOfThePalette) {
    // The application palette is shared by every test. It is restored after the window is
    // destroyed, and the colour is read before that.
    const QPalette saved = QApplication::palette();
    QPalette distinct = saved;
    distinct.setColor(QPalette::Button, QColor(1, 2, 3));
    QApplication::setPalette(distinct);
    PrepareSecondStart();
    Start();
    const QColor background = Background(Form->centralWidget());
    Form.reset();
    QApplication::setPalette(saved);

    EXPECT_EQ(background, QColor(1, 2, 3));
}

TEST_F(MainWindowTest, ColouringModeGivesEachKindOfLineItsBackground) {
    PrepareSecondStart(IniText(), TvdText(kThreeBirthdays));
    // An empty file with this name in the home folder is enough to turn on colouring mode.
    Home.Write("quendlix", "");
    Start();

    const std::pair<const char*, QColor> backgrounds[] = {
        {"Datum", QColor(0, 128, 0)},       {"Maan", QColor(0, 0, 255)},
        {"Aftellen1", QColor(128, 0, 128)}, {"Aftellen2", QColor(128, 0, 128)},
        {"TovanLijst1", QColor(255, 0, 0)}, {"TovanLijst3", QColor(255, 0, 0)}};
    for (const auto& [name, colour] : backgrounds) {
        SCOPED_TRACE(name);
        ASSERT_NE(Line(name), nullptr);
        EXPECT_TRUE(Line(name)->autoFillBackground());
        EXPECT_EQ(Background(Line(name)), colour);
    }
}

struct TToolTipCase {
    const char* Label;
    std::string Settings;
    int Birthdays; // on today
    QString ToolTip;
    // PrintTo makes gtest print the case's label instead of dumping its bytes.
    friend void PrintTo(const TToolTipCase& c, std::ostream* out) { *out << c.Label; }
};

class ToolTipTest : public MainWindowTest, public ::testing::WithParamInterface<TToolTipCase> {};

TEST_P(ToolTipTest, CountsTheBirthdayLines) {
    const TToolTipCase& c = GetParam();
    std::string entries;
    // Month 12, day 12 and no year puts each person on the fake clock's today.
    for (int i = 0; i < c.Birthdays; ++i)
        entries += "12;12;Person " + std::to_string(i) + "\r\n";
    PrepareSecondStart(IniText(c.Settings), TvdText(entries));
    Start();

    // Going to the tray is what sets the tool tip, which the fake tray records.
    Form->findChild<QAction*>("Gototraybar1")->trigger();
    EXPECT_EQ(Fake.Tray.LastToolTip, c.ToolTip);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ToolTipTest,
    ::testing::Values(TToolTipCase{"None", "", 0, "no birthdays are near"},
                      TToolTipCase{"One", "", 1, "1 birthday is near"},
                      TToolTipCase{"Twelve", "", 12, "12 birthdays are near"},
                      // Without birthday lines the tool tip keeps the one it had.
                      TToolTipCase{"BirthdaysOff",
                                   "[traybar settings]\r\nsystemtray=0\r\n[visible]\r\nbirthdays=0"
                                   "\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n",
                                   3, "Tovan for Win 95/NT"}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

TEST_F(MainWindowTest, AtMostFiftyBirthdayLines) {
    std::string entries;
    for (int i = 0; i < 60; ++i)
        entries += "12;12;P" + std::to_string(i) + "\r\n";
    PrepareSecondStart(IniText(), TvdText(entries));
    Start();

    // Sixty entries all fall today, but only 50 lines are made.
    EXPECT_EQ(Form->GetBirthdayCount(), 50);
    EXPECT_NE(Line("TovanLijst50"), nullptr);
    EXPECT_EQ(Line("TovanLijst51"), nullptr);
    EXPECT_EQ(LineText("TovanLijst50"), "12 December P49");
}

struct TStyleCase {
    int Style;
    bool Frameless;
    bool Menu;
    friend void PrintTo(const TStyleCase& c, std::ostream* out) { *out << "style " << c.Style; }
};

class WindowStyleTest : public MainWindowTest, public ::testing::WithParamInterface<TStyleCase> {};

// Style 1 is frameless with no menu, style 2 is framed with no menu, and style 3 is framed with a
// menu bar.
TEST_P(WindowStyleTest, BorderAndMenuBarFromTheStyle) {
    const TStyleCase& c = GetParam();
    PrepareSecondStart(IniText("[window position]\r\nstyle=" + std::to_string(c.Style) + "\r\n"));
    Start();

    const Qt::WindowFlags flags = Form->windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.Frameless);
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    if (!c.Frameless) {
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    }
    // The window is never shown, so isVisibleTo checks the menu bar's own visibility against the
    // window instead of the screen.
    EXPECT_EQ(Form->menuBar()->isVisibleTo(Form.get()), c.Menu);
    for (const char* menu : {"File1", "Options1", "Help1"})
        EXPECT_EQ(Form->findChild<QMenu*>(menu)->menuAction()->isVisible(), c.Menu) << menu;
    EXPECT_EQ(Form->CurrentSettings().ShowMenu, c.Menu);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, WindowStyleTest,
                         ::testing::Values(TStyleCase{1, true, false}, TStyleCase{2, false, false},
                                           TStyleCase{3, false, true}),
                         [](const auto& testInfo) {
                             return "Style" + std::to_string(testInfo.param.Style);
                         });

struct TLineMenuCase {
    const char* Line; // "Lines": the window outside the lines
    std::string Settings;
    QStringList Visible; // per-line items shown, with their captions
    friend void PrintTo(const TLineMenuCase& c, std::ostream* out) { *out << c.Line; }
};

class LineMenuTest : public MainWindowTest, public ::testing::WithParamInterface<TLineMenuCase> {};

TEST_P(LineMenuTest, APressPreparesThePerLineItems) {
    const TLineMenuCase& c = GetParam();
    PrepareSecondStart(IniText(c.Settings), TvdText("12;11;Zed\r\n12;12;Anna;1980\r\n"));
    Start();
    // A press elsewhere first: each press sets all six items anew.
    ASSERT_NO_FATAL_FAILURE(
        RightPress(std::string(c.Line) == "TovanLijst2" ? "Datum" : "TovanLijst2"));
    ASSERT_NO_FATAL_FAILURE(RightPress(c.Line));

    QStringList visible;
    const QMenu* menu = Form->findChild<QMenu*>("PopupMenu2");
    const QList<QAction*> items = menu->actions();
    // The first six actions of PopupMenu2 are the per-line items; the fixed items start at index
    // 6.
    for (int i = 0; i < 6; ++i)
        if (items[i]->isVisible())
            visible << (items[i]->isSeparator() ? QStringLiteral("-") : items[i]->text());
    EXPECT_EQ(visible, c.Visible);
    // The fixed items follow, always shown (without an address book, as here).
    QStringList fixed;
    for (int i = 6; i < items.size(); ++i)
        if (items[i]->isVisible())
            fixed << (items[i]->isSeparator() ? QStringLiteral("-") : items[i]->text());
    EXPECT_EQ(fixed, (QStringList{"About", "-", "Font settings (F10)", "View settings (F11)",
                                  "Search (F3)", "Edit birthdays (F12)", "-",
                                  "Toggle view (Ctrl+Tab)", "Go to tray (Ctrl+T)", "-", "Quit"}));
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, LineMenuTest,
    ::testing::Values(
        TLineMenuCase{"Datum", "", {"Use short date notation", "-"}},
        TLineMenuCase{"Datum", "[visible]\r\ndate short=1\r\n", {"Use long date notation", "-"}},
        TLineMenuCase{"Maan", "", {"Use short moon notation", "-"}},
        TLineMenuCase{"Maan", "[visible]\r\nmoon short=1\r\n", {"Use long moon notation", "-"}},
        TLineMenuCase{"Aftellen2", "", {"Edit `Christmas`", "Disable `Christmas`", "-"}},
        TLineMenuCase{"TovanLijst2", "", {"Change Anna", "Delete Anna", "-"}},
        TLineMenuCase{"Lines", "", {}}),
    [](const auto& testInfo) {
        // Cases that share a line name are told apart by the "Short" suffix given to any case with
        // settings.
        return std::string(testInfo.param.Line) + (testInfo.param.Settings.empty() ? "" : "Short");
    });

TEST_F(MainWindowTest, RightClickOpensTheMenuAtTheMouse) {
    PrepareSecondStart();
    Start();
    Form->show();
    QMenu* menu = Form->findChild<QMenu*>("PopupMenu2");
    // The press is 3 pixels above the window's bottom, and its global position is what the menu
    // should open at.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, Form->height() - 3),
                            Form->mapToGlobal(QPoint(3, Form->height() - 3)));
    QApplication::sendEvent(Line("Datum"), &event);

    EXPECT_TRUE(menu->isVisible());
    // Hiding the menu keeps a popup from staying open into the next test.
    menu->hide();
}

TEST_F(MainWindowTest, NotationCommandFlipsTheLineWithoutWritingTheSettings) {
    PrepareSecondStart();
    Start();
    const std::string ini = Home.Read("tovan.ini");
    ASSERT_NO_FATAL_FAILURE(RightPress("Datum"));
    // The command acts on the line last pressed, so the date then the moon each flip their own
    // setting.
    Form->findChild<QAction*>("SelectShortLongNotation")->trigger();

    EXPECT_TRUE(Form->CurrentSettings().DateShort);
    EXPECT_NE(LineText("Datum"), "Today is Saturday, December 12, 2026");
    EXPECT_EQ(Home.Read("tovan.ini"), ini);

    ASSERT_NO_FATAL_FAILURE(RightPress("Maan"));
    const QString longMoon = LineText("Maan");
    Form->findChild<QAction*>("SelectShortLongNotation")->trigger();
    EXPECT_TRUE(Form->CurrentSettings().MoonShort);
    EXPECT_NE(LineText("Maan"), longMoon);
}

TEST_F(MainWindowTest, DeleteAsksAndOnlyYesDeletesSavesAndRebuilds) {
    const std::string tvd = TvdText("12;11;Zed\r\n12;12;Anna;1980\r\n");
    PrepareSecondStart(IniText(), tvd);
    Start();

    // No is queued before the trigger, so the single question is answered No and nothing changes.
    Fake.Prompts.Answers << TAnswer::No;
    ASSERT_NO_FATAL_FAILURE(RightPress("TovanLijst2"));
    Form->findChild<QAction*>("MenuDelete")->trigger();
    ASSERT_EQ(Fake.Prompts.Asked.size(), 1);
    EXPECT_EQ(Fake.Prompts.Asked[0].Text, "Are you sure you want to permanently delete Anna?");
    EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Warning);
    EXPECT_EQ(Fake.Prompts.Asked[0].Buttons, TPromptButtons::YesNo);
    EXPECT_EQ(Home.Read("tovan.tvd"), tvd);
    EXPECT_EQ(LineText("TovanLijst2"), "12 December Anna 46 years");

    Fake.Prompts.Answers << TAnswer::Yes;
    ASSERT_NO_FATAL_FAILURE(RightPress("TovanLijst2"));
    Form->findChild<QAction*>("MenuDelete")->trigger();
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("12;11;Zed\r\n"));
    // Only Zed remains, so TovanLijst2 is gone and the database holds one entry.
    EXPECT_EQ(Line("TovanLijst2"), nullptr);
    EXPECT_EQ(Form->CurrentDatabase().Count(), 1);
}

TEST_F(MainWindowTest, DisablingACountdownRemovesItsLineWithoutWritingTheSettings) {
    PrepareSecondStart();
    Start();
    const std::string ini = Home.Read("tovan.ini");
    ASSERT_NO_FATAL_FAILURE(RightPress("Aftellen1"));
    Form->findChild<QAction*>("MenuAftellenDisable")->trigger();

    EXPECT_EQ(Line("Aftellen1"), nullptr);
    // The freed slot closes up: Aftellen2 moves from 45 to 30.
    EXPECT_EQ(Line("Aftellen2")->y(), 30);
    EXPECT_FALSE(Form->CurrentSettings().ShowCounter[0]);
    EXPECT_EQ(Home.Read("tovan.ini"), ini);
}

const std::string kNoLines =
    "[visible]\r\nbirthdays=0\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n";

struct TEmptyCase {
    const char* Label;
    std::string Settings;
    // 15 is 13 pixels plus 2; 29 is 27 plus 2, for the 20-point date font.
    int LineHeight; // one line of the date font, pixels
    bool Menu;
    friend void PrintTo(const TEmptyCase& c, std::ostream* out) { *out << c.Label; }
};

class EmptyDisplayTest : public MainWindowTest, public ::testing::WithParamInterface<TEmptyCase> {};

TEST_P(EmptyDisplayTest, AStartWithEveryLineOffShowsRoomForOneLine) {
    const TEmptyCase& c = GetParam();
    PrepareSecondStart(IniText(kNoLines + c.Settings));
    Start();
    Form->show();
    // Posted layout and resize events are handled before measuring, so the sizes are the ones the
    // window actually got.
    QApplication::sendPostedEvents();

    EXPECT_TRUE(LineNames().isEmpty());
    EXPECT_TRUE(OnScreen());
    const QWidget* lines = Form->centralWidget();
    EXPECT_GE(lines->height(), c.LineHeight);
    EXPECT_GE(lines->width(), c.LineHeight);
    EXPECT_EQ(Form->menuBar()->isVisible(), c.Menu);
    const int menuBar = c.Menu ? Form->menuBar()->height() : 0;
    EXPECT_GE(Form->height(), c.LineHeight + menuBar);
    if (c.Menu) {
        EXPECT_GE(lines->width(), Form->menuBar()->sizeHint().width()) << "the whole menu bar";
    }

    // Through the three styles and back.
    for (int i = 0; i < 3; ++i) {
        Trigger("Toggleview1");
        QApplication::sendPostedEvents();
        SCOPED_TRACE(Form->CurrentSettings().WindowStyle);
        EXPECT_TRUE(OnScreen());
        EXPECT_GE(lines->height(), c.LineHeight);
        if (Form->menuBar()->isVisible()) {
            EXPECT_GE(lines->width(), Form->menuBar()->sizeHint().width());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, EmptyDisplayTest,
    ::testing::Values(TEmptyCase{"NoBorder", "[window position]\r\nstyle=1\r\n", 15, false},
                      TEmptyCase{"NoMenu", "[window position]\r\nstyle=2\r\n", 15, false},
                      TEmptyCase{"WithMenu", "[window position]\r\nstyle=3\r\n", 15, true},
                      // 20 points at 96 dots per inch: 27 pixels and two between lines.
                      TEmptyCase{"LargeDateFont",
                                 "[window position]\r\nstyle=1\r\n[sizes]\r\ndate size=20\r\n", 29,
                                 false}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

TEST_F(MainWindowTest, DisablingTheLastLineKeepsTheWindowOnScreenAndReachable) {
    PrepareSecondStart(IniText("[window position]\r\nstyle=2\r\n[visible]\r\nbirthdays=0\r\n"
                               "date=0\r\nmoon=0\r\ncounter2=0\r\n"));
    Start();
    Form->show();
    ASSERT_EQ(LineNames(), QStringList{"Aftellen1"});
    ASSERT_NO_FATAL_FAILURE(RightPress("Aftellen1"));
    Form->findChild<QAction*>("MenuAftellenDisable")->trigger();
    // Disabling the only visible line must still leave room for one line.
    QApplication::sendPostedEvents();

    EXPECT_TRUE(LineNames().isEmpty());
    EXPECT_TRUE(OnScreen());
    EXPECT_GE(Form->centralWidget()->height(), 15);

    // Into the tray and back.
    Form->findChild<QAction*>("Gototraybar1")->trigger();
    EXPECT_FALSE(Form->isVisible());
    // Viewbirthdays1 brings the window back from the tray, and it must reappear on screen.
    Form->findChild<QAction*>("Viewbirthdays1")->trigger();
    QApplication::sendPostedEvents();
    EXPECT_TRUE(OnScreen());
}

TEST_F(MainWindowTest, NamesShowAsTypedNeverAsMarkup) {
    PrepareSecondStart(IniText(), TvdText("12;12;<b>Bo</b> & Co\r\n"));
    Start();
    const QLabel* line = Line("TovanLijst1");
    ASSERT_NE(line, nullptr);
    // Plain text makes markup and ampersands show as typed instead of being rendered.
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    EXPECT_EQ(line->text(), "12 December <b>Bo</b> & Co");
}
