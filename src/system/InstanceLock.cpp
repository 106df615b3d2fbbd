// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "base/TextFile.h"

namespace {

std::string WithoutFinalSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool IsOwnFolder(const std::string& folder) {
    struct stat st {};
    // Uses lstat, so a link to a folder is refused; the folder must belong to the effective user.
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

std::string InstanceLockPath(const TGetEnv& env, const std::string& runUserRoot) {
    const std::string name = kInstanceLockName;
    const std::string uid = std::to_string(::getuid());
    if (const auto runtime = env("XDG_RUNTIME_DIR"); runtime && !runtime->empty())
        return WithoutFinalSlashes(*runtime) + "/" + name + ".lock";
    const std::string runUser = WithoutFinalSlashes(runUserRoot) + "/" + uid;
    if (IsOwnFolder(runUser))
        return runUser + "/" + name + ".lock";
    // The temporary folder is shared by every user: the user's id keeps the locks apart.
    std::string temp = env("TMPDIR").value_or("");
    if (temp.empty())
        temp = "/tmp";
    return WithoutFinalSlashes(temp) + "/" + name + "-" + uid + ".lock";
}

std::string ShowRequestPath(const std::string& lockPath) {
    const std::string suffix = ".lock";
    // For example, "/run/user/1000/x.lock" gives "/run/user/1000/x.socket", while a path without
    // ".lock" just gets ".socket" appended.
    const bool hasSuffix =
        lockPath.size() >= suffix.size() &&
        lockPath.compare(lockPath.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (hasSuffix ? lockPath.substr(0, lockPath.size() - suffix.size()) : lockPath) + ".socket";
}

TInstanceLock::TInstanceLock(std::string path) : FPath(std::move(path)) {}

TInstanceLock::~TInstanceLock() {
    if (FFd >= 0)
        ::close(FFd);
}

bool TInstanceLock::TryLock() {
    // A second call while the lock is held returns true without opening the file again.
    if (FFd >= 0)
        return true;
    const auto fail = [this](const std::string& reason) {
        return TFileError("Unable to lock " + FPath, reason);
    };
    const int fd =
        ::open(FPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0)
        throw fail(std::strerror(errno));
    struct stat st {};
    std::string refused;
    // The checks use fstat on the opened descriptor, so the file checked is the very file that
    // gets locked.
    if (::fstat(fd, &st) != 0)
        refused = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        refused = "not a regular file";
    else if (st.st_uid != ::geteuid())
        refused = "owned by another user";
    else if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        FFd = fd;
        return true;
    } else if (errno != EWOULDBLOCK)
        refused = std::strerror(errno);
    ::close(fd);
    if (!refused.empty())
        throw fail(refused);
    // Reached only when another holder has the lock, since `refused` stayed empty.
    return false;
}
