// SPDX-License-Identifier: GPL-3.0-or-later
// The colour picker combo box: where items go, re-sorting, selection by colour and the
// painting of an item.
#include "dialogs/FnpComboColor.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Google Test uses these PrintTo overloads to show a QString or QStringList in a failure message
// as quoted UTF-8 text.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
static void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& text : list)
        *os << " \"" << text.toStdString() << '"';
    *os << " }";
}

namespace {

struct TItem {
    const char* Name;
    TColor Color;
};

// Collects the item texts from top to bottom, so an expected order can be compared as one list.
QStringList Names(const TFnpComboColor& combo) {
    QStringList names;
    for (int i = 0; i < combo.count(); ++i)
        names << combo.itemText(i);
    return names;
}

// Adds the items one at a time in vector order, so each lands where the sort mode in force at that
// moment puts it.
void Add(TFnpComboColor& combo, const std::vector<TItem>& items) {
    for (const TItem& item : items)
        combo.AddColor(QString::fromUtf8(item.Name), item.Color);
}

TEST(FnpComboColor, StartsChooseOnlyWithItsDefaults) {
    TFnpComboColor combo;
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(combo.ColorWidth(), 18);
    EXPECT_EQ(combo.SortBy(), TFnpComboColor::ccsUnsorted);
    EXPECT_EQ(combo.Version(), "1.00.00");
    combo.SetVersion(QStringLiteral("2.0"));
    combo.setProperty("Version", QStringLiteral("3.0"));
    // Neither the setter nor the "Version" property changes the reported version, so it stays at
    // its default.
    EXPECT_EQ(combo.Version(), "1.00.00");
    // SortBy can also be read through the property system, as the same enum value.
    EXPECT_EQ(combo.property("SortBy").toInt(), TFnpComboColor::ccsUnsorted);
}

TEST(FnpComboColor, AddColorPlacesTheItemBySortBy) {
    // Red is written 0x0000FF, so red is in the low byte. In the colour cases Black (0) comes
    // before Red (255), and the signed case puts 0x80000001, which is negative as a signed 32-bit
    // value, below ColorBtnFace and 0x7FFFFFFF.
    const struct {
        const char* label;
        TFnpComboColor::TSortBy sortBy;
        std::vector<TItem> added;
        QStringList order;
    } cases[] = {
        {"unsorted appends",
         TFnpComboColor::ccsUnsorted,
         {{"Red", 0x0000FF}, {"Black", 0}, {"Face", ColorBtnFace}},
         {"Red", "Black", "Face"}},
        {"by colour, system colours first",
         TFnpComboColor::ccsColor,
         {{"Red", 0x0000FF}, {"Black", 0}, {"Face", ColorBtnFace}},
         {"Face", "Black", "Red"}},
        {"by colour, an equal colour goes after",
         TFnpComboColor::ccsColor,
         {{"A", 5}, {"B", 5}, {"C", 3}, {"D", 5}, {"E", 0xFFFFFF}},
         {"C", "A", "B", "D", "E"}},
        {"by colour, signed: the top bit sorts lowest",
         TFnpComboColor::ccsColor,
         {{"Max", 0x7FFFFFFF}, {"Desk", static_cast<TColor>(0x80000001)}, {"Face", ColorBtnFace}},
         {"Desk", "Face", "Max"}},
        {"by name ignoring case",
         TFnpComboColor::ccsText,
         {{"Red", 1}, {"aqua", 2}, {"Blue", 3}},
         {"aqua", "Blue", "Red"}},
        {"by name, an equal name goes after",
         TFnpComboColor::ccsText,
         {{"Red", 1}, {"aqua", 2}, {"Blue", 3}, {"blue", 4}},
         {"aqua", "Blue", "blue", "Red"}},
        {"by name, byte-wise beyond ASCII",
         TFnpComboColor::ccsText,
         {{"zed", 1}, {"\xc3\x89mile", 2}, {"apple", 3}},
         {"apple", "zed", "\xc3\x89mile"}},
        {"by name, byte-wise: U+FF41 before U+1F600",
         TFnpComboColor::ccsText,
         {{"\xf0\x9f\x98\x80", 1}, {"\xef\xbd\x81", 2}},
         {"\xef\xbd\x81", "\xf0\x9f\x98\x80"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TFnpComboColor combo;
        // The sort mode is set before any item is added, so these cases test where an item goes on
        // insertion, not re-sorting.
        combo.SetSortBy(c.sortBy);
        Add(combo, c.added);
        EXPECT_EQ(Names(combo), c.order);
        // Each item keeps its own colour, and its text is only the name.
        for (const TItem& item : c.added) {
            // Finding each item by its bare name shows the text holds only the name; the colour is
            // then checked as the item's data.
            const int at = combo.findText(QString::fromUtf8(item.Name));
            ASSERT_GE(at, 0);
            EXPECT_EQ(combo.itemData(at).toInt(), item.Color);
        }
        // A new item selects nothing.
        EXPECT_EQ(combo.currentIndex(), -1);
    }
}

TEST(FnpComboColor, RefusesTheColorThatMeansNothingSelected) {
    for (const auto sortBy :
         {TFnpComboColor::ccsUnsorted, TFnpComboColor::ccsColor, TFnpComboColor::ccsText}) {
        TFnpComboColor combo;
        combo.SetSortBy(sortBy);
        EXPECT_TRUE(combo.AddColor(QStringLiteral("Black"), 0));
        // -1 is refused in every sort mode while 0 and -2 are accepted, which leaves two items and
        // no "Minus one" entry.
        EXPECT_FALSE(combo.AddColor(QStringLiteral("Minus one"), -1)) << sortBy;
        EXPECT_TRUE(combo.AddColor(QStringLiteral("Minus two"), -2));
        EXPECT_EQ(combo.count(), 2) << sortBy;
        EXPECT_EQ(combo.findText(QStringLiteral("Minus one")), -1) << sortBy;
    }
}

TEST(FnpComboColor, ResortingKeepsTheSelectedColour) {
    TFnpComboColor combo;
    Add(combo, {{"Red", 0x0000FF},
                {"navy", 0x800000},
                {"Black", 0},
                {"Green", 0x008000},
                {"Face", ColorBtnFace}});
    // The list is still in insertion order, so navy is at index 1.
    combo.SelectColor(0x800000);
    ASSERT_EQ(combo.currentText(), "navy");

    combo.SetSortBy(TFnpComboColor::ccsColor);
    // By colour value: Face first, then Black 0, Red 0x0000FF = 255, Green 0x008000 = 32768 and
    // navy 0x800000 = 8388608.
    EXPECT_EQ(Names(combo), QStringList({"Face", "Black", "Red", "Green", "navy"}));
    // The selection follows navy to its new index 4 instead of staying at index 1.
    EXPECT_EQ(combo.currentText(), "navy");
    EXPECT_EQ(combo.SelectedColor(), 0x800000);

    combo.SetSortBy(TFnpComboColor::ccsText);
    // By name without case, so "navy" falls between "Green" and "Red".
    EXPECT_EQ(Names(combo), QStringList({"Black", "Face", "Green", "navy", "Red"}));
    EXPECT_EQ(combo.currentText(), "navy");

    // Back to unsorted: the sorted order stays, and adding appends again.
    combo.SetSortBy(TFnpComboColor::ccsUnsorted);
    // Switching to unsorted keeps the current order; Aqua is simply appended after the last item.
    combo.AddColor(QStringLiteral("Aqua"), 0xFFFF00);
    EXPECT_EQ(Names(combo), QStringList({"Black", "Face", "Green", "navy", "Red", "Aqua"}));
    EXPECT_EQ(combo.currentText(), "navy");
}

TEST(FnpComboColor, ResortingIsStableAndReselectsTheUpperOfEqualColours) {
    TFnpComboColor combo;
    // Two items share colour 7, and "b-second" is added before "a-first".
    Add(combo, {{"b-second", 7}, {"c", 9}, {"a-first", 7}, {"d", 1}});
    combo.setCurrentIndex(2); // "a-first"
    // d (1) moves to the top, the two 7s keep their relative order and c (9) goes last, which puts
    // "a-first" at index 2 again.
    combo.SetSortBy(TFnpComboColor::ccsColor);
    // Equal colours keep their order; the selection goes to the first item of the colour.
    EXPECT_EQ(Names(combo), QStringList({"d", "b-second", "a-first", "c"}));
    // The selection is found again by colour, not by item, so it lands on "b-second", the first
    // item with colour 7, even though "a-first" was selected.
    EXPECT_EQ(combo.currentText(), "b-second");

    // With nothing selected, nothing is selected afterwards.
    TFnpComboColor none;
    Add(none, {{"Red", 0x0000FF}, {"Black", 0}});
    none.SetSortBy(TFnpComboColor::ccsColor);
    EXPECT_EQ(Names(none), QStringList({"Black", "Red"}));
    EXPECT_EQ(none.currentIndex(), -1);
    // With nothing selected SelectedColor reports -1, the one value AddColor refuses, so it never
    // matches an item.
    EXPECT_EQ(none.SelectedColor(), -1);
}

TEST(FnpComboColor, SelectColorTakesTheFirstMatchOrLeavesTheSelection) {
    TFnpComboColor combo;
    EXPECT_EQ(combo.SelectedColor(), -1) << "empty list";
    Add(combo, {{"Black", 0}, {"Red", 0x0000FF}, {"Also red", 0x0000FF}, {"Face", ColorBtnFace}});
    EXPECT_EQ(combo.SelectedColor(), -1) << "nothing selected";

    // With nothing selected yet, an unknown colour leaves the index at -1.
    combo.SelectColor(0x123456);
    EXPECT_EQ(combo.currentIndex(), -1) << "a colour no item has, nothing selected before";

    // Red (index 1) and "Also red" (index 2) share 0x0000FF, and the search takes the first from
    // the top.
    combo.SelectColor(0x0000FF);
    EXPECT_EQ(combo.currentIndex(), 1) << "the upper of two";
    EXPECT_EQ(combo.SelectedColor(), 0x0000FF);

    combo.SelectColor(0x123456);
    EXPECT_EQ(combo.currentIndex(), 1) << "a colour no item has";
    // Passing -1 keeps the current selection, because no item can hold -1.
    combo.SelectColor(-1);
    EXPECT_EQ(combo.currentIndex(), 1) << "-1 names no item";

    // ColorBtnFace is matched like any other value and selects index 3.
    combo.SelectColor(ColorBtnFace);
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(combo.SelectedColor(), ColorBtnFace);
}

TEST(FnpComboColor, OnChangeComesFromTheUserOnly) {
    TFnpComboColor combo;
    Add(combo, {{"Black", 0}, {"Red", 0x0000FF}, {"Green", 0x008000}});
    combo.show();
    // The spy records every OnChange emission from here on.
    QSignalSpy changes(&combo, &TFnpComboColor::OnChange);

    combo.SelectColor(0x0000FF);
    combo.SetSortBy(TFnpComboColor::ccsColor);
    combo.SetSortBy(TFnpComboColor::ccsText);
    // Selecting by colour and the two re-sorts change the current item from code, and none of them
    // emits OnChange.
    EXPECT_EQ(changes.count(), 0);

    // The user steps to the item above with the keyboard.
    ASSERT_EQ(Names(combo), QStringList({"Black", "Green", "Red"}));
    // After the text sort Red is at index 2 and selected. Up moves to Green at index 1, which
    // counts as one user change.
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(combo.SelectedColor(), 0x008000);
}

// A row of the drop-down list has room for a name in the box's font, however large.
TEST(FnpComboColor, ListRowsAreAsTallAsTheFont) {
    TFnpComboColor combo;
    QFont font = combo.font();
    // A 40-pixel font makes any row that ignores the font's height too short for the checks below.
    font.setPixelSize(40);
    combo.setFont(font);
    combo.AddColor(QStringLiteral("Black"), 0);
    combo.AddColor(QStringLiteral("Red"), 0x0000FF);
    const int fontHeight = QFontMetrics(font).height();
    // Checks the premise: the metrics height is at least the pixel size, so the rows are compared
    // against a real 40-pixel line.
    ASSERT_GE(fontHeight, 40);
    combo.show();
    // The popup is opened so the view lays out its rows and visualRect returns real geometry.
    combo.showPopup();
    for (int row = 0; row < combo.count(); ++row) {
        SCOPED_TRACE(row);
        // Both the size hint for the row and the row's laid-out rectangle must fit the font.
        EXPECT_GE(combo.view()->sizeHintForRow(row), fontHeight);
        EXPECT_GE(combo.view()->visualRect(combo.model()->index(row, 0)).height(), fontHeight);
    }
    combo.hidePopup();
}

TEST(FnpComboColor, ColorWidthIgnoresFourOrLess) {
    const struct {
        int set;
        int width;
    } cases[] = {{4, 18}, {0, 18}, {-20, 18}, {5, 5}, {18, 18}, {40, 40}};
    for (const auto& c : cases) {
        TFnpComboColor combo;
        combo.SetColorWidth(c.set);
        EXPECT_EQ(combo.ColorWidth(), c.width) << c.set;
    }
    TFnpComboColor combo;
    combo.SetColorWidth(30);
    combo.SetColorWidth(3);
    // 3 is refused even when the width is no longer the default, so the earlier 30 stays.
    EXPECT_EQ(combo.ColorWidth(), 30) << "ignored after a change too";
}

// Paints item `index` of `combo` through its list's delegate into a `size` picture filled with
// magenta, with the item in `rect`.
QImage PaintRow(TFnpComboColor& combo, int index, const QRect& rect, bool selected) {
    // The picture reaches 10 pixels past the row's right and bottom edges. Magenta marks every
    // pixel the delegate left untouched.
    QImage image(rect.right() + 10, rect.bottom() + 10, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(combo.view());
    option.rect = rect;
    option.font = combo.font();
    option.fontMetrics = combo.fontMetrics();
    // The palette is set explicitly so the expected background, text and highlight colours do not
    // depend on the platform style.
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::black);
    option.palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    option.palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    // A selected row gets State_Selected, so the delegate paints it with Highlight behind it and
    // HighlightedText as ink.
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    combo.itemDelegate()->paint(&painter, option, combo.model()->index(index, 0));
    painter.end();
    return image;
}

TEST(FnpComboColor, PaintsTheSwatchThenTheNameCentred) {
    for (const int colorWidth : {18, 30}) {
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << "width " << colorWidth << " selected " << selected);
            TFnpComboColor combo;
            // Item height 24 fixes the geometry: the row is rect (10, 5, 120, 24), so l = 10, t =
            // 5, right = 129 and bottom = 28.
            combo.SetItemHeight(24);
            combo.SetColorWidth(colorWidth);
            combo.AddColor(QStringLiteral("Teal"), 0x808000);
            const int h = combo.ItemHeight();
            ASSERT_EQ(h, 24);
            const QRect rect(10, 5, 120, h);
            const QImage image = PaintRow(combo, 0, rect, selected);
            // back is the highlight blue when the row is selected, otherwise the white Base.
            const QRgb back = selected ? qRgb(0, 0, 200) : qRgb(255, 255, 255);
            const QRgb black = qRgb(0, 0, 0);
            // 0x808000 has 0x80 in its two high bytes and 0 in its low byte. With red in the low
            // byte, that paints as RGB (0, 0x80, 0x80).
            const QRgb teal = qRgb(0, 0x80, 0x80);
            const int l = rect.left(), t = rect.top();

            // The pixel at x = 9 is still magenta, so nothing was painted left of the row.
            EXPECT_EQ(image.pixel(l - 1, t), qRgb(255, 0, 255)) << "nothing outside the row";
            EXPECT_EQ(image.pixel(l, t), back);
            EXPECT_EQ(image.pixel(rect.right(), rect.bottom()), back);
            // Outline from (l + 1, t + 1) to (l + width - 2, t + h - 2), both included.
            for (int y = t + 1; y <= t + h - 2; ++y) {
                EXPECT_EQ(image.pixel(l, y), back) << y;
                EXPECT_EQ(image.pixel(l + 1, y), black) << y;
                EXPECT_EQ(image.pixel(l + colorWidth - 2, y), black) << y;
                EXPECT_EQ(image.pixel(l + colorWidth - 1, y), back) << y;
            }
            for (int x = l + 1; x <= l + colorWidth - 2; ++x) {
                EXPECT_EQ(image.pixel(x, t), back) << x;
                EXPECT_EQ(image.pixel(x, t + 1), black) << x;
                EXPECT_EQ(image.pixel(x, t + h - 2), black) << x;
                EXPECT_EQ(image.pixel(x, t + h - 1), back) << x;
            }
            // Teal fills everything inside the outline: from (12, 7) to (25, 26) for width 18.
            EXPECT_EQ(image.pixel(l + 2, t + 2), teal);
            EXPECT_EQ(image.pixel(l + colorWidth - 3, t + h - 3), teal);

            // The name: nothing between the swatch and left + width + 4, then text whose
            // middle is the row's middle.
            int textLeft = INT_MAX, textTop = INT_MAX, textBottom = -1;
            // Scans from the first column past the outline to the row's right edge. The bounds of
            // every pixel that isn't background form the text box.
            for (int y = t; y <= rect.bottom(); ++y)
                for (int x = l + colorWidth - 1; x <= rect.right(); ++x)
                    if (image.pixel(x, y) != back) {
                        textLeft = std::min(textLeft, x);
                        textTop = std::min(textTop, y);
                        textBottom = std::max(textBottom, y);
                    }
            ASSERT_GE(textBottom, 0) << "no text painted";
            // With width 18 the text must start at x 32 to 34, which leaves a gap of at least 4
            // pixels after the swatch.
            EXPECT_GE(textLeft, l + colorWidth + 4);
            EXPECT_LE(textLeft, l + colorWidth + 6);
            // Capital letters sit a little above the middle of the font's line; two pixels.
            EXPECT_NEAR((textTop + textBottom) / 2.0, t + h / 2.0, 2.5);
            const QRgb ink = selected ? qRgb(255, 255, 0) : black;
            bool inkFound = false;
            // Anti-aliasing blends colours at glyph edges, so only one pixel of the exact ink
            // colour is required.
            for (int y = textTop; y <= textBottom && !inkFound; ++y)
                for (int x = textLeft; x <= rect.right() && !inkFound; ++x)
                    inkFound = image.pixel(x, y) == ink;
            EXPECT_TRUE(inkFound) << "the name in the text colour";
        }
    }
}

TEST(FnpComboColor, SystemColourAndNoColourSwatches) {
    TFnpComboColor combo;
    combo.SetItemHeight(20);
    QPalette palette = combo.palette();
    // A distinctive Button colour shows that the system colour comes from the widget's own
    // palette.
    palette.setColor(QPalette::Button, QColor(10, 200, 30));
    combo.setPalette(palette);
    combo.AddColor(QStringLiteral("Face"), ColorBtnFace);
    combo.AddColor(QStringLiteral("None"), ColorNone);
    const QRect rect(0, 0, 100, combo.ItemHeight());
    // At (5, 5), inside the swatch, the Face item shows the palette's Button colour.
    EXPECT_EQ(PaintRow(combo, 0, rect, false).pixel(5, 5), qRgb(10, 200, 30));
    // No colour leaves the swatch empty: the row's background shows inside the outline.
    const QImage none = PaintRow(combo, 1, rect, false);
    EXPECT_EQ(none.pixel(5, 5), qRgb(255, 255, 255));
    // x = 1 is the outline column, which stays black even when the swatch is empty.
    EXPECT_EQ(none.pixel(1, 5), qRgb(0, 0, 0));
}

TEST(FnpComboColor, TheClosedBoxShowsTheSelectedSwatch) {
    TFnpComboColor combo;
    Add(combo, {{"Black", 0}, {"Lime", 0x00FF00}});
    combo.resize(combo.sizeHint());
    combo.show();
    // Counts pure lime pixels in a grab of the closed box. With nothing selected the count must be
    // 0.
    const auto limePixels = [&combo] {
        const QImage image = combo.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(0, 255, 0);
        return count;
    };
    EXPECT_EQ(limePixels(), 0);
    combo.SelectColor(0x00FF00);
    // The inside of the swatch: (width - 4) x (height - 4) pixels at scale 1.
    const int inside = (combo.ColorWidth() - 4) * (combo.ItemHeight() - 4);
    // A grab is taken in device pixels, so the count scales by the device pixel ratio in both
    // directions.
    EXPECT_EQ(limePixels(), inside * combo.devicePixelRatio() * combo.devicePixelRatio());
    // The size hint leaves room for the swatch, a 4-pixel gap and the name "Black".
    EXPECT_GE(combo.sizeHint().width(),
              combo.ColorWidth() + 4 + combo.fontMetrics().horizontalAdvance("Black"));
}

} // namespace
