// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/InstallLayout.h"

#include <filesystem>

// The relative paths between the two installed folders come from the build's install
// directories, so that a tree installed under any prefix, or moved whole, still works.
#if !defined(TOVAN_BIN_TO_WINDOW) || !defined(TOVAN_WINDOW_TO_BIN) || !defined(TOVAN_WINDOW_TO_DOC)
#error                                                                                             \
    "TOVAN_BIN_TO_WINDOW, TOVAN_WINDOW_TO_BIN and TOVAN_WINDOW_TO_DOC must be defined by the build"
#endif

namespace {

// `name` in `relative` to the folder of `program`, without "..": the path goes into start-up
// entries.
std::string Beside(const std::string& program, const char* relative, const char* name) {
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    return (folder / relative / name).lexically_normal().string();
}

} // namespace

std::vector<std::string> WindowProgramCandidates(const std::string& tovanPath) {
    return {Beside(tovanPath, ".", "tovan-window"),
            Beside(tovanPath, TOVAN_BIN_TO_WINDOW, "tovan-window")};
}

std::vector<std::string> TovanProgramCandidates(const std::string& windowPath) {
    return {Beside(windowPath, ".", "tovan"), Beside(windowPath, TOVAN_WINDOW_TO_BIN, "tovan")};
}

std::string InstalledHelpPage(const std::string& windowPath) {
    return Beside(windowPath, TOVAN_WINDOW_TO_DOC, "help/index.html");
}

std::string SoundModulePath(const std::string& windowPath) {
    return Beside(windowPath, ".", "tovan-sound.so");
}
