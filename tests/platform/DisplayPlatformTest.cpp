// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayPlatform.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// One environment and the platform expected back; nullopt means ChooseQtPlatform names none.
struct TPlatformCase {
    const char* Label;
    std::map<std::string, std::string> Env;
    std::optional<std::string> Platform;
};

TEST(ChooseQtPlatform, PrefersXWaylandUnlessTheUserChose) {
    // Only a Wayland session, seen from WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland, together with
    // a non-empty DISPLAY gives "xcb", and only while QT_QPA_PLATFORM is unset or empty.
    const TPlatformCase cases[] = {
        {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, std::nullopt},
        {"Wayland with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "xcb"},
        {"Wayland session type with XWayland",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}},
         "xcb"},
        {"Wayland without XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
        {"Wayland, empty DISPLAY",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}},
         std::nullopt},
        {"user chose Wayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         std::nullopt},
        {"user chose offscreen",
         {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}},
         std::nullopt},
        {"empty choice counts as none",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
         "xcb"},
        {"no display at all", {}, std::nullopt},
    };
    for (const TPlatformCase& c : cases) {
        // Looks names up in the case's map instead of the real environment; an absent name gives
        // nullopt, so a variable set to "" is told apart from an unset one.
        const TGetEnv env = [&c](const std::string& name) -> std::optional<std::string> {
            const auto it = c.Env.find(name);
            return it == c.Env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        EXPECT_EQ(ChooseQtPlatform(env), c.Platform) << c.Label;
    }
}

} // namespace
