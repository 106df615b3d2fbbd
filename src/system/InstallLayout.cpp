// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/InstallLayout.h"

#include <string_view>

// The relative paths between the two installed folders come from the build's install
// directories, so that a tree installed under any prefix, or moved whole, still works.
#if !defined(TOVAN_BIN_TO_WINDOW) || !defined(TOVAN_WINDOW_TO_BIN) || !defined(TOVAN_WINDOW_TO_DOC)
#error                                                                                             \
    "TOVAN_BIN_TO_WINDOW, TOVAN_WINDOW_TO_BIN and TOVAN_WINDOW_TO_DOC must be defined by the build"
#endif

namespace {

// The path without "." and empty parts, each ".." taken back against the part before it (at the
// root there is none to take back): the path goes into start-up entries.
std::string NormalPath(std::string_view path) {
    const bool absolute = path.starts_with('/');
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part != "..")
            parts.push_back(part);
        else if (!parts.empty() && parts.back() != "..")
            parts.pop_back();
        else if (!absolute)
            parts.push_back(part);
    }
    std::string normal = absolute ? "/" : "";
    for (const std::string_view part : parts)
        normal.append(normal.empty() || normal.back() == '/' ? "" : "/").append(part);
    return normal.empty() ? "." : normal;
}

// `name` in `relative` to the folder of `program`.
std::string Beside(const std::string& program, const char* relative, const char* name) {
    const std::size_t slash = program.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : program.substr(0, slash + 1);
    return NormalPath(folder + "/" + relative + "/" + name);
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

std::string NetworkModulePath(const std::string& windowPath) {
    return Beside(windowPath, ".", "tovan-network.so");
}
