// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

// Looks up an environment variable; tests pass their own table instead of the process's.
using TGetEnv = std::function<std::optional<std::string>(const std::string&)>;

// The process environment. An empty variable counts as unset.
std::optional<std::string> ProcessEnv(const std::string& name);
