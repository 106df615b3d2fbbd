#include "config/InstanceLock.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The toolkit's fallback runtime folders: "runtime-<user>" in the temporary folder, owned by
// this user. Found by owner rather than by user name, which a static program cannot look up.
std::vector<std::string> FallbackRuntimeFolders(const std::string& temp) {
    std::vector<std::string> folders;
    DIR* dir = ::opendir(temp.c_str());
    if (dir == nullptr)
        return folders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st {};
        if (name.rfind("runtime-", 0) == 0 &&
            ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
            folders.push_back(temp + "/" + name);
    }
    ::closedir(dir);
    return folders;
}

} // namespace

std::vector<std::string> InstanceLockFiles(const TGetEnv& env) {
    const std::string name = kInstanceLockName;
    std::string temp = env("TMPDIR").value_or("/tmp");
    while (temp.size() > 1 && temp.back() == '/')
        temp.pop_back();
    std::vector<std::string> files;
    if (const auto runtime = env("XDG_RUNTIME_DIR"))
        files.push_back(*runtime + "/" + name + ".lock");
    for (const std::string& folder : FallbackRuntimeFolders(temp))
        files.push_back(folder + "/" + name + ".lock");
    files.push_back(temp + "/" + name + "-" + std::to_string(::getuid()) + ".lock");
    return files;
}

bool InstanceLockHeld(const std::vector<std::string>& lockFiles) {
    for (const std::string& file : lockFiles) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        // Only a test of the lock: a free one is let go at once.
        const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}
