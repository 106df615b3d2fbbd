// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StartupEntries.h"

#include "TempDir.h"
#include "base/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each case gives an argument and the exact Exec text expected for it, compared byte for byte.
struct TExecCase {
    const char* Label;
    const char* Argument;
    const char* Exec; // as it stands in the file
};

// Percent is always doubled; a blank, a quote, a shell character or an empty argument puts the
// whole argument in double quotes; inside them dollar, double quote, backtick and backslash get a
// backslash, and the file's own escaping then doubles each backslash, so "a\b" becomes "a\\\\b"
// and a dollar becomes "\\$". A tab or newline is written as backslash t or backslash n, and ""
// stands for an empty argument.
TEST(DesktopExecArgument, QuotesAndEscapesAsDesktopEntriesRequire) {
    const TExecCase cases[] = {
        {"plain path", "/usr/bin/tovan", "/usr/bin/tovan"},
        {"non-ASCII needs no quotes", "/home/zoë/tovan", "/home/zoë/tovan"},
        {"percent is doubled", "/opt/100%/tovan", "/opt/100%%/tovan"},
        {"blank", "/home/u/My Apps/tovan", R"("/home/u/My Apps/tovan")"},
        {"blank and percent", "/home/u/50% off/tovan", R"("/home/u/50%% off/tovan")"},
        {"single quote", "/opt/it's/tovan", R"("/opt/it's/tovan")"},
        {"dollar", "/opt/a$b/tovan", R"("/opt/a\\$b/tovan")"},
        {"double quote", "/opt/say\"hi/tovan", R"("/opt/say\\"hi/tovan")"},
        {"backtick", "/opt/a`b/tovan", R"("/opt/a\\`b/tovan")"},
        {"backslash takes four", R"(/opt/a\b/tovan)", R"("/opt/a\\\\b/tovan")"},
        {"tab", "/opt/a\tb", R"("/opt/a\tb")"},
        {"newline", "/opt/a\nb", R"("/opt/a\nb")"},
        {"tilde", "~/bin/tovan", R"("~/bin/tovan")"},
        {"semicolon", "/opt/a;b", R"("/opt/a;b")"},
        {"ampersand", "/opt/a&b", R"("/opt/a&b")"},
        {"pipe", "/opt/a|b", R"("/opt/a|b")"},
        {"angle brackets", "/opt/<a>", R"("/opt/<a>")"},
        {"glob characters", "/opt/a*b?", R"("/opt/a*b?")"},
        {"hash", "/opt/#1/tovan", R"("/opt/#1/tovan")"},
        {"parentheses", "/opt/tovan (2)/tovan", R"("/opt/tovan (2)/tovan")"},
        {"empty", "", R"("")"},
    };
    // Comparing std::string values checks the UTF-8 bytes, so the non-ASCII case must come through
    // unchanged.
    for (const TExecCase& c : cases)
        EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(c.Argument)).toStdString(), c.Exec)
            << c.Label;
}

// Members start in declaration order: Folder needs Dir's path and Store needs Folder, so
// reordering them breaks the fixture. The autostart folder does not exist yet.
class XdgAutostartTest : public ::testing::Test {
protected:
    TTempDir Dir;
    QString Folder = QString::fromStdString(Dir.Path()) + "/config/autostart";
    TXdgAutostart Store{Folder};

    // Reads the entry file through the store's own file name, encoded for the local file system.
    std::string Read(const QString& name) const {
        return ReadFileBytes(QFile::encodeName(Store.FileFor(name)).toStdString());
    }
};

// Open must create the folder together with the missing config folder above it, and succeed again
// once it exists.
TEST_F(XdgAutostartTest, OpenCreatesTheFolder) {
    EXPECT_FALSE(QFileInfo(Folder).isDir());
    EXPECT_TRUE(Store.Open());
    EXPECT_TRUE(QFileInfo(Folder).isDir());
    EXPECT_TRUE(Store.Open()) << "opening an existing store";
}

TEST_F(XdgAutostartTest, WritesOneEntryPerNameAndDeletesIt) {
    ASSERT_TRUE(Store.Open());
    EXPECT_FALSE(Store.Exists("Tovan for Windows"));

    // TryExec keeps the path as given, while Exec quotes it for the blank and doubles the percent.
    Store.Write("Tovan for Windows", "/home/u/My Apps/50% tovan");
    EXPECT_TRUE(Store.Exists("Tovan for Windows"));
    EXPECT_FALSE(Store.Exists("Tovan for Windows 95/NT")) << "a different name";
    // Blanks in the name become dashes in the file name.
    EXPECT_EQ(Store.FileFor("Tovan for Windows"), Folder + "/Tovan-for-Windows.desktop");
    EXPECT_EQ(Read("Tovan for Windows"), "[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tovan for Windows\n"
                                         "TryExec=/home/u/My Apps/50% tovan\n"
                                         "Exec=\"/home/u/My Apps/50%% tovan\"\n"
                                         "X-GNOME-Autostart-enabled=true\n");

    // Writing again replaces the command; the older name has a file of its own.
    Store.Write("Tovan for Windows", "/usr/bin/tovan");
    // The slash becomes a dash too, so the name maps to Tovan-for-Windows-95-NT.desktop rather
    // than a subfolder.
    Store.Write("Tovan for Windows 95/NT", "/old/tovan");
    // A path with nothing to escape stands in Exec without quotes.
    EXPECT_NE(Read("Tovan for Windows").find("\nExec=/usr/bin/tovan\n"), std::string::npos);
    EXPECT_EQ(Store.FileFor("Tovan for Windows 95/NT"),
              Folder + "/Tovan-for-Windows-95-NT.desktop");
    EXPECT_TRUE(Store.Exists("Tovan for Windows 95/NT"));

    Store.Delete("Tovan for Windows");
    EXPECT_FALSE(Store.Exists("Tovan for Windows"));
    EXPECT_TRUE(Store.Exists("Tovan for Windows 95/NT"));
    // Deleting an entry that does not exist must not throw.
    EXPECT_NO_THROW(Store.Delete("Tovan for Windows")) << "deleting a missing entry";
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files), QStringList{"Tovan-for-Windows-95-NT.desktop"})
        << "no temporary file is left behind";
}

TEST_F(XdgAutostartTest, ReportsAFolderThatCannotBeMade) {
    // A file where the folder should be: refused even for root.
    Dir.Write("config", "a file");
    // Open reports the failure by returning false, Write throws TFileError, and Delete stays
    // silent.
    EXPECT_FALSE(Store.Open());
    EXPECT_THROW(Store.Write("Tovan for Windows", "/usr/bin/tovan"), TFileError);
    EXPECT_NO_THROW(Store.Delete("Tovan for Windows"));
}

// A default store takes the folder from XDG_CONFIG_HOME and adds autostart to it.
TEST(XdgAutostart, DefaultsToTheUsersConfigFolder) {
    TTempDir dir;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.Path()));
    TXdgAutostart store;
    EXPECT_EQ(store.FileFor("Tovan for Windows"),
              QString::fromStdString(dir.Path()) + "/autostart/Tovan-for-Windows.desktop");
    // A null value means the variable was not set before, so it is removed rather than set empty;
    // the restore runs even when the check failed, since EXPECT does not return.
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
}

} // namespace
