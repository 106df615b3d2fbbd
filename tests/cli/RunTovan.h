// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/wait.h>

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
