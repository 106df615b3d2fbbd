// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

struct TLayoutCase {
    const char* Label;
    const char* Tovan;                // where the command lies
    std::vector<std::string> Windows; // window programs placed in the tree
    const char* Runs;                 // the one that must run, or nullptr
};

// Copies a program into the tree, with its folders, executable or not.
void Place(const std::string& from, const fs::path& to, bool executable = true) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to);
    if (!executable)
        fs::permissions(to, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::remove);
}

// Without options the command replaces itself by the window program beside it (a build folder)
// or in the helper programs' folder of an installed tree, handing over its own path.
TEST(WindowStartTest, FindsTheWindowProgramInTheBuildFolderOrTheInstalledTree) {
    const std::string installed = std::string("usr/bin/") + TOVAN_BIN_TO_WINDOW + "/tovan-window";
    const TLayoutCase cases[] = {
        {"build folder", "build/tovan", {"build/tovan-window"}, "build/tovan-window"},
        {"installed", "usr/bin/tovan", {installed}, installed.c_str()},
        {"beside wins",
         "usr/bin/tovan",
         {installed, "usr/bin/tovan-window"},
         "usr/bin/tovan-window"},
        {"missing", "usr/bin/tovan", {}, nullptr},
        {"not executable", "usr/bin/tovan", {"!" + installed}, nullptr},
    };
    for (const TLayoutCase& c : cases) {
        TTempDir tree;
        const fs::path root = tree.Path();
        Place(TOVAN_PROGRAM, root / c.Tovan);
        for (const std::string& w : c.Windows) {
            const bool executable = w[0] != '!';
            Place(TOVAN_FAKE_WINDOW, root / w.substr(executable ? 0 : 1), executable);
        }
        const std::string command = "'" + (root / c.Tovan).string() + "' >'" + tree.File("out") +
                                    "' 2>'" + tree.File("err") + "'";
        const int raw = std::system(command.c_str());
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (c.Runs) {
            EXPECT_EQ(status, 0) << c.Label;
            EXPECT_EQ(tree.Read("out"), "window=" + fs::canonical(root / c.Runs).string() +
                                            "\nargv0=" + fs::canonical(root / c.Tovan).string() +
                                            "\n")
                << c.Label;
        } else {
            EXPECT_EQ(status, 1) << c.Label;
            EXPECT_EQ(tree.Read("out"), "") << c.Label;
            EXPECT_NE(tree.Read("err").find("cannot find the window program"), std::string::npos)
                << c.Label << ": " << tree.Read("err");
        }
    }
}

} // namespace
