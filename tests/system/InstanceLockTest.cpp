// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/InstanceLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "base/TextFile.h"

namespace fs = std::filesystem;

namespace {

// The file name that every lock path in these tests ends with, or is compared to.
const std::string kLockFile = std::string(kInstanceLockName) + ".lock";
// The real user id, which every expected path names.
const std::string kUid = std::to_string(::getuid());
constexpr uid_t kNobody = 65534;

// The lookup answers only from the map: a missing name gives nullopt, while an empty value comes
// back as an empty string, which the cases rely on.
TGetEnv EnvOf(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        const auto found = vars.find(name);
        if (found == vars.end())
            return std::nullopt;
        return found->second;
    };
}

// What stands at /run/user/<uid> in a case.
enum class TRunUser { Missing, OwnFolder, File, LinkToOwnFolder };

// Each case sets up an environment and what stands at <root>/<uid>, then checks the single path
// InstanceLockPath picks.
TEST(InstanceLockTest, ThePlaceDoesNotDependOnHowTheProgramWasStarted) {
    struct TCase {
        const char* Label;
        std::map<std::string, std::string> Env;
        TRunUser RunUser;
        std::string Expected; // "$RUN" stands for the run-user root of the case
    } const cases[] = {
        {"runtime folder of the session",
         {{"XDG_RUNTIME_DIR", "/x/run"}},
         TRunUser::OwnFolder,
         "/x/run/" + kLockFile},
        {"runtime folder with a final slash",
         {{"XDG_RUNTIME_DIR", "/x/run/"}},
         TRunUser::Missing,
         "/x/run/" + kLockFile},
        {"a shell without the variable finds the session's folder",
         {{"TMPDIR", "/t"}},
         TRunUser::OwnFolder,
         "$RUN/" + kUid + "/" + kLockFile},
        {"an empty variable counts as unset",
         {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", "/t"}},
         TRunUser::OwnFolder,
         "$RUN/" + kUid + "/" + kLockFile},
        {"no session folder: the temporary folder, by user id",
         {{"TMPDIR", "/t/"}},
         TRunUser::Missing,
         "/t/" + std::string(kInstanceLockName) + "-" + kUid + ".lock"},
        {"no TMPDIR either",
         {},
         TRunUser::Missing,
         "/tmp/" + std::string(kInstanceLockName) + "-" + kUid + ".lock"},
        {"empty TMPDIR",
         {{"TMPDIR", ""}},
         TRunUser::Missing,
         "/tmp/" + std::string(kInstanceLockName) + "-" + kUid + ".lock"},
        {"a file in the folder's place",
         {{"TMPDIR", "/t"}},
         TRunUser::File,
         "/t/" + std::string(kInstanceLockName) + "-" + kUid + ".lock"},
        {"a link in the folder's place",
         {{"TMPDIR", "/t"}},
         TRunUser::LinkToOwnFolder,
         "/t/" + std::string(kInstanceLockName) + "-" + kUid + ".lock"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // A fresh temporary folder is passed as the run-user root, so the case controls what
        // stands at its <uid> entry.
        TTempDir runUser;
        const std::string own = runUser.File(kUid);
        switch (c.RunUser) {
        case TRunUser::Missing:
            break;
        case TRunUser::OwnFolder:
            fs::create_directory(own);
            break;
        case TRunUser::File:
            runUser.Write(kUid, "");
            break;
        case TRunUser::LinkToOwnFolder:
            fs::create_directory(runUser.File("elsewhere"));
            // The link stands at the uid's own name and points to a real folder, which the
            // expected path still rejects.
            fs::create_directory_symlink(runUser.File("elsewhere"), own);
            break;
        }
        std::string expected = c.Expected;
        // The four characters "$RUN" are replaced by this case's temporary root.
        if (expected.starts_with("$RUN"))
            expected.replace(0, 4, runUser.Path());
        EXPECT_EQ(InstanceLockPath(EnvOf(c.Env), runUser.Path()), expected);
    }
}

TEST(InstanceLockTest, OneHolderAtATimeAndTheFileStays) {
    TTempDir dir;
    // The first lock is held through a pointer so that it can be destroyed in the middle of the
    // test.
    auto first = std::make_unique<TInstanceLock>(dir.File(kLockFile));
    ASSERT_TRUE(first->TryLock());
    EXPECT_TRUE(first->TryLock()) << "asking again keeps the lock";

    TInstanceLock second(dir.File(kLockFile));
    EXPECT_FALSE(second.TryLock()) << "the first lock still holds the file";
    TInstanceLock other(dir.File("other.lock"));
    EXPECT_TRUE(other.TryLock()) << "another file is another lock";

    // Destroying the first lock releases it, which the next lines check: the file remains, and the
    // second lock can now be taken.
    first.reset();
    EXPECT_TRUE(fs::is_regular_file(dir.File(kLockFile))) << "released, not removed";
    EXPECT_TRUE(second.TryLock()) << "released when its holder ends";
    struct stat st {};
    ASSERT_EQ(::stat(dir.File(kLockFile).c_str(), &st), 0);
    // The mask keeps only the permission bits, which must give read and write to the owner alone.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A holder in another process keeps the lock while it runs; once it is killed, the lock is free
// again without anyone cleaning up.
TEST(InstanceLockTest, AHolderInAnotherProcessKeepsItUntilItIsKilled) {
    TTempDir dir;
    // One pipe is used in each direction: `ready` carries the child's result to the parent, and
    // `wake` would let the parent release the child.
    int ready[2];
    int wake[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(wake), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        ::close(wake[1]);
        TInstanceLock lock(dir.File(kLockFile));
        // The child reports 'y' or 'n' and then blocks on `wake`, so it keeps holding the lock
        // until it is killed.
        const char byte = lock.TryLock() ? 'y' : 'n';
        (void)::write(ready[1], &byte, 1);
        char wait;
        (void)::read(wake[0], &wait, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(wake[0]);
    char byte = 0;
    // The parent waits for the child's report before trying, so the lock is certainly held when
    // `mine` asks.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');

    TInstanceLock mine(dir.File(kLockFile));
    EXPECT_FALSE(mine.TryLock()) << "the holder is running";
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(wake[1]);
    ::close(ready[0]);
    // After SIGKILL the child has run no cleanup code, yet the same file can be locked.
    EXPECT_TRUE(mine.TryLock()) << "the lock of a killed holder is free";
}

// Whatever stands in the lock file's place that is not a file of this user is refused with
// the reason, and left as it was.
TEST(InstanceLockTest, RefusesWhatIsNotARegularFileOfThisUser) {
    TTempDir dir;
    dir.Write("target", "keep");
    fs::create_symlink(dir.File("target"), dir.File("link.lock"));
    fs::create_symlink(dir.File("none"), dir.File("dangling.lock"));
    fs::create_directory(dir.File("folder.lock"));
    ASSERT_EQ(::mkfifo(dir.File("fifo.lock").c_str(), 0600), 0);
    // Each case expects TryLock to throw with the message "Unable to lock <path>: <reason>".
    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"link.lock", "Too many levels of symbolic links"},
        {"dangling.lock", "Too many levels of symbolic links"},
        {"folder.lock", "Is a directory"},
        {"fifo.lock", "not a regular file"},
        {"missing/a.lock", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TInstanceLock lock(dir.File(c.Name));
        try {
            // Returning from TryLock in either way counts as a failure; only the exception passes.
            lock.TryLock();
            ADD_FAILURE() << "taken";
        } catch (const TFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Unable to lock " + dir.File(c.Name) + ": " + c.Reason);
        }
    }
    // Both the link's target and the dangling link's missing target must be left untouched.
    EXPECT_EQ(dir.Read("target"), "keep");
    EXPECT_FALSE(fs::exists(dir.File("none"))) << "a link's target is never created";
}

// Neither a session folder nor a lock file of another user is taken for this user's.
TEST(InstanceLockTest, AnotherUsersFolderAndFileAreNotUsed) {
    // Handing a file to another user id with chown needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a folder and a file to another user";
    TTempDir runUser;
    fs::create_directory(runUser.File(kUid));
    ASSERT_EQ(::chown(runUser.File(kUid).c_str(), kNobody, kNobody), 0);
    // The uid's folder exists but belongs to another user, so the path falls back to TMPDIR.
    EXPECT_EQ(InstanceLockPath(EnvOf({{"TMPDIR", "/t"}}), runUser.Path()),
              "/t/" + std::string(kInstanceLockName) + "-" + kUid + ".lock");

    TTempDir dir;
    dir.Write(kLockFile, "");
    ASSERT_EQ(::chown(dir.File(kLockFile).c_str(), kNobody, kNobody), 0);
    TInstanceLock lock(dir.File(kLockFile));
    try {
        lock.TryLock();
        ADD_FAILURE() << "taken";
    } catch (const TFileError& e) {
        // Reason() holds only the reason part of the message, without the path.
        EXPECT_EQ(e.Reason(), "owned by another user");
    }
}

} // namespace
