// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <climits>

#include "config/SettingsUnit.h"

class QWidget;

// How the settings' fonts and colours look on widgets: the main window's lines and the
// preview of the font and colour dialog use the same rules.

// The pixel size that a settings font gets at `dpi`: the pixel height of its point size (a
// negative size counts as its magnitude; 0 keeps the toolkit's size and gives 0), made smaller
// where needed so that one line of the font is at most `maxHeight` pixels high. The stored size
// may be anything; a screen can show no line taller than itself.
int FontPixelSize(const TFontSettings& font, int dpi, int maxHeight = INT_MAX);

// The room one line of the font takes in the window's column, from its top to the next line's:
// FontPixelSize and 2 pixels, never more than an int holds. The one place the line layout
// takes a font's height from.
int LineHeight(const TFontSettings& font, int dpi, int maxHeight = INT_MAX);

// The toolkit font of a settings font at `dpi` dots per inch: the face, FontPixelSize, bold,
// italic.
QFont ToQFont(const TFontSettings& font, int dpi, int maxHeight = INT_MAX);

// The tallest line that `widget`'s screen can show: the height of its available area.
int ScreenLineHeight(const QWidget* widget);

// Gives `widget` the font, its lines at most `maxHeight` pixels high (by default what its
// screen can show), and its colour as text colour; with no colour the text takes the
// toolkit's default colour.
void ApplyFont(QWidget* widget, const TFontSettings& font, int maxHeight = 0);

// Fills the background of `widget` with `color`; with no colour what lies behind shows through.
void ApplyBackground(QWidget* widget, TColor color);
