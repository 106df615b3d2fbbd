// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/wait.h>
#include <vector>

#include "TempDir.h"
#include "TestData.h"

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the built program with TOVAN_HOME set, capturing both streams. NO_COLOR from the
// caller's environment is dropped; `env` ("NAME=value ...") sets variables for the run.
inline TRun RunTovan(const std::string& home, const std::string& args,
                     const std::string& env = "") {
    TTempDir scratch;
    // A run that hangs is ended and fails with status 124.
    const std::string command = "TOVAN_HOME='" + home + "' env -u NO_COLOR " + env +
                                " timeout 20 '" + TOVAN_PROGRAM + "' " + args + " >'" +
                                scratch.File("out") + "' 2>'" + scratch.File("err") + "'";
    TRun run;
    const int raw = std::system(command.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = scratch.Read("out");
    run.Err = scratch.Read("err");
    return run;
}

// The whole environment of a window program that a test starts: the offscreen platform, the
// pinned locale and zone, and only the test's folders (so no session bus either).
inline std::vector<std::string> WindowEnvironment(const TTempDir& home, const TTempDir& user,
                                                  const TTempDir& runtime) {
    return {
        "PATH=/usr/bin:/bin",
        "LC_ALL=C",
        "TZ=UTC",
        "QT_QPA_PLATFORM=offscreen",
        "TOVAN_HOME=" + home.Path(),
        "HOME=" + user.Path(),
        "XDG_CONFIG_HOME=" + user.File("config"),
        "XDG_CACHE_HOME=" + user.File("cache"),
        "XDG_RUNTIME_DIR=" + runtime.Path(),
    };
}
