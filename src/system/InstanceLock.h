// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "system/DataFolder.h"

// The name of the single-instance lock: a file "<name>.lock" in the user's runtime folder.
inline constexpr const char* kInstanceLockName = "CpbccwngUlgEbxbc";

// Where the lock file is, the same for the window and `tovan --import` wherever they were
// started from: "<name>.lock" in $XDG_RUNTIME_DIR when it is set and not empty; else in
// `runUserRoot`/<uid> when that is a folder (not a link) owned by this user, which a desktop
// session's runtime folder is also when a shell (cron, su, ssh) lost the variable; else
// "<name>-<uid>.lock" in $TMPDIR (default /tmp), a folder that every user shares.
std::string InstanceLockPath(const TGetEnv& env = ProcessEnv,
                             const std::string& runUserRoot = "/run/user");

// The socket through which a second start asks the running window to come forward: beside the
// lock file `lockPath`, named with ".socket" in place of ".lock".
std::string ShowRequestPath(const std::string& lockPath);

// One running Tovan per user, held as long as the object lives: flock on the lock file, so a
// killed holder frees it by itself. The file stays when the lock is released: removed, it could
// be locked at once by a process that opened it just before and by one that creates it anew.
// The toolkit's lock file of earlier versions flocks the same file, so their window counts too.
class TInstanceLock {
public:
    explicit TInstanceLock(std::string path);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // True when this object now holds the lock (also when it held it already); false when
    // another holder has it. Throws TFileError("Unable to lock <path>", reason) when the file
    // cannot be opened, or is not a regular file of this user: a link, a folder or another
    // user's file in its place is never taken for the lock.
    bool TryLock();

private:
    std::string FPath;
    int FFd = -1;
};
