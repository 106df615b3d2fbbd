// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <optional>

#include "config/SettingsUnit.h"

// Colours of the settings (TColor): 0x00BBGGRR with red in the low byte, 0x80000000 + n for
// system colour n, ColorNone for no colour.

// The colour a value stands for; system colours are taken from `palette`. No colour (and a
// system colour number that names nothing) gives nullopt.
std::optional<QColor> ToQColor(TColor value, const QPalette& palette);

// The 0x00BBGGRR value of an explicit colour (alpha is dropped).
TColor FromQColor(const QColor& color);
