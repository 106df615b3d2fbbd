// SPDX-License-Identifier: GPL-3.0-or-later
// The settings' colour encoding, as the window and the dialogs turn it into colours.
#include <QPalette>
#include <gtest/gtest.h>

#include "platform/ColorConvert.h"

namespace {

// A palette whose roles are all different, so that each system colour shows which it took.
QPalette DistinctPalette() {
    QPalette palette;
    const QPalette::ColorRole roles[] = {
        QPalette::Window,      QPalette::WindowText,      QPalette::Base,
        QPalette::Text,        QPalette::Button,          QPalette::ButtonText,
        QPalette::Highlight,   QPalette::HighlightedText, QPalette::ToolTipBase,
        QPalette::ToolTipText, QPalette::Light,           QPalette::Dark,
        QPalette::Mid,         QPalette::Shadow,          QPalette::Midlight,
        QPalette::Link};
    // The 16 roles get shades 10, 23, …, 205 (10 + 15 × 13). Every red value differs, and 255 -
    // shade stays between 50 and 245.
    int shade = 10;
    for (const QPalette::ColorRole role : roles) {
        // setColor without a group sets every colour group, so the Active lookups in the
        // system-colour test find these values.
        palette.setColor(role, QColor(shade, 255 - shade, shade / 2));
        shade += 13;
    }
    return palette;
}

} // namespace

TEST(MainWindowColors, ExplicitColoursHaveRedInTheLowByte) {
    const QPalette palette = DistinctPalette();
    // The red channel is the low byte, so 0x123456 is red 0x56, green 0x34 and blue 0x12. This is
    // the reverse of the usual HTML order.
    const std::pair<TColor, QColor> cases[] = {
        {0x000000, QColor(0, 0, 0)},          {0x0000FF, QColor(255, 0, 0)},
        {0x00FF00, QColor(0, 255, 0)},        {0xFF0000, QColor(0, 0, 255)},
        {0x123456, QColor(0x56, 0x34, 0x12)}, {0x00FFFFFF, QColor(255, 255, 255)},
    };
    for (const auto& [value, colour] : cases) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(ToQColor(value, palette).has_value());
        EXPECT_EQ(*ToQColor(value, palette), colour);
        // FromQColor must give back the exact encoded value, so each explicit colour survives a
        // round trip through QColor.
        EXPECT_EQ(FromQColor(colour), value) << "and back";
    }
}

TEST(MainWindowColors, SystemColoursComeFromThePalette) {
    const QPalette palette = DistinctPalette();
    // A value with the high bit set names a palette role rather than an RGB value; the palette's
    // distinct shades show which role was read.
    const std::pair<TColor, QPalette::ColorRole> cases[] = {
        {static_cast<TColor>(0x8000000F), QPalette::Button},     // button face
        {static_cast<TColor>(0x80000001), QPalette::Window},     // desktop
        {static_cast<TColor>(0x80000005), QPalette::Base},       // window
        {static_cast<TColor>(0x80000008), QPalette::Text},       // window text
        {static_cast<TColor>(0x80000012), QPalette::ButtonText}, // button text
        {static_cast<TColor>(0x8000000D), QPalette::Highlight},  // highlight
        {static_cast<TColor>(0x80000018), QPalette::ToolTipBase},
    };
    for (const auto& [value, role] : cases) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(ToQColor(value, palette).has_value());
        EXPECT_EQ(*ToQColor(value, palette), palette.color(QPalette::Active, role));
    }
}

TEST(MainWindowColors, NoColourAndUnknownSystemColoursGiveNothing) {
    const QPalette palette = DistinctPalette();
    // Both ColorNone and system values that the mapping does not know give an empty optional,
    // never a guessed colour.
    for (const TColor value :
         {ColorNone, static_cast<TColor>(0x80000019), static_cast<TColor>(0x800000FF)})
        EXPECT_FALSE(ToQColor(value, palette).has_value()) << value;
}
