// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayPlatform.h"

#include "base/TextFile.h"

namespace {

bool IsSet(const TGetEnv& env, const char* name) {
    // A variable set to an empty text counts as unset, like a missing one.
    const std::optional<std::string> value = env(name);
    return value && !value->empty();
}

} // namespace

std::optional<std::string> ChooseQtPlatform(const TGetEnv& env) {
    if (IsSet(env, "QT_QPA_PLATFORM"))
        return std::nullopt;
    // XDG_SESSION_TYPE must equal "wayland" exactly; an unset variable compares as nullopt, which
    // is false.
    const bool wayland = IsSet(env, "WAYLAND_DISPLAY") || env("XDG_SESSION_TYPE") == "wayland";
    if (wayland && IsSet(env, "DISPLAY"))
        return "xcb";
    return std::nullopt;
}

std::string NoDisplayMessage(const TGetEnv& env) {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!IsSet(env, name))
            continue;
        // Each set variable adds "NAME=value", with a space between entries, for example
        // "DISPLAY=:0 WAYLAND_DISPLAY=wayland-0". The value is read again here because IsSet only
        // tells whether it is non-empty.
        named += (named.empty() ? "" : " ") + std::string(name) + "=" +
                 ControlCharactersVisible(*env(name));
    }
    if (named.empty())
        named = "DISPLAY and WAYLAND_DISPLAY are not set";
    return "tovan: no graphical display was found (" + named +
           ")\ntovan: 'tovan --print' prints today's lines without a display\n";
}
