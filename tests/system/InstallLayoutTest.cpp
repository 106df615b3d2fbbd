// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/InstallLayout.h"

#include <gtest/gtest.h>

namespace {

using TPaths = std::vector<std::string>;

// The build folder holds both programs; an installed tree holds them in the folders of the
// default install directories, whose relative paths the build compiles in.
TEST(InstallLayout, EachProgramFindsTheOtherBesideItThenInTheInstalledFolder) {
    if (std::string(TOVAN_BIN_TO_WINDOW) != "../libexec/tovan")
        GTEST_SKIP() << "built for other install directories";
    EXPECT_EQ(
        WindowProgramCandidates("/home/u/tovan/build/tovan"),
        (TPaths{"/home/u/tovan/build/tovan-window", "/home/u/tovan/libexec/tovan/tovan-window"}));
    EXPECT_EQ(WindowProgramCandidates("/usr/bin/tovan"),
              (TPaths{"/usr/bin/tovan-window", "/usr/libexec/tovan/tovan-window"}));
    EXPECT_EQ(TovanProgramCandidates("/usr/libexec/tovan/tovan-window"),
              (TPaths{"/usr/libexec/tovan/tovan", "/usr/bin/tovan"}));
    EXPECT_EQ(TovanProgramCandidates("/opt/t/build/tovan-window"),
              (TPaths{"/opt/t/build/tovan", "/opt/bin/tovan"}));
    // Started by a name without a folder, at the root, or by a path spelled the long way.
    EXPECT_EQ(WindowProgramCandidates("tovan"),
              (TPaths{"tovan-window", "../libexec/tovan/tovan-window"}));
    EXPECT_EQ(TovanProgramCandidates("/tovan-window"), (TPaths{"/tovan", "/bin/tovan"}));
    EXPECT_EQ(WindowProgramCandidates("/opt//t/./build/tovan"),
              (TPaths{"/opt/t/build/tovan-window", "/opt/t/libexec/tovan/tovan-window"}));
    EXPECT_EQ(TovanProgramCandidates("w/tovan-window"), (TPaths{"w/tovan", "../bin/tovan"}));
}

// The installed window's help page is in the documentation folder of its own install; from a
// build folder the same relative path leads out of the source tree, where no page is.
TEST(InstallLayout, TheHelpPageIsInTheDocumentationFolderOfTheInstall) {
    if (std::string(TOVAN_BIN_TO_WINDOW) != "../libexec/tovan")
        GTEST_SKIP() << "built for other install directories";
    EXPECT_EQ(InstalledHelpPage("/usr/libexec/tovan/tovan-window"),
              "/usr/share/doc/tovan/help/index.html");
    EXPECT_EQ(InstalledHelpPage("/opt/t/libexec/tovan/tovan-window"),
              "/opt/t/share/doc/tovan/help/index.html");
    EXPECT_EQ(InstalledHelpPage("/home/u/src/tovan/build/tovan-window"),
              "/home/u/src/share/doc/tovan/help/index.html");
}

} // namespace
