// SPDX-License-Identifier: GPL-3.0-or-later
// The settings' fonts and colours as the window's lines and the dialog's preview show them.
#include <QApplication>
#include <QLabel>
#include <climits>
#include <gtest/gtest.h>

#include "platform/LineStyle.h"

namespace {

TEST(LineStyle, FontTakesFacePixelHeightAndStyle) {
    const struct {
        const char* label;
        TFontSettings font;
        int dpi;
        int pixels; // -1: the toolkit's own size
    } cases[] = {
        {"10 points at 96 dpi", TFontSettings{.Size = 10}, 96, 13},
        {"72 points at 96 dpi", TFontSettings{.Size = 72, .Bold = true}, 96, 96},
        {"12 points at 120 dpi", TFontSettings{.Size = 12, .Italic = true}, 120, 20},
        {"negative size counts as its magnitude",
         TFontSettings{.Size = -10, .Bold = true, .Italic = true}, 96, 13},
        {"size 0 keeps the toolkit's size", TFontSettings{.Size = 0}, 96, -1},
        {"no upper limit", TFontSettings{.Size = 100000}, 96, 133333},
        // 1610612736 * 96 / 72 is 2^31: the height comes back as INT_MIN.
        {"a height of INT_MIN", TFontSettings{.Size = 1610612736}, 96, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QFont font = ToQFont(c.font, c.dpi);
        EXPECT_EQ(font.family(), "Courier New");
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.bold(), c.font.Bold);
        EXPECT_EQ(font.italic(), c.font.Italic);
    }
}

// One line takes its font's pixel size and 2 pixels, whatever the stored size: the layout adds
// them up line by line.
TEST(LineStyle, LineHeightIsThePixelSizeAndTwoWithinWhatAnIntHolds) {
    const struct {
        const char* Label;
        int Size;
        int MaxHeight;
        int Height;
    } cases[] = {
        {"10 points", 10, INT_MAX, 15},
        {"negative size", -10, INT_MAX, 15},
        {"size 0", 0, INT_MAX, 2},
        {"2^31 pixels", 1610612736, INT_MAX, INT_MAX},
        {"INT_MIN points", INT_MIN, INT_MAX, INT_MAX},
        {"INT_MAX points", INT_MAX, INT_MAX, INT_MAX},
        {"INT_MIN points on a screen", INT_MIN, 800, 802},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const int height = LineHeight(TFontSettings{.Size = c.Size}, 96, c.MaxHeight);
        if (c.MaxHeight == INT_MAX) {
            EXPECT_EQ(height, c.Height);
        } else {
            // The font is made smaller until one line of it fits the screen: some leading
            // comes on top of its pixel size.
            EXPECT_LE(height, c.Height);
            EXPECT_GT(height, c.Height * 3 / 4);
        }
    }
}

TEST(LineStyle, NoColourGivesTheDefaultTextColourBack) {
    QLabel line;
    const QColor standard = QApplication::palette(&line).color(QPalette::WindowText);
    ASSERT_NE(standard, QColor(255, 0, 0));
    ApplyFont(&line, TFontSettings{.Size = 10, .Color = 0x0000FF});
    EXPECT_EQ(line.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ApplyFont(&line, TFontSettings{.Size = 10, .Color = ColorNone});
    EXPECT_EQ(line.palette().color(QPalette::WindowText), standard);
    // A system colour is the desktop's, not the red the line had before.
    ApplyFont(&line, TFontSettings{.Size = 10, .Color = 0x0000FF});
    ApplyFont(&line,
              TFontSettings{.Size = 10, .Color = static_cast<TColor>(0x80000007)}); // menu text
    EXPECT_EQ(line.palette().color(QPalette::WindowText), standard);
}

TEST(LineStyle, BackgroundFillsOrLetsThrough) {
    QWidget panel;
    ApplyBackground(&panel, 0x00FFFF);
    EXPECT_TRUE(panel.autoFillBackground());
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(255, 255, 0));
    ApplyBackground(&panel, ColorNone);
    EXPECT_FALSE(panel.autoFillBackground());
}

} // namespace
