#pragma once

#include <string>
#include <vector>

#include "config/DataFolder.h"

// The name of the window's single-instance lock (a file "<name>.lock" in the runtime folder).
inline constexpr const char* kInstanceLockName = "CpbccwngUlgEbxbc";

// Where the window's lock file can be, for programs that do not load the toolkit: in
// $XDG_RUNTIME_DIR, in the toolkit's fallback runtime folder $TMPDIR/runtime-<user> (any such
// folder of this user), and as
// $TMPDIR/<name>-<uid>.lock when no runtime folder could be had ($TMPDIR defaults to /tmp).
std::vector<std::string> InstanceLockFiles(const TGetEnv& env = ProcessEnv);

// True when a running process holds one of these lock files: the window locks the file it
// created for as long as it runs, so a file left by a killed window does not count.
bool InstanceLockHeld(const std::vector<std::string>& lockFiles);
