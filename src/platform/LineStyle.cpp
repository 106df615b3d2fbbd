#include "platform/LineStyle.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/ColorConvert.h"

QFont ToQFont(const TFontSettings& settings, int dpi) {
    QFont font(QString::fromStdString(settings.Name));
    // Any size is allowed, so the magnitude is taken in 64 bits (the height can be INT_MIN).
    const long long pixels = std::llabs(settings.PixelHeight(dpi));
    if (pixels > 0)
        font.setPixelSize(static_cast<int>(std::min<long long>(pixels, INT_MAX)));
    font.setBold(settings.Bold);
    font.setItalic(settings.Italic);
    return font;
}

void ApplyFont(QWidget* widget, const TFontSettings& settings) {
    widget->setFont(ToQFont(settings, widget->logicalDpiY()));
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
        widget->setAutoFillBackground(false);
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, *qcolor);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
