// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Environment.h"

#include <cstdlib>

// An empty value is reported as unset, so callers see nullopt for both cases.
std::optional<std::string> ProcessEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}
