// SPDX-License-Identifier: GPL-3.0-or-later
// The font and colour dialog: the target list and what it shows, the style, size and colour
// controls, the preview and the custom colour.
#include "dialogs/CColor.h"

#include "dialogs/FnpComboColor.h"
#include "platform/ColorConvert.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print a QString operand of a failed comparison as quoted text; gtest looks for a
// PrintTo overload of the printed type.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Prints a list as { "a" "b" }, so a failed list comparison shows each entry quoted and in order.
static void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& text : list)
        *os << " \"" << text.toStdString() << '"';
    *os << " }";
}

namespace {

constexpr TColor kWindowText = static_cast<TColor>(0x80000008); // in no entry of the list

// The six fonts by target index: date, counter, moon, past, today, coming.
struct TSix {
    TFontSettings Fonts[6];
    // GetFonts fills this with the dialog's custom colour; while no custom colour has been chosen
    // it equals the value Open passed.
    TColor Custom = 0;
};

// Each test calls Open to build its own dialog; Chooser is declared before Form, so it is
// destroyed after the dialog that was given it.
class ChangeColorTest : public ::testing::Test {
protected:
    // Keeps each request in Asked and replies from the queued Answers and FillBoxes; tests that
    // queue no answer expect the run to count as cancelled.
    TFakeColorChooser Chooser;
    // Open replaces it, so the previous dialog is destroyed when the next one is built.
    std::unique_ptr<TChangeColor> Form;
    // Every kind differs in style, size or colour; "Past birthdays" has a size the list lacks
    // and "Coming birthdays" a colour no entry has.
    const TFontSettings Date{.Size = 10, .Bold = true, .Color = 0x800000};
    const TFontSettings Counter{.Size = 12, .Italic = true, .Color = 0x808000};
    const TFontSettings Moon{.Size = 8, .Color = 0x000080};
    // Size 9 is not among the list's sizes 8, 10, 12 and 14, so showing this kind leaves the size
    // list on the row it had.
    const TFontSettings Was{.Size = 9, .Bold = true, .Italic = true, .Color = 0x808080};
    const TFontSettings Is{.Size = 14, .Color = 0x0000FF};
    // Because no colour entry has this value, showing this kind leaves the colour box on the
    // colour shown before.
    const TFontSettings Will{.Size = 10, .Color = kWindowText};

    // SetFonts takes Moon before Counter, unlike the target list; the defaults are ColorNone for
    // the custom colour and ColorBtnFace, the Default entry's colour, for the background.
    void Open(TColor custom = ColorNone, TColor background = ColorBtnFace) {
        Form = std::make_unique<TChangeColor>(Chooser, custom);
        Form->SetFonts(Date, Moon, Counter, Was, Is, Will);
        Form->SetBackground(background);
        Form->show();
    }
    // GetFonts takes its arguments in the same order as SetFonts, so Moon goes to Fonts[2] and
    // Counter to Fonts[1], putting the result back in target-list order.
    TSix Result() const {
        TSix six;
        Form->GetFonts(six.Fonts[0], six.Fonts[2], six.Fonts[1], six.Fonts[3], six.Fonts[4],
                       six.Fonts[5], six.Custom);
        return six;
    }

    // A missing child is reported by name through a non-fatal expectation, because gtest's fatal
    // asserts only work in functions returning void; the pointer is returned either way.
    template <class T> T* Find(const char* name) const {
        T* child = Form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QComboBox* Target() const { return Find<QComboBox>("ComboBox"); }
    QListWidget* StyleBox() const { return Find<QListWidget>("StyleBox"); }
    QListWidget* SizeBox() const { return Find<QListWidget>("SizeBox"); }
    QLineEdit* StyleName() const { return Find<QLineEdit>("StyleName"); }
    QLineEdit* SizeName() const { return Find<QLineEdit>("SizeName"); }
    TFnpComboColor* Colors() const { return Find<TFnpComboColor>("ColorCombo"); }
    QLabel* Line(const char* name) const { return Find<QLabel>(name); }

    // A target chosen by the user.
    void ChooseTarget(int index) {
        Target()->setCurrentIndex(index);
        // Setting the index alone does not emit activated, which Qt emits only for a user's
        // choice, so it is emitted by hand to reach the dialog as one.
        Q_EMIT Target()->activated(index);
    }
    // findText matches the shown text, so "Past birthdays" gives index 3.
    void ChooseTarget(const char* text) { ChooseTarget(Target()->findText(text)); }
    void ClickRow(QListWidget* list, const char* text) {
        // Exactly one row must have the text; a failed ASSERT here returns from ClickRow only, and
        // the test goes on.
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text;
        // Mouse events for list rows arrive through the viewport, so the click goes to the centre
        // of the row's rectangle there.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
    }
    // A colour picked by the user.
    void PickColor(const char* name) {
        const int index = Colors()->findText(name);
        ASSERT_GE(index, 0) << name;
        Colors()->setCurrentIndex(index);
        // As with targets, activated is emitted by hand because setCurrentIndex does not emit it.
        Q_EMIT Colors()->activated(index);
    }
    void TypeSize(const QString& text) {
        SizeName()->clear();
        // keyClicks sends one key per character, so the dialog sees every text on the way, e.g.
        // "1", "12", "12a".
        QTest::keyClicks(SizeName(), text);
    }
    void PasteSize(const QString& text) {
        SizeName()->clear();
        // insert puts the whole text in as one edit, as a paste does, so only the final text is
        // seen.
        SizeName()->insert(text);
    }
    QColor TextColor(const char* line) const {
        // The dialog's colour for a line is read back from the WindowText role of the label's
        // palette.
        return Line(line)->palette().color(QPalette::WindowText);
    }
    QColor PanelColor() const {
        // The background is read from the Window role of the preview panel's palette.
        return Find<QWidget>("Example")->palette().color(QPalette::Window);
    }
};

TEST_F(ChangeColorTest, OpensOnAllWithNothingChosen) {
    // The custom colour given here shows up as the value of the third colour entry, checked below.
    Open(0x123456);
    EXPECT_EQ(Form->windowTitle(), "Change Font");
    QStringList targets;
    for (int i = 0; i < Target()->count(); ++i)
        targets << Target()->itemText(i);
    EXPECT_EQ(targets, QStringList({"Date", "Counter", "Moon", "Past birthdays", "Birthdays",
                                    "Coming birthdays", "All", "Background"}));
    EXPECT_EQ(Target()->currentText(), "All");
    EXPECT_FALSE(Target()->isEditable());
    QStringList styles, sizes;
    for (int i = 0; i < StyleBox()->count(); ++i)
        styles << StyleBox()->item(i)->text();
    for (int i = 0; i < SizeBox()->count(); ++i)
        sizes << SizeBox()->item(i)->text();
    EXPECT_EQ(styles, QStringList({"Regular", "Bold", "Italic", "Bold and Italic"}));
    EXPECT_EQ(sizes, QStringList({"8", "10", "12", "14"}));
    EXPECT_TRUE(StyleBox()->selectedItems().isEmpty());
    EXPECT_TRUE(SizeBox()->selectedItems().isEmpty());
    EXPECT_EQ(StyleName()->text(), "");
    EXPECT_EQ(SizeName()->text(), "");
    // -1 means no colour entry is chosen.
    EXPECT_EQ(Colors()->SelectedColor(), -1);
    for (const char* name : {"StyleName", "StyleBox", "SizeName", "SizeBox", "ColorCombo",
                             "SetCCBut", "ComboBox", "OkBut", "CancelBut"})
        EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(Find<QPushButton>("SetCCBut")->text(), "&Set Custom Color");
    EXPECT_TRUE(Find<QPushButton>("OkBut")->font().bold());
    EXPECT_TRUE(Find<QPushButton>("CancelBut")->font().bold());

    // The colour entries in order: Default, Background and Custom with the value passed to Open,
    // then sixteen fixed colours. TColor keeps red in the lowest byte and blue in the third, so
    // Red is 0x0000FF and Blue 0xFF0000.
    const struct {
        const char* name;
        TColor color;
    } entries[] = {
        {"Default", ColorBtnFace}, {"Background", static_cast<TColor>(0x80000001)},
        {"Custom", 0x123456},      {"Black", 0x000000},
        {"Maroon", 0x000080},      {"Red", 0x0000FF},
        {"Green", 0x008000},       {"Olive", 0x008080},
        {"Lime", 0x00FF00},        {"Yellow", 0x00FFFF},
        {"Navy", 0x800000},        {"Purple", 0x800080},
        {"Teal", 0x808000},        {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},      {"Blue", 0xFF0000},
        {"Fuchsia", 0xFF00FF},     {"Aqua", 0xFFFF00},
        {"White", 0xFFFFFF},
    };
    ASSERT_EQ(Colors()->count(), 19);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(Colors()->itemText(i), entries[i].name) << i;
        EXPECT_EQ(Colors()->itemData(i).toInt(), entries[i].color) << entries[i].name;
    }
    // Rows are at least 16 pixels high: a font 13 pixels high gives max(16, 15) = 16, one 20
    // pixels high gives 22.
    EXPECT_EQ(Colors()->ItemHeight(), std::max(16, Colors()->fontMetrics().height() + 2));
}

TEST_F(ChangeColorTest, PreviewShowsTheSixSampleLinesInTheirFonts) {
    // 0xFFFF00, the Aqua entry, has its blue and green bytes full and red empty, hence QColor(0,
    // 255, 255) below.
    Open(ColorNone, 0xFFFF00);
    const struct {
        const char* name;
        QString text;
        const TFontSettings& font;
    } lines[] = {
        {"VbDatum", "Today is Oktober 10th", Date},
        {"VbMaan", "The moon is nearly full", Moon},
        {"VbCounter", "80 days before next Christmas", Counter},
        {"VbYesterday", "Okt 9th     Diro    20 years old", Was},
        {"VbToday", "Okt 10th    Dovu   15 years old", Is},
        {"vbtomorrow", "Okt 11th    Varo   31 years old", Will},
    };
    const QWidget* panel = Find<QWidget>("Example");
    // Starting at -1 lets the first label sit at y 0 and still pass the order check.
    int previousTop = -1;
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        const QLabel* label = Line(line.name);
        EXPECT_EQ(label->text(), line.text);
        EXPECT_EQ(label->parentWidget(), panel);
        EXPECT_GT(label->y(), previousTop) << "one under the other, in this order";
        previousTop = label->y();
        EXPECT_EQ(label->width(), panel->contentsRect().width() - 8) << "as wide as the panel";
        EXPECT_EQ(label->font().family(), "Courier New");
        EXPECT_EQ(label->font().bold(), line.font.Bold);
        EXPECT_EQ(label->font().italic(), line.font.Italic);
        // The expected pixel size comes from the point size and the label's own vertical DPI, not
        // a fixed one.
        EXPECT_EQ(label->font().pixelSize(), line.font.PixelHeight(label->logicalDpiY()));
        EXPECT_EQ(TextColor(line.name),
                  ToQColor(line.font.Color, QApplication::palette(label)).value());
    }
    EXPECT_EQ(PanelColor(), QColor(0, 255, 255));
    // GetBackground returns the colour given to SetBackground while nothing has changed it.
    EXPECT_EQ(Form->GetBackground(), 0xFFFF00);
    // Below the lines the panel is free, so that it can be clicked.
    EXPECT_LT(Line("vbtomorrow")->geometry().bottom() + 10, panel->contentsRect().bottom());
}

TEST_F(ChangeColorTest, ShowingAKindShowsItsStyleSizeAndColour) {
    // A sizeRow or color of -1 means the value is kept from Counter, shown first: row 2 (12) and
    // Teal 0x808000.
    const struct {
        const char* target;
        const char* line;
        QString style;
        QString size;
        int sizeRow; // -1: the list keeps its row
        TColor color;
    } cases[] = {
        {"Date", "VbDatum", "Bold", "10", 1, 0x800000},
        {"Counter", "VbCounter", "Italic", "12", 2, 0x808000},
        {"Moon", "VbMaan", "Regular", "8", 0, 0x000080},
        {"Past birthdays", "VbYesterday", "Bold and Italic", "9", -1, 0x808080},
        {"Birthdays", "VbToday", "Regular", "14", 3, 0x0000FF},
        {"Coming birthdays", "vbtomorrow", "Regular", "10", 1, -1},
    };
    // Each kind is shown twice: once by choosing it in the target box and once by clicking its
    // preview line.
    for (const bool byLine : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.target << (byLine ? " by its line" : ""));
            // A new dialog each pass, so no case sees what an earlier one chose.
            Open();
            // Something shown before, so that a kept row and a kept colour show: 12, Teal.
            ChooseTarget("Counter");
            if (byLine)
                QTest::mouseClick(Line(c.line), Qt::LeftButton);
            else
                ChooseTarget(c.target);
            EXPECT_EQ(Target()->currentText(), c.target);
            EXPECT_EQ(StyleName()->text(), c.style);
            ASSERT_EQ(StyleBox()->selectedItems().size(), 1);
            EXPECT_EQ(StyleBox()->selectedItems().front()->text(), c.style);
            EXPECT_EQ(SizeName()->text(), c.size);
            // For Past birthdays the size text is 9 but the row stays at 2, the 12 shown for
            // Counter.
            EXPECT_EQ(SizeBox()->currentRow(), c.sizeRow < 0 ? 2 : c.sizeRow);
            EXPECT_EQ(Colors()->SelectedColor(), c.color < 0 ? 0x808000 : c.color);
            // Showing changes nothing.
            const TSix six = Result();
            // One font per kind of interest is checked against the fixture: Past keeps size 9,
            // Coming its colour, Date size 10.
            EXPECT_EQ(six.Fonts[3].Size, 9);
            EXPECT_EQ(six.Fonts[5].Color, kWindowText);
            EXPECT_EQ(six.Fonts[0].Size, 10);
        }
    }
}

TEST_F(ChangeColorTest, BackgroundDisablesTheFontControlsUntilAKindIsChosen) {
    // 0x008000 is the Green entry, so the colour box shows Green whenever Background is the
    // target.
    Open(ColorNone, 0x008000);
    const auto fontControlsEnabled = [this] {
        return std::vector<bool>{StyleName()->isEnabled(), StyleBox()->isEnabled(),
                                 SizeName()->isEnabled(), SizeBox()->isEnabled()};
    };
    const std::vector<bool> on(4, true), off(4, false);

    // Date is shown first so that the fields hold its "Bold" when Background disables them.
    ChooseTarget("Date");
    ChooseTarget("Background");
    EXPECT_EQ(fontControlsEnabled(), off);
    EXPECT_EQ(Colors()->currentText(), "Green");
    EXPECT_EQ(StyleName()->text(), "Bold") << "the fields keep what they showed";

    // All clears the fields and selections but does not turn the controls back on; only a single
    // kind does, as Moon shows next.
    ChooseTarget("All");
    EXPECT_EQ(fontControlsEnabled(), off) << "All leaves them as they are";
    EXPECT_EQ(StyleName()->text(), "");
    EXPECT_EQ(SizeName()->text(), "");
    EXPECT_TRUE(StyleBox()->selectedItems().isEmpty());
    EXPECT_TRUE(SizeBox()->selectedItems().isEmpty());
    EXPECT_EQ(Colors()->currentText(), "Green") << "and the colour too";

    ChooseTarget("Moon");
    EXPECT_EQ(fontControlsEnabled(), on);

    // A click on the panel below the lines chooses the background.
    QWidget* panel = Find<QWidget>("Example");
    // This point is 8 pixels in and 3 above the panel's bottom, below the sample lines, where the
    // preview test keeps space free.
    QTest::mouseClick(panel, Qt::LeftButton, {},
                      panel->contentsRect().bottomLeft() + QPoint(8, -3));
    EXPECT_EQ(Target()->currentText(), "Background");
    EXPECT_EQ(fontControlsEnabled(), off);
    EXPECT_EQ(Colors()->currentText(), "Green");

    // A click on a line is no click on the panel.
    QTest::mouseClick(Line("VbToday"), Qt::LeftButton);
    EXPECT_EQ(Target()->currentText(), "Birthdays");
    EXPECT_EQ(fontControlsEnabled(), on);
}

// Style and size change only when the user picks an item. A list without a current row that
// gets the focus (by Tab, or passed on when a click on the preview disables the focused field)
// makes its first row current: that is no pick.
TEST_F(ChangeColorTest, FocusReachingAListPicksNothing) {
    // Compares style and size of the six fonts with the fixture's, in target-list order; colour is
    // left out.
    const auto fontsAsOpened = [this] {
        const TSix six = Result();
        const TFontSettings opened[6] = {Date, Counter, Moon, Was, Is, Will};
        for (int kind = 0; kind < 6; ++kind) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(six.Fonts[kind].Bold, opened[kind].Bold);
            EXPECT_EQ(six.Fonts[kind].Italic, opened[kind].Italic);
            EXPECT_EQ(six.Fonts[kind].Size, opened[kind].Size);
        }
    };
    Open();
    // Keyboard focus and focusWidget need an active window, so the dialog is made active before
    // keys are sent.
    QApplication::setActiveWindow(Form.get());
    Target()->setFocus();
    // Four Tabs from the target box reach the size list only while the tab order runs target,
    // style field, style list, size field, size list.
    for (int tab = 0; tab < 4; ++tab) // StyleName, StyleBox, SizeName, SizeBox
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), SizeBox());
    EXPECT_EQ(StyleName()->text(), "");
    EXPECT_EQ(SizeName()->text(), "");
    fontsAsOpened();
    // Return on OK accepts the dialog; the fonts must still be as opened afterwards.
    QTest::keyClick(Find<QPushButton>("OkBut"), Qt::Key_Return);
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    fontsAsOpened();

    Open();
    QApplication::setActiveWindow(Form.get());
    StyleName()->setFocus();
    QWidget* panel = Find<QWidget>("Example");
    // The click chooses Background, which disables the focused style field, so focus passes on to
    // another control.
    QTest::mouseClick(panel, Qt::LeftButton, {},
                      panel->contentsRect().bottomLeft() + QPoint(8, -3));
    ASSERT_EQ(Target()->currentText(), "Background");
    EXPECT_EQ(StyleName()->text(), "");
    EXPECT_EQ(SizeName()->text(), "");
    ChooseTarget("All");
    fontsAsOpened();

    // Keys that move in a list pick, as a click does.
    Open();
    QApplication::setActiveWindow(Form.get());
    StyleBox()->setFocus(Qt::TabFocusReason);
    // Focus made the first row, Regular, current, so Down moves to Bold and picks it.
    QTest::keyClick(StyleBox(), Qt::Key_Down);
    EXPECT_EQ(StyleName()->text(), "Bold");
    EXPECT_TRUE(Result().Fonts[2].Bold) << "Moon, as every line";
    SizeBox()->setFocus(Qt::TabFocusReason);
    // Space picks the current row, here the first one, 8, which focus made current.
    QTest::keyClick(SizeBox(), Qt::Key_Space);
    EXPECT_EQ(SizeName()->text(), "8");
    // The target is still All, so the Birthdays font, index 4, takes size 8 too.
    EXPECT_EQ(Result().Fonts[4].Size, 8);
}

TEST_F(ChangeColorTest, AllChangesTheSixLinesAndBackgroundThePanel) {
    // Open starts on All, so each pick below goes to all six fonts.
    Open();
    ClickRow(StyleBox(), "Bold");
    EXPECT_EQ(StyleName()->text(), "Bold");
    ClickRow(SizeBox(), "12");
    EXPECT_EQ(SizeName()->text(), "12");
    PickColor("Red");
    TSix six = Result();
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(six.Fonts[kind].Bold);
        EXPECT_FALSE(six.Fonts[kind].Italic);
        EXPECT_EQ(six.Fonts[kind].Size, 12);
        EXPECT_EQ(six.Fonts[kind].Color, 0x0000FF);
        // The family stays Courier New whatever style or size is picked.
        EXPECT_EQ(six.Fonts[kind].Name, "Courier New");
    }
    for (const char* line :
         {"VbDatum", "VbMaan", "VbCounter", "VbYesterday", "VbToday", "vbtomorrow"}) {
        EXPECT_TRUE(Line(line)->font().bold()) << line;
        EXPECT_EQ(TextColor(line), QColor(255, 0, 0)) << line;
    }
    EXPECT_EQ(Form->GetBackground(), ColorBtnFace) << "the background is no line";

    // With Background as target a colour pick goes to the panel only.
    ChooseTarget("Background");
    PickColor("Aqua");
    EXPECT_EQ(Form->GetBackground(), 0xFFFF00);
    EXPECT_EQ(PanelColor(), QColor(0, 255, 255));
    EXPECT_EQ(Result().Fonts[0].Color, 0x0000FF) << "and the lines keep their colour";

    // A single kind: only its line changes.
    ChooseTarget("Moon");
    ClickRow(StyleBox(), "Bold and Italic");
    ClickRow(SizeBox(), "8");
    PickColor("Lime");
    six = Result();
    EXPECT_TRUE(six.Fonts[2].Italic && six.Fonts[2].Bold);
    EXPECT_EQ(six.Fonts[2].Size, 8);
    EXPECT_EQ(six.Fonts[2].Color, 0x00FF00);
    EXPECT_EQ(TextColor("VbMaan"), QColor(0, 255, 0));
    // Date, index 0, keeps the Bold, 12 and Red that All gave it.
    EXPECT_FALSE(six.Fonts[0].Italic);
    EXPECT_EQ(six.Fonts[0].Size, 12);
    EXPECT_EQ(six.Fonts[0].Color, 0x0000FF);
}

TEST_F(ChangeColorTest, SizeTextRule) {
    // Each text arrives as one change (a paste).
    const struct {
        const char* label;
        QString typed;
        int size;
    } cases[] = {
        {"72", "72", 72},
        {"1", "1", 1},
        {"leading blanks", "  16", 16},
        {"plus sign", "+11", 11},
        {"hexadecimal", "0x10", 16},
        {"no upper limit", "100000", 100000},
        {"0", "0", 10},
        {"negative", "-3", 10},
        {"letters", "abc", 10},
        {"digits and a letter", "12a", 10},
        {"trailing blank", "12 ", 10},
        {"empty", "", 10},
        {"beyond 32 bits", "2147483648", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open();
        ChooseTarget("Date");
        PasteSize(c.typed);
        EXPECT_EQ(SizeName()->text(), c.typed);
        const TSix six = Result();
        EXPECT_EQ(six.Fonts[0].Size, c.size);
        const QLabel* preview = Line("VbDatum");
        const int pixels = six.Fonts[0].PixelHeight(preview->logicalDpiY());
        // A size whose pixel height reaches half the available screen height is still stored, but
        // the preview shows it smaller, as for 100000.
        if (pixels < preview->screen()->availableGeometry().height() / 2) {
            EXPECT_EQ(preview->font().pixelSize(), pixels);
        } else {
            // Taken, but shown no taller than a line of the screen.
            EXPECT_LT(preview->font().pixelSize(), pixels);
            EXPECT_LE(QFontMetrics(preview->font()).height(),
                      preview->screen()->availableGeometry().height());
        }
        // Counter, index 1, keeps its 12.
        EXPECT_EQ(six.Fonts[1].Size, 12) << "other lines keep theirs";
    }

    // Typed key by key, every text on the way counts: "1", then "12", then "12a" is ignored.
    Open();
    ChooseTarget("Date");
    TypeSize(QStringLiteral("12a"));
    EXPECT_EQ(Result().Fonts[0].Size, 12);

    Open();
    // Open starts on All, so the typed size reaches all six fonts.
    TypeSize(QStringLiteral("20"));
    for (const TFontSettings& font : Result().Fonts)
        EXPECT_EQ(font.Size, 20) << "All sets the six";
    ChooseTarget("Background");
    // With Background as target the size field is set directly and no font changes.
    SizeName()->setText(QStringLiteral("30"));
    for (const TFontSettings& font : Result().Fonts)
        EXPECT_EQ(font.Size, 20) << "Background sets none";
}

TEST_F(ChangeColorTest, ASizeOutsideTheListKeepsItsRowAndTheRowStillApplies) {
    Open();
    // Counter puts the size list on row 2, which holds 12.
    ChooseTarget("Counter"); // 12
    ChooseTarget("Past birthdays");
    EXPECT_EQ(SizeName()->text(), "9");
    EXPECT_EQ(SizeBox()->currentItem()->text(), "12");
    // Showing Past birthdays changes nothing: its size stays 9 until a row is clicked.
    EXPECT_EQ(Result().Fonts[3].Size, 9);
    // Clicking the row that stayed chosen sets its size.
    ClickRow(SizeBox(), "12");
    // A click on the row that is already current still sets the size.
    EXPECT_EQ(Result().Fonts[3].Size, 12);
    EXPECT_EQ(SizeName()->text(), "12");
    // Likewise the style row shown for another kind.
    ChooseTarget("Moon");
    ClickRow(StyleBox(), "Regular");
    EXPECT_FALSE(Result().Fonts[2].Bold);
    ChooseTarget("Date");
    // Choosing by the tgMoon index shows Moon's style row, Regular, picked for it just before.
    ChooseTarget(TChangeColor::tgMoon);
    EXPECT_EQ(StyleBox()->currentItem()->text(), "Regular");
    ChooseTarget("Date");
    // Bold is Date's own style and current row, so this click applies the row that was already
    // shown.
    ClickRow(StyleBox(), "Bold");
    EXPECT_TRUE(Result().Fonts[0].Bold);
}

TEST_F(ChangeColorTest, CustomColourGoesToTheChooserAsUpperCaseHex) {
    // Each case: the custom colour given to Open and the text expected in the chooser's first
    // custom box.
    const struct {
        TColor custom;
        QString first;
    } cases[] = {
        {0, "ColorA=0"},
        {0x80, "ColorA=80"},
        {0xABCDEF, "ColorA=ABCDEF"},
        {ColorNone, "ColorA=1FFFFFFF"},
        {ColorBtnFace, "ColorA=8000000F"},
        {static_cast<TColor>(0xFFFFFFFE), "ColorA=FFFFFFFE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        // Asked is cleared so each case's request is found at index 0.
        Chooser.Asked.clear();
        Open(c.custom);
        QTest::mouseClick(Find<QPushButton>("SetCCBut"), Qt::LeftButton);
        ASSERT_EQ(Chooser.Asked.size(), 1);
        const QStringList& boxes = Chooser.Asked[0].CustomColors;
        ASSERT_EQ(boxes.size(), 16);
        // Box A holds the custom colour in upper-case hex without leading zeros, e.g. 0x80 gives
        // "ColorA=80".
        EXPECT_EQ(boxes[0], c.first);
        // Boxes B to P, sixteen boxes in all with A, are white on a first run.
        EXPECT_EQ(boxes[1], "ColorB=FFFFFF");
        EXPECT_EQ(boxes[15], "ColorP=FFFFFF");
        // A first run gives the chooser no starting colour.
        EXPECT_FALSE(Chooser.Asked[0].Initial.has_value());
        // Cancelled: nothing changes.
        EXPECT_EQ(Result().Custom, c.custom);
    }
}

TEST_F(ChangeColorTest, ChosenCustomColourBecomesTheCustomEntryAndColoursTheTarget) {
    // The custom colour opened with is replaced by the chosen one below.
    Open(0x000001);
    ChooseTarget("Date");
    PickColor("Gray");
    // The chooser's next reply is 0x123456, and the run also leaves lime in box D, index 3.
    Chooser.Answers << std::optional<TColor>(0x123456);
    Chooser.FillBoxes[3] = 0x00FF00; // the user also puts lime into box D
    // The slot is called directly instead of clicking the button.
    Form->SetCCButClick();

    EXPECT_EQ(Colors()->count(), 19);
    // The chosen colour takes the Custom entry's place, index 2, and becomes current, so the list
    // keeps 19 entries.
    EXPECT_EQ(Colors()->itemText(2), "Custom");
    EXPECT_EQ(Colors()->itemData(2).toInt(), 0x123456);
    EXPECT_EQ(Colors()->currentIndex(), 2);
    TSix six = Result();
    EXPECT_EQ(six.Custom, 0x123456);
    EXPECT_EQ(six.Fonts[0].Color, 0x123456);
    // 0x123456 has 0x56 in its red byte and 0x12 in its blue byte, so the line shows QColor(0x56,
    // 0x34, 0x12).
    EXPECT_EQ(TextColor("VbDatum"), QColor(0x56, 0x34, 0x12));
    // Counter keeps its Teal.
    EXPECT_EQ(six.Fonts[1].Color, 0x808000);

    // The next run starts on that colour; box A is the custom colour again, box D kept.
    Chooser.FillBoxes.clear();
    ChooseTarget("Background");
    Chooser.Answers << std::nullopt;
    Form->SetCCButClick();
    ASSERT_EQ(Chooser.Asked.size(), 2);
    // The second run starts on the custom colour chosen before.
    EXPECT_EQ(Chooser.Asked[1].Initial, std::optional<TColor>(0x123456));
    EXPECT_EQ(Chooser.Asked[1].CustomColors[0], "ColorA=123456");
    // Box D keeps lime from the last run, written without leading zeros as FF00.
    EXPECT_EQ(Chooser.Asked[1].CustomColors[3], "ColorD=FF00");
    EXPECT_EQ(Form->GetBackground(), ColorBtnFace) << "cancelled";
    // A cancelled run leaves the background at the Default entry's colour given by Open.
    EXPECT_EQ(Colors()->currentText(), "Default");

    // Chosen with the background as target: the panel takes it.
    Chooser.Answers << std::optional<TColor>(0xFF0000);
    Form->SetCCButClick();
    EXPECT_EQ(Form->GetBackground(), 0xFF0000);
    // 0xFF0000 has its blue byte full, so the panel shows QColor(0, 0, 255).
    EXPECT_EQ(PanelColor(), QColor(0, 0, 255));
    EXPECT_EQ(Colors()->currentIndex(), 2) << "Custom, though Blue has the colour too";
    EXPECT_EQ(Result().Custom, 0xFF0000);
}

TEST_F(ChangeColorTest, CustomColourMinusOneLeavesNoCustomEntry) {
    // With -1 the Custom entry is left out, leaving 18.
    Open(-1);
    EXPECT_EQ(Colors()->count(), 18);
    EXPECT_EQ(Colors()->findText(QStringLiteral("Custom")), -1);
    EXPECT_EQ(Result().Custom, -1);
}

} // namespace
