// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DatabaseLoad.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "TempDir.h"
#include "model/DatabaseClass.h"

// Lets gtest print a result by name (found by argument lookup, so not in a namespace).
static void PrintTo(TLoadResult result, std::ostream* os) {
    // Names are indexed by the enum's integer value, so their order must follow the declaration
    // order of TLoadResult.
    constexpr const char* kNames[] = {"Loaded", "OldFormat", "Unreadable", "TooMany"};
    *os << kNames[static_cast<int>(result)];
}

namespace {

// Builds `count` valid current-format lines, each on 1 January, with distinct names P0, P1, and so
// on.
std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "1;1;P" + std::to_string(i) + "\r\n";
    return text;
}

// LoadOrImport tries the current format and then the earlier one. When neither reads the whole
// file, the result is Unreadable and the database keeps what the attempt that got further read. A
// missing file counts as Loaded with no entries. A file that is full and then malformed is
// Unreadable, while one more valid line is TooMany.
TEST(LoadOrImportTest, TellsWhichFormatLoadedOrWhyNone) {
    struct TCase {
        const char* Label;
        std::optional<std::string> Text; // none: no file
        TLoadResult Result;
        int Count;
    } const cases[] = {
        {"missing file", {}, TLoadResult::Loaded, 0},
        {"current format", "!comment\r\n12;25;Anna;1980\r\n3;7;Bert\r\n", TLoadResult::Loaded, 2},
        {"earlier format", "January,5:John (1965),Mary (1970),Dovu\r\n", TLoadResult::OldFormat, 3},
        {"neither keeps the attempt that read more", "1;1;A\r\n2;2;B\r\nnot a line\r\n",
         TLoadResult::Unreadable, 2},
        {"exactly full", Lines(TTovanDatabase::Capacity), TLoadResult::Loaded,
         TTovanDatabase::Capacity},
        {"one more than fits", Lines(TTovanDatabase::Capacity + 1), TLoadResult::TooMany,
         TTovanDatabase::Capacity},
        {"full, then a malformed line", Lines(TTovanDatabase::Capacity) + "not a line\r\n",
         TLoadResult::Unreadable, TTovanDatabase::Capacity},
        // The control character reads as a blank, so this is one birthday too many.
        {"full, then a name with a control character",
         Lines(TTovanDatabase::Capacity) + "1;1;Bad\x1b[2Jname\r\n", TLoadResult::TooMany,
         TTovanDatabase::Capacity},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // A fresh folder and database per case keep entries from one case out of the next.
        TTempDir dir;
        if (c.Text)
            dir.Write("tovan.tvd", *c.Text);
        TTovanDatabase database;
        database.SetFileName(dir.File("tovan.tvd"));
        EXPECT_EQ(LoadOrImport(database), c.Result);
        EXPECT_EQ(database.Count(), c.Count);
    }
}

} // namespace
