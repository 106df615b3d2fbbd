// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

// The top-left corner at which `window` lies inside `area` (a screen's available geometry):
// moved in across any edge it crosses. A window wider or taller than the area starts at the
// area's left or top edge, so its title bar and menu stay within reach.
QPoint KeepInside(const QRect& window, const QRect& area);
