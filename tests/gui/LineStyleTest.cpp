// The settings' fonts and colours as the window's lines and the dialog's preview show them.
#include <QApplication>
#include <QLabel>
#include <climits>
#include <gtest/gtest.h>

#include "platform/LineStyle.h"

namespace {

TFontSettings Font(int size, bool bold, bool italic, TColor color = 0) {
    TFontSettings font;
    font.Size = size;
    font.Bold = bold;
    font.Italic = italic;
    font.Color = color;
    return font;
}

TEST(LineStyle, FontTakesFacePixelHeightAndStyle) {
    const struct {
        const char* label;
        TFontSettings font;
        int dpi;
        int pixels; // -1: the toolkit's own size
    } cases[] = {
        {"10 points at 96 dpi", Font(10, false, false), 96, 13},
        {"72 points at 96 dpi", Font(72, true, false), 96, 96},
        {"12 points at 120 dpi", Font(12, false, true), 120, 20},
        {"negative size counts as its magnitude", Font(-10, true, true), 96, 13},
        {"size 0 keeps the toolkit's size", Font(0, false, false), 96, -1},
        {"no upper limit", Font(100000, false, false), 96, 133333},
        // 1610612736 * 96 / 72 is 2^31: the height comes back as INT_MIN.
        {"a height of INT_MIN", Font(1610612736, false, false), 96, INT_MAX},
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

TEST(LineStyle, NoColourGivesTheDefaultTextColourBack) {
    QLabel line;
    const QColor standard = QApplication::palette(&line).color(QPalette::WindowText);
    ASSERT_NE(standard, QColor(255, 0, 0));
    ApplyFont(&line, Font(10, false, false, 0x0000FF));
    EXPECT_EQ(line.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ApplyFont(&line, Font(10, false, false, ColorNone));
    EXPECT_EQ(line.palette().color(QPalette::WindowText), standard);
    // A system colour is the desktop's, not the red the line had before.
    ApplyFont(&line, Font(10, false, false, 0x0000FF));
    ApplyFont(&line, Font(10, false, false, static_cast<TColor>(0x80000007))); // menu text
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
