// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <optional>

#include "config/SettingsUnit.h"

class QWidget;

// The common colour dialog. Its sixteen custom colour boxes travel as texts "ColorA=<hex>" ..
// "ColorP=<hex>", the hexadecimal value in the settings' 0x00BBGGRR encoding.
class TColorChooser {
public:
    virtual ~TColorChooser() = default;
    // Runs the dialog starting on `initial` (none: the dialog's own start). `customColors`
    // goes in and comes back with what the user put into the boxes, also when cancelled.
    // Returns the chosen colour, or nullopt when the user cancelled.
    virtual std::optional<TColor> Choose(QWidget* parent, std::optional<TColor> initial,
                                         QStringList& customColors) = 0;
};

// QColorDialog, any colour allowed.
class TQtColorChooser final : public TColorChooser {
public:
    std::optional<TColor> Choose(QWidget* parent, std::optional<TColor> initial,
                                 QStringList& customColors) override;
};

// The text of custom colour box `box` (0 = "ColorA" .. 15 = "ColorP"): upper-case hexadecimal
// without leading zeros, so 0 gives "ColorA=0" and 0x8000000F "ColorA=8000000F".
QString CustomColorText(int box, TColor value);
// The value of a custom colour text ("ColorB=FF00"), or nullopt when it holds none.
std::optional<TColor> CustomColorValue(const QString& text);
