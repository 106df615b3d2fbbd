#include "platform/DisplayPlatform.h"

namespace {

bool IsSet(const TGetEnv& env, const char* name) {
    const std::optional<std::string> value = env(name);
    return value && !value->empty();
}

} // namespace

std::optional<std::string> ChooseQtPlatform(const TGetEnv& env) {
    if (IsSet(env, "QT_QPA_PLATFORM"))
        return std::nullopt;
    const bool wayland = IsSet(env, "WAYLAND_DISPLAY") || env("XDG_SESSION_TYPE") == "wayland";
    if (wayland && IsSet(env, "DISPLAY"))
        return "xcb";
    return std::nullopt;
}
