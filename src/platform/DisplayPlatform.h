// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "base/Environment.h"

// The Qt platform plug-in the window asks for, or nothing to leave the choice to Qt. On a
// Wayland desktop that offers XWayland (DISPLAY is set) the window runs on X11: only there can
// it place itself where it was and keep out of the taskbar. A QT_QPA_PLATFORM the user set
// always wins.
std::optional<std::string> ChooseQtPlatform(const TGetEnv& env = ProcessEnv);

// What the window says when the toolkit finds no display to start on: the display variables
// that are set (control characters made visible), or that none is, and where to turn instead.
// Two lines, each ending in a line break.
std::string NoDisplayMessage(const TGetEnv& env = ProcessEnv);
