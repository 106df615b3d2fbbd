// SPDX-License-Identifier: GPL-3.0-or-later
// The window and `tovan --import` as processes: one lock keeps them apart both ways, so that a
// window never writes its copy of the database over an import.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "RunTovan.h"
#include "TempDir.h"
#include "TestData.h"
#include "config/TaalUnit.h"
#include "system/InstanceLock.h"

namespace fs = std::filesystem;

namespace {

const std::string kDatabase = "!This file is generated automatically.\r\n"
                              "!You can add birthdays manually as well though.\r\n"
                              "!Look at the rest to see how it works\r\n"
                              "12;12;Anna\r\n";

const std::string kSettings = "[general]\r\nclose if no birthdays=0\r\n";

const char* const kRefusedImport = "the Tovan window is running; close it and import again";

// Polls `done` until it holds, for at most 20 seconds.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// True when process `pid` holds an flock on `path`, as /proc/locks lists it.
bool HoldsFlock(pid_t pid, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(st.st_ino);
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, holder, device;
        fields >> number >> kind >> mode >> access >> holder >> device;
        if (kind == "FLOCK" && holder == std::to_string(pid) && device.ends_with(inode))
            return true;
    }
    return false;
}

// True once the process catches SIGTERM: the window then ends through its own code, closing
// any box that is open, instead of being killed.
bool CatchesTerm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

class WindowImportLockTest : public ::testing::Test {
protected:
    // A data folder as the window finds it on a second start: it opens no box of its own.
    void SetUp() override {
        Home.Write("tovan.ini", kSettings);
        TTeksten(Home.File("TovanTexts.tvt")).WriteDefaultTexts();
        Home.Write("tovan.tvd", kDatabase);
    }

    void TearDown() override {
        for (const pid_t pid : Started) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    std::string LockFile() const { return Runtime.File(std::string(kInstanceLockName) + ".lock"); }

    // Starts a program with only the folders of this test in its environment; its standard
    // output goes to `out` when given.
    pid_t Spawn(const std::vector<std::string>& args, int out = -1) {
        const std::vector<std::string> env = WindowEnvironment(Home, User, Runtime);
        std::vector<char*> argv, envp;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (out >= 0)
                ::dup2(out, STDOUT_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        if (pid > 0)
            Started.push_back(pid);
        return pid;
    }

    pid_t StartWindow() { return Spawn({TOVAN_WINDOW_PROGRAM}); }

    // The exit status after the process ended, or -1 when it did not end in time or was ended
    // by a signal.
    int WaitForExit(pid_t pid) {
        int status = 0;
        const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
        if (!ended)
            return -1;
        std::erase(Started, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // SIGTERM, as at a logout; the window closes as it does then.
    int EndWindow(pid_t pid) {
        if (!WaitFor([&] { return CatchesTerm(pid); }))
            return -1;
        ::kill(pid, SIGTERM);
        return WaitForExit(pid);
    }

    TRun Import(const std::string& args) {
        return RunTovan(Home.Path(), "--import " + args,
                        "XDG_RUNTIME_DIR='" + Runtime.Path() + "'");
    }

    std::vector<std::string> HomeFileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Home.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TTempDir Home;
    TTempDir User;
    TTempDir Runtime;
    TTempDir Output;
    std::vector<pid_t> Started;
};

TEST_F(WindowImportLockTest, AnImportWhileTheWindowRunsIsRefused) {
    const std::string contacts = std::string(kTestDataDir) + "/contacts-web-3.0.vcf";
    const pid_t window = StartWindow();
    ASSERT_GT(window, 0);
    ASSERT_TRUE(WaitFor([&] { return HoldsFlock(window, LockFile()); }));

    TRun run = Import("'" + contacts + "'");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(kRefusedImport), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(Home.Read("tovan.tvd"), kDatabase);
    // A dry run writes nothing, so it may run beside the window.
    run = Import("'" + contacts + "' --dry-run");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Home.Read("tovan.tvd"), kDatabase);

    // Once the window has ended, its lock file is still there but held by nobody.
    ASSERT_EQ(EndWindow(window), 0);
    ASSERT_TRUE(fs::exists(LockFile()));
    run = Import("'" + contacts + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(Home.Read("tovan.tvd").find("\r\n3;25;Anna Svensson;1980\r\n"), std::string::npos);
}

// The import holds the lock to its end: here it waits to print its report into a pipe that
// nobody reads yet, after its save. A window started then is refused and writes nothing.
TEST_F(WindowImportLockTest, AWindowStartedWhileAnImportRunsIsRefused) {
    std::string cards;
    for (int i = 0; i < 600; ++i)
        cards +=
            "BEGIN:VCARD\r\nFN:Person " + std::to_string(i) + "\r\nBDAY:--0101\r\nEND:VCARD\r\n";
    Output.Write("many.vcf", cards);
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const int capacity = ::fcntl(report[1], F_SETPIPE_SZ, 4096);
    ASSERT_GT(capacity, 0);

    const pid_t import = Spawn({TOVAN_PROGRAM, "--import", Output.File("many.vcf")}, report[1]);
    ASSERT_GT(import, 0);
    ::close(report[1]);
    ASSERT_TRUE(WaitFor([&] {
        int queued = 0;
        return ::ioctl(report[0], FIONREAD, &queued) == 0 && queued >= capacity;
    })) << "the report fills the pipe";
    EXPECT_TRUE(HoldsFlock(import, LockFile()));
    ASSERT_NE(Home.Read("tovan.tvd").find("\r\n1;1;Person 599\r\n"), std::string::npos)
        << "saved before its report";
    const std::string saved = Home.Read("tovan.tvd");
    const auto names = HomeFileNames();

    const pid_t window = StartWindow();
    ASSERT_GT(window, 0);
    // Refused, the window waits in its "already running" box until the signal closes it; a
    // window that had started would have written its settings by then.
    EXPECT_EQ(EndWindow(window), 0);
    EXPECT_EQ(Home.Read("tovan.ini"), kSettings);
    EXPECT_TRUE(Home.Read("tovan.tvd") == saved) << "the database is as the import saved it";
    EXPECT_EQ(HomeFileNames(), names);

    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    EXPECT_EQ(WaitForExit(import), 0);
    EXPECT_NE(out.find("\n600 added, 0 already there, 0 refused,"), std::string::npos);
}

TEST_F(WindowImportLockTest, AnUnusableLockFileRefusesTheImport) {
    fs::create_directory(LockFile());
    const TRun run = Import("'" + std::string(kTestDataDir) + "/contacts-web-3.0.vcf'");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "tovan: Unable to lock " + LockFile() + ": Is a directory\n");
    EXPECT_EQ(Home.Read("tovan.tvd"), kDatabase);
}

} // namespace
