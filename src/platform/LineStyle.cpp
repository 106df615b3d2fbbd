#include "platform/LineStyle.h"

#include <QApplication>
#include <QWidget>
#include <cmath>

#include "platform/ColorConvert.h"

QFont ToQFont(const TFontSettings& settings, int dpi) {
    QFont font(QString::fromStdString(settings.Name));
    const int pixels = std::abs(settings.PixelHeight(dpi));
    if (pixels > 0)
        font.setPixelSize(pixels);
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
