// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures by name ("ICON_1" .. "ICON_10", "MAINICON"), from the resources
// compiled into the window. A missing name gives a null icon or pixmap.
QIcon IconResource(const QString& name);
QPixmap IconPixmap(const QString& name);
