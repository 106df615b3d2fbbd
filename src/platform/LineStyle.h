#pragma once

#include <QFont>

#include "config/SettingsUnit.h"

class QWidget;

// How the settings' fonts and colours look on widgets: the main window's lines and the
// preview of the font and colour dialog use the same rules.

// The toolkit font of a settings font at `dpi` dots per inch: the face, the pixel height of the
// point size (a negative size counts as its magnitude, 0 keeps the toolkit's size), bold, italic.
QFont ToQFont(const TFontSettings& font, int dpi);

// Gives `widget` the font and its colour as text colour; with no colour the text takes the
// toolkit's default colour.
void ApplyFont(QWidget* widget, const TFontSettings& font);

// Fills the background of `widget` with `color`; with no colour what lies behind shows through.
void ApplyBackground(QWidget* widget, TColor color);
