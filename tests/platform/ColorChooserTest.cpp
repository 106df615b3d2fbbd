// SPDX-License-Identifier: GPL-3.0-or-later
// The colour dialog behind the chooser interface: its custom colour boxes in and out as
// "ColorA=<hex>" texts, where it starts, and what OK and Cancel hand back.
#include "platform/ColorChooser.h"

#include <QApplication>
#include <QColorDialog>
#include <gtest/gtest.h>
#include <ostream>

#include "support/WhenShown.h"

// Google Test finds this overload by argument-dependent lookup, so a failed QString comparison
// prints the text in quotes.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// All sixteen boxes white, "ColorA" to "ColorP", as a known start.
QStringList WhiteBoxes() {
    QStringList boxes;
    for (int box = 0; box < 16; ++box)
        boxes << CustomColorText(box, 0xFFFFFF);
    return boxes;
}

// Index 0 is letter A and 15 is P; values are upper-case hex without leading zeros, so 0 gives
// "0"; reading accepts lower case but needs the "ColorX=" part and valid hex digits.
TEST(ColorChooser, CustomColourTexts) {
    EXPECT_EQ(CustomColorText(0, 0), "ColorA=0");
    EXPECT_EQ(CustomColorText(1, 0x00ABCDEF), "ColorB=ABCDEF");
    EXPECT_EQ(CustomColorText(15, static_cast<TColor>(0x8000000F)), "ColorP=8000000F");
    EXPECT_EQ(CustomColorValue("ColorC=8000000F"), std::optional<TColor>(0x8000000F));
    EXPECT_EQ(CustomColorValue("ColorC=ff"), std::optional<TColor>(0xFF));
    EXPECT_EQ(CustomColorValue("ColorC="), std::nullopt);
    EXPECT_EQ(CustomColorValue("ColorC=12G"), std::nullopt);
    EXPECT_EQ(CustomColorValue("FF"), std::nullopt);
}

// Colours keep red in the low byte: 0x0000FF starts the dialog on red, 0x123456 shows as (0x56,
// 0x34, 0x12), and (0x33, 0x66, 0x99) comes back as 0x996633.
TEST(ColorChooser, OkReturnsTheColourAndTheBoxes) {
    QStringList boxes = WhiteBoxes();
    boxes[0] = QStringLiteral("ColorA=123456");
    boxes[1] = QStringLiteral("ColorB=1FFFFFFF"); // no colour shows as an unused box
    boxes[2] = QStringLiteral("ColorC=nonsense");
    QColor startedOn;
    QList<QColor> shownBoxes;
    // Set up before Choose, which returns only once the dialog has closed.
    WhenShown<QColorDialog>([&](QColorDialog* dialog) {
        startedOn = dialog->currentColor();
        for (int box = 0; box < 3; ++box)
            shownBoxes << QColorDialog::customColor(box);
        QColorDialog::setCustomColor(5, QColor(0x11, 0x22, 0x33));
        dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
        dialog->accept();
    });
    TQtColorChooser chooser;
    const std::optional<TColor> chosen = chooser.Choose(nullptr, 0x0000FF, boxes);

    EXPECT_EQ(startedOn, QColor(255, 0, 0));
    ASSERT_EQ(shownBoxes.size(), 3);
    EXPECT_EQ(shownBoxes[0], QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(shownBoxes[1], QColor(Qt::white));
    EXPECT_EQ(shownBoxes[2], QColor(Qt::white));
    EXPECT_EQ(chosen, std::optional<TColor>(0x996633));
    // On OK the boxes are written back from the dialog: 1FFFFFFF returns as FFFFFF and box 5 as
    // "ColorF=332211".
    ASSERT_EQ(boxes.size(), 16);
    EXPECT_EQ(boxes[0], "ColorA=123456");
    EXPECT_EQ(boxes[1], "ColorB=FFFFFF");
    EXPECT_EQ(boxes[5], "ColorF=332211");
    EXPECT_EQ(boxes[15], "ColorP=FFFFFF");
}

TEST(ColorChooser, CancelReturnsNothingButKeepsTheBoxes) {
    QStringList boxes = WhiteBoxes();
    WhenShown<QColorDialog>([](QColorDialog* dialog) {
        QColorDialog::setCustomColor(2, QColor(0, 0, 0));
        dialog->reject();
    });
    TQtColorChooser chooser;
    // Cancel empties the result yet still writes the boxes back, so black in box 2 reads
    // "ColorC=0".
    EXPECT_EQ(chooser.Choose(nullptr, std::nullopt, boxes), std::nullopt);
    EXPECT_EQ(boxes[2], "ColorC=0");
}

} // namespace
