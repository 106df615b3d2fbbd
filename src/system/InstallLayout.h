// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Where `tovan` and the window program `tovan-window` find each other: side by side in a build
// folder, or installed, `tovan` among the commands and the window among the helper programs.
// Each list holds full paths, the first that exists wins.

// The window programs `tovan` at `tovanPath` may start.
std::vector<std::string> WindowProgramCandidates(const std::string& tovanPath);

// The `tovan` programs that belong to the window program at `windowPath`: a start-up entry
// starts that one.
std::vector<std::string> TovanProgramCandidates(const std::string& windowPath);

// The help page that an installed window program at `windowPath` comes with, in its install's
// documentation folder. A window in a build folder has none there.
std::string InstalledHelpPage(const std::string& windowPath);

// The sound module of the window program at `windowPath`, which it loads when it first plays a
// sound: beside it, in a build folder as installed.
std::string SoundModulePath(const std::string& windowPath);

// The network module of the window program at `windowPath` (address books' fetching and the
// secret store), which it loads when it first needs one of them: beside it, as the sound module.
std::string NetworkModulePath(const std::string& windowPath);
