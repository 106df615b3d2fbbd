// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "base/Environment.h"

// Where Tovan keeps its files: $TOVAN_HOME, else $XDG_DATA_HOME/tovan, else
// $HOME/.local/share/tovan. Empty variables count as unset. Ends without "/".
std::string DataFolderPath(const TGetEnv& env = ProcessEnv);

// `name` inside `folder`, unless it is already a full path.
std::string InFolder(const std::string& folder, const std::string& name);
