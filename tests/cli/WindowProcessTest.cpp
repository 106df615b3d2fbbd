// The window program as a process: what only the whole program shows (signals, limits).
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TempDir.h"
#include "TestData.h"

namespace fs = std::filesystem;

namespace {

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
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 60 && ended == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = ::waitpid(pid, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }

    EXPECT_EQ(ended, 0) << (WIFSIGNALED(status)
                                ? "ended by signal " + std::to_string(WTERMSIG(status))
                                : "exited with " + std::to_string(WEXITSTATUS(status)));
    EXPECT_EQ(home.Read("tovan.ini"), oldIni);
}

} // namespace
