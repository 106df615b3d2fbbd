// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempDir.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TTempDir::TTempDir() {
    // mkdtemp fills in the XXXXXX in place and creates the folder with owner-only access, so the
    // string becomes the folder's path.
    std::string pattern = (fs::temp_directory_path() / "tovan-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TTempDir::~TTempDir() {
    // The error_code overloads keep the destructor from throwing; a folder that cannot be removed
    // is left behind.
    std::error_code ec;
    // A test may have made the folder read-only; give it back before removing.
    fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(FPath, ec);
}

std::string TTempDir::File(const std::string& name) const {
    return FPath + "/" + name;
}

std::map<std::string, std::string> Snapshot(const TTempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        files[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
    return files;
}

void TTempDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TTempDir::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    // A file that cannot be opened reads as "<missing>", so tests can compare it like any
    // contents.
    if (!in)
        return "<missing>";
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The old directory is taken before changing. If `dir` does not exist, current_path throws and no
// destructor runs.
TChdir::TChdir(const std::string& dir) : FOld(fs::current_path().string()) {
    fs::current_path(dir);
}

TChdir::~TChdir() {
    std::error_code ec;
    fs::current_path(FOld, ec);
}

// SIGXFSZ is set to ignore first and the old handler is saved. While ignored, a write past the
// limit fails with EFBIG instead of killing the process.
TFileSizeLimit::TFileSizeLimit(unsigned long bytes) : FOldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("getrlimit failed");
    FOldSoft = limit.rlim_cur;
    // Only the soft limit changes. The hard limit stays, so the destructor may raise the soft
    // limit back to FOldSoft.
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("setrlimit failed");
}

TFileSizeLimit::~TFileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = FOldSoft;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, FOldHandler);
}

void RunUnprivileged(const TTempDir& dir, const std::function<void()>& body) {
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    // As root, the folder is given to nobody first, so the child can still write in it after
    // giving up root.
    if (root && ::chown(dir.Path().c_str(), kNobody, kNobody) != 0) {
        ADD_FAILURE() << "cannot hand " << dir.Path() << " to nobody: " << std::strerror(errno);
        return;
    }
    std::fflush(nullptr); // or the child would print what is buffered here a second time
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed: " << std::strerror(errno);
        return;
    }
    if (child == 0) {
        int status = 0;
        // The order matters: groups and gid are dropped before setuid, since afterwards the
        // process may no longer change them.
        if (root &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            std::fprintf(stderr, "cannot become nobody: %s\n", std::strerror(errno));
            status = 2;
        } else {
            try {
                body();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "unexpected exception: " << e.what();
            }
            // The child's failures live only in its own gtest state. They become exit status 1,
            // while 2 means it could not become nobody.
            status = ::testing::Test::HasFailure() ? 1 : 0;
        }
        std::fflush(nullptr);
        ::_exit(status); // no destructors: the folders belong to the parent
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal fails here too, since WIFEXITED is then false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged part failed (see its messages above)";
}
