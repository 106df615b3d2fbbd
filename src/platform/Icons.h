// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>
#include <QString>

// The program's pictures by name ("ICON_1" .. "ICON_10", "MAINICON"), from the resources
// compiled into the window. A missing name gives a null icon or pixmap.
QIcon IconResource(const QString& name);
QPixmap IconPixmap(const QString& name);

// The application's style with the menu bar's extension arrows read as PNG by name. Qt's own
// style reads them with a reader that guesses the format, which loads every image plugin of the
// system at the window's start. Everything else is the style the user or the desktop chose.
class TIconReadingStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit TIconReadingStyle(const QString& baseStyle);
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
