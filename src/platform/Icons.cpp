// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Icons.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QWidget>

namespace {

// Reads a PNG as PNG: a reader left to guess the format loads every image plugin of the system
// (JPEG, GIF, SVG ...) to ask each, and they stay in memory for the whole run.
QPixmap ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QPixmap IconPixmap(const QString& name) {
    return ReadPng(QStringLiteral(":/icons/%1.png").arg(name));
}

QIcon IconResource(const QString& name) {
    const QPixmap picture = IconPixmap(name);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

TIconReadingStyle::TIconReadingStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

QIcon TIconReadingStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                      const QWidget* widget) const {
    const bool horizontal = icon == SP_ToolBarHorizontalExtensionButton;
    if (!horizontal && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The pictures Qt's common style draws these arrows with, in its own resources.
    const bool rtl =
        horizontal && (widget != nullptr ? widget->layoutDirection()
                                         : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    const QString stem = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-") +
                         (horizontal ? (rtl ? QStringLiteral("h-rtl-") : QStringLiteral("h-"))
                                     : QStringLiteral("v-"));
    static constexpr int kAcross[] = {8, 16, 32};
    static constexpr int kDown[] = {5, 10, 20};
    QIcon arrows;
    for (const int size : horizontal ? kAcross : kDown) {
        const QPixmap picture = ReadPng(stem + QString::number(size) + QStringLiteral(".png"));
        if (!picture.isNull())
            arrows.addPixmap(picture);
    }
    return arrows.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : arrows;
}
