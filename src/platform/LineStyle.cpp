// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LineStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "platform/ColorConvert.h"

namespace {

// Only face, bold and italic are set; callers set the size.
QFont Face(const TFontSettings& settings) {
    QFont font(QString::fromStdString(settings.Name));
    font.setBold(settings.Bold);
    font.setItalic(settings.Italic);
    return font;
}

} // namespace

int FontPixelSize(const TFontSettings& settings, int dpi, int maxHeight) {
    const int pixels = settings.PixelHeight(dpi);
    // A non-positive pixel height gives 0, which callers take as "keep the toolkit's size".
    if (pixels <= 0)
        return 0;
    // A maxHeight below 1 counts as 1. INT_MAX means no limit, so no font needs measuring.
    int size = std::min(pixels, std::max(maxHeight, 1));
    if (maxHeight == INT_MAX)
        return size;
    // A line of the font is a little taller than its pixel size: shrink until it fits.
    QFont font = Face(settings);
    for (;;) {
        font.setPixelSize(size);
        const int height = QFontMetrics(font).height();
        if (height <= maxHeight || size == 1)
            return size;
        // The next try scales the size by maxHeight/height and is at least one smaller, so the
        // loop always ends, at 1 at the latest; the multiplication is done in long long so it
        // cannot overflow. Example: size 100, height 117, maxHeight 50 gives 100*50/117 = 42.
        size =
            std::max(1, std::min(size - 1, int(static_cast<long long>(size) * maxHeight / height)));
    }
}

int LineHeight(const TFontSettings& settings, int dpi, int maxHeight) {
    // Clamping to INT_MAX - 2 first keeps the added 2 pixels from overflowing.
    return std::min(FontPixelSize(settings, dpi, maxHeight), INT_MAX - 2) + 2;
}

QFont ToQFont(const TFontSettings& settings, int dpi, int maxHeight) {
    QFont font = Face(settings);
    const int pixels = FontPixelSize(settings, dpi, maxHeight);
    // When the size is 0 the font keeps the toolkit's default size.
    if (pixels > 0)
        font.setPixelSize(pixels);
    return font;
}

int ScreenLineHeight(const QWidget* widget) {
    const QScreen* screen = widget->screen();
    const int height = screen != nullptr ? screen->availableGeometry().height() : 0;
    // With no screen, or an area of zero height, the result is INT_MAX, meaning no limit.
    return height > 0 ? height : INT_MAX;
}

void ApplyFont(QWidget* widget, const TFontSettings& settings, int maxHeight) {
    // A maxHeight of 0 or less means the height of the widget's screen.
    widget->setFont(ToQFont(settings, widget->logicalDpiY(),
                            maxHeight > 0 ? maxHeight : ScreenLineHeight(widget)));
    // System colours are the desktop's, not what this program made of the widget's palette.
    const QPalette standard = QApplication::palette(widget);
    QPalette palette = widget->palette();
    palette.setColor(
        QPalette::WindowText,
        ToQColor(settings.Color, standard).value_or(standard.color(QPalette::WindowText)));
    widget->setPalette(palette);
}

void ApplyBackground(QWidget* widget, TColor color) {
    const std::optional<QColor> qcolor = ToQColor(color, QApplication::palette(widget));
    if (!qcolor) {
        // With no colour, fill is turned off and the palette's Window colour is left as it was.
        widget->setAutoFillBackground(false);
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, *qcolor);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
