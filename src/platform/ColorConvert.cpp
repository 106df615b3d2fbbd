// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ColorConvert.h"

namespace {

constexpr std::uint32_t kSystemFlag = 0x80000000u;

struct TSystemRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The palette role closest to each system colour number of the first platform: 0 scroll bar,
// 1 desktop, 2 active caption, 3 inactive caption, 4 menu, 5 window, 6 window frame, 7 menu
// text, 8 window text, 9 caption text, 10/11 borders, 12 application workspace, 13 highlight,
// 14 highlighted text, 15 button face, 16 button shadow, 17 grey text, 18 button text,
// 19 inactive caption text, 20 button highlight, 21 dark shadow, 22 light, 23 tool tip text,
// 24 tool tip background, 25 unused, 26 hot-tracked link, 27/28 caption gradients,
// 29 menu highlight, 30 menu bar.
std::optional<TSystemRole> SystemRole(std::uint32_t n) {
    constexpr auto A = QPalette::Active;
    constexpr auto D = QPalette::Disabled;
    constexpr auto I = QPalette::Inactive;
    static constexpr TSystemRole kRoles[] = {
        {A, QPalette::Button},
        {A, QPalette::Window},
        {A, QPalette::Highlight},
        {I, QPalette::Highlight},
        {A, QPalette::Window},
        {A, QPalette::Base},
        {A, QPalette::Shadow},
        {A, QPalette::WindowText},
        {A, QPalette::Text},
        {A, QPalette::HighlightedText},
        {A, QPalette::Button},
        {I, QPalette::Button},
        {A, QPalette::Mid},
        {A, QPalette::Highlight},
        {A, QPalette::HighlightedText},
        {A, QPalette::Button},
        {A, QPalette::Dark},
        {D, QPalette::Text},
        {A, QPalette::ButtonText},
        {I, QPalette::HighlightedText},
        {A, QPalette::Light},
        {A, QPalette::Shadow},
        {A, QPalette::Midlight},
        {A, QPalette::ToolTipText},
        {A, QPalette::ToolTipBase},
    };
    if (n < std::size(kRoles))
        return kRoles[n];
    switch (n) {
    case 26:
        return TSystemRole{A, QPalette::Link};
    case 27:
        return TSystemRole{A, QPalette::Highlight};
    case 28:
        return TSystemRole{I, QPalette::Highlight};
    case 29:
        return TSystemRole{A, QPalette::Highlight};
    case 30:
        return TSystemRole{A, QPalette::Window};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QColor> ToQColor(TColor value, const QPalette& palette) {
    if (value == ColorNone)
        return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(value);
    if ((bits & 0xFF000000u) == kSystemFlag) {
        const std::optional<TSystemRole> role = SystemRole(bits & 0x00FFFFFFu);
        if (!role)
            return std::nullopt;
        return palette.color(role->Group, role->Role);
    }
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(static_cast<std::uint32_t>(rgb.red()) |
                               static_cast<std::uint32_t>(rgb.green()) << 8 |
                               static_cast<std::uint32_t>(rgb.blue()) << 16);
}
