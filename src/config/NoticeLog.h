// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <string>

#include "base/Date.h"

// The birthday notifications sent today, kept in the data folder so that a restart on the same
// day does not send them again.
inline constexpr const char* kNoticeLogFileName = "tovan.notified";

// The keys of the notices sent on `today`. Empty when the file is missing, belongs to another
// day, cannot be read, is larger than any real log or is no regular file; lines that could not
// have been written (control characters, overlong) are left out. Never throws.
std::set<std::string> ReadNoticeLog(const std::string& fileName, const TDate& today);

// Replaces the file with `today` and `keys` in one atomic write; keys that could not be read
// back are left out. Throws TFileError("Unable to write to <name>", reason).
void WriteNoticeLog(const std::string& fileName, const TDate& today,
                    const std::set<std::string>& keys);
