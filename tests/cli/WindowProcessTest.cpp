// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as a process: what only the whole program shows (signals, limits).
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "RunTovan.h"
#include "TempDir.h"
#include "TestData.h"

namespace fs = std::filesystem;

namespace {

// The processor time a process has used so far, in clock ticks; -1 when it cannot be read.
long ProcessorTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which may hold blanks, start after its ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::string field;
    long utime = -1, stime = -1;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14)
            utime = std::stol(field);
        if (n == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

TEST(WindowProcessTest, AFileSizeLimitMakesTheSaveFailInsteadOfKillingTheWindow) {
    TTempDir home;
    TTempDir scratch; // runtime, config and cache folders, so nothing outside the test is touched
    for (const auto& entry : fs::directory_iterator(std::string(kTestDataDir) + "/print-home"))
        fs::copy_file(entry.path(), home.File(entry.path().filename().string()));
    const std::string oldIni = home.Read("tovan.ini");

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("TOVAN_HOME", home.Path().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            ::setenv(name, scratch.Path().c_str(), 1);
        // As `ulimit -f 0` in a shell: every write to a file fails, the signal at its default.
        const rlimit limit{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        ::execl(TOVAN_WINDOW_PROGRAM, "tovan", static_cast<char*>(nullptr));
        ::_exit(127);
    }

    // The start-up writes the settings back at once; the failure then waits in a message box.
    // Waiting there, the window uses no processor time: a second without any, and it has got
    // past the save, however slow this machine is today.
    int status = 0;
    pid_t ended = 0;
    long lastTicks = -1;
    int quietPolls = 0;
    for (int i = 0; i < 600 && ended == 0 && quietPolls < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = ::waitpid(pid, &status, WNOHANG);
        const long ticks = ProcessorTicks(pid);
        quietPolls = ticks >= 0 && ticks == lastTicks ? quietPolls + 1 : 0;
        lastTicks = ticks;
    }
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }

    EXPECT_EQ(quietPolls, 10) << "the window never settled";
    EXPECT_EQ(ended, 0) << (WIFSIGNALED(status)
                                ? "ended by signal " + std::to_string(WTERMSIG(status))
                                : "exited with " + std::to_string(WEXITSTATUS(status)));
    EXPECT_EQ(home.Read("tovan.ini"), oldIni);
}

// Without a display the window says so and points to --print, instead of Qt aborting (status
// 134) with "Reinstalling the application may fix this problem". Nothing is written.
TEST(WindowProcessTest, WithoutADisplayItSaysSoAndEndsWithStatusOne) {
    const std::string tail = "tovan: 'tovan --print' prints today's lines without a display\n";
    const struct {
        const char* Label;
        std::string Env;
        std::string Says;
    } cases[] = {
        {"none named", "",
         "tovan: no graphical display was found (DISPLAY and WAYLAND_DISPLAY are not set)\n"},
        // No X server listens at display 4242, nor a Wayland compositor at that name.
        {"one that is not there", "DISPLAY=:4242 WAYLAND_DISPLAY=tovan-test-none",
         "tovan: no graphical display was found (DISPLAY=:4242 WAYLAND_DISPLAY=tovan-test-none)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir home;
        TTempDir runtime;
        const TRun run = RunTovan(home.Path() + "/data", "",
                                  "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                  "-u XDG_SESSION_TYPE XDG_RUNTIME_DIR='" +
                                      runtime.Path() + "' " + c.Env);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, c.Says + tail);
        EXPECT_FALSE(fs::exists(home.File("data"))) << "no data folder made";
    }
}

} // namespace
