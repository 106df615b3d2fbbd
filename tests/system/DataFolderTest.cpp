// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sets or removes environment variables for one scope and puts the old values back.
class TEnvScope {
public:
    // Saved values are put back in the order they were set, and a variable that had none is
    // removed again.
    ~TEnvScope() {
        for (const auto& [name, value] : FSaved)
            Apply(name, value ? value->c_str() : nullptr);
    }

    // nullptr removes the variable.
    void Set(const char* name, const char* value) {
        // The old value is copied into a string before Apply, since setenv may change what
        // getenv's pointer shows.
        const char* old = std::getenv(name);
        // nullopt records that the variable was unset, so the destructor removes it instead of
        // setting it to an empty value.
        FSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    // The final argument 1 of setenv overwrites an existing value.
    static void Apply(const std::string& name, const char* value) {
        if (value != nullptr)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

TEST(DataFolderTest, FolderFromTheEnvironmentAndTheDatabaseInIt) {
    // Each case sets all three variables, where nullptr means unset, and gives the folder and
    // database path it expects.
    struct TCase {
        const char* Label;
        const char* TovanHome; // nullptr: unset
        const char* XdgDataHome;
        const char* Home;
        const char* DatabaseSetting;
        const char* Folder;
        const char* Database;
    } const cases[] = {
        {"TOVAN_HOME first", "/t/home", "/x/data", "/h", "tovan.tvd", "/t/home",
         "/t/home/tovan.tvd"},
        {"TOVAN_HOME with a final slash", "/t/home//", nullptr, "/h", "tovan.tvd", "/t/home",
         "/t/home/tovan.tvd"},
        {"XDG_DATA_HOME gets its own subfolder", nullptr, "/x/data", "/h", "tovan.tvd",
         "/x/data/tovan", "/x/data/tovan/tovan.tvd"},
        {"empty TOVAN_HOME counts as unset", "", "/x/data", "/h", "tovan.tvd", "/x/data/tovan",
         "/x/data/tovan/tovan.tvd"},
        {"neither: the home folder", nullptr, nullptr, "/h", "tovan.tvd", "/h/.local/share/tovan",
         "/h/.local/share/tovan/tovan.tvd"},
        {"empty XDG_DATA_HOME counts as unset", nullptr, "", "/h", "tovan.tvd",
         "/h/.local/share/tovan", "/h/.local/share/tovan/tovan.tvd"},
        {"relative database in a subfolder", "/t/home", nullptr, "/h", "family/all.tvd", "/t/home",
         "/t/home/family/all.tvd"},
        {"absolute database stays where it is", "/t/home", nullptr, "/h", "/srv/family.tvd",
         "/t/home", "/srv/family.tvd"},
        {"absolute database beside an XDG folder", nullptr, "/x/data", "/h", "/srv/family.tvd",
         "/x/data/tovan", "/srv/family.tvd"},
    };
    // Each case gets a fresh scope, so no variable from one case leaks into the next.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TEnvScope env;
        env.Set("TOVAN_HOME", c.TovanHome);
        env.Set("XDG_DATA_HOME", c.XdgDataHome);
        env.Set("HOME", c.Home);
        // The folder depends only on the three variables set above.
        const std::string folder = DataFolderPath();
        EXPECT_EQ(folder, c.Folder);
        // A relative setting is joined to the folder, and an absolute one is kept: "/t/home" with
        // "family/all.tvd" gives "/t/home/family/all.tvd".
        EXPECT_EQ(InFolder(folder, c.DatabaseSetting), c.Database);
    }
}

} // namespace
