// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DefaultBrowser.h"

#include <gtest/gtest.h>

namespace {

// One registry value, the command DefaultBrowserCommand should make of it, and whether it should
// set the warning flag.
struct TBrowserCase {
    const char* Label;
    const char* Value; // the registry value
    const char* Command;
    bool Warns;
};

// The value is cut at its first dot, upper-cased and given ".EXE ". For example,
// C:\Web.Tools\browse.exe becomes C:\WEB plus ".EXE ", which is "C:\WEB.EXE ". A value with no dot
// keeps all its text before ".EXE " and warns.
TEST(DefaultBrowserCommand, CutsTheValueAtItsFirstDot) {
    const TBrowserCase cases[] = {
        {"quoted path with arguments",
         R"("C:\Program Files\Internet Explorer\iexplore.exe" -nohome)",
         R"(C:\PROGRAM FILES\INTERNET EXPLORER\IEXPLORE.EXE )", false},
        {"dot in a folder name", R"(C:\Web.Tools\browse.exe)", R"(C:\WEB.EXE )", false},
        {"unquoted with a placeholder", R"(C:\BROWSER\B.EXE %1)", R"(C:\BROWSER\B.EXE )", false},
        {"quote after the first character", R"(C:\a"b\x.exe)", R"(:\A"B\X.EXE )", false},
        {"quote after the dot is cut off", R"(C:\x.exe "%1")", R"(C:\X.EXE )", false},
        {"lower case letters", R"(c:\netscape\netscape.exe -h "%1")",
         R"(C:\NETSCAPE\NETSCAPE.EXE )", false},
        {"no dot", R"(C:\BROWSER\NODOT)", R"(C:\BROWSER\NODOT.EXE )", true},
        {"no dot, quoted", R"("C:\Browser\x" %1)", R"(C:\BROWSER\X" %1.EXE )", true},
        {"empty value", "", ".EXE ", true},
    };
    for (const TBrowserCase& c : cases) {
        // The flag starts as the opposite of the expected answer, so the check proves the function
        // wrote it.
        bool warn = !c.Warns;
        EXPECT_EQ(DefaultBrowserCommand(QString::fromUtf8(c.Value), &warn).toStdString(), c.Command)
            << c.Label;
        EXPECT_EQ(warn, c.Warns) << c.Label;
    }
    EXPECT_STREQ(kNoDefaultBrowserWarning,
                 "Unable to locate a default web browser. Web browser could not start!");
}

} // namespace
