// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/DataFolder.h"

std::string DataFolderPath(const TGetEnv& env) {
    std::string folder;
    if (auto home = env("TOVAN_HOME"))
        folder = *home;
    else if (auto data = env("XDG_DATA_HOME"))
        folder = *data + "/tovan";
    else
        folder = env("HOME").value_or("") + "/.local/share/tovan";
    // Trailing slashes are dropped but a lone "/" stays. For example, "/data//" becomes "/data".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    // For example, InFolder("/d", "/etc/x") gives "/etc/x".
    if (!name.empty() && name.front() == '/')
        return name;
    return folder + "/" + name;
}
