#include "platform/Launcher.h"

#include "TempDir.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TSplitCase {
    const char* Label;
    const char* Line;
    QStringList Parts;
};

TEST(SplitCommand, SplitsAtBlanksAndGroupsQuotes) {
    const TSplitCase cases[] = {
        {"program alone", "xdg-open", {"xdg-open"}},
        {"arguments", "prog a b", {"prog", "a", "b"}},
        {"runs of blanks and tabs", "  prog \t a   b  ", {"prog", "a", "b"}},
        {"quoted path with blanks", R"("/opt/my apps/tovan" --x)", {"/opt/my apps/tovan", "--x"}},
        {"quoted argument",
         R"(xdg-open "/home/u/Tovan Texts.tvt")",
         {"xdg-open", "/home/u/Tovan Texts.tvt"}},
        {"quotes inside a word join", R"(pre"fix mid"post)", {"prefix midpost"}},
        {"empty quoted argument", R"(prog "" x)", {"prog", "", "x"}},
        {"escaped quote outside quotes", R"(prog \"a b)", {"prog", "\"a", "b"}},
        {"escaped quotes inside quotes", R"(prog "say \"hi\"")", {"prog", "say \"hi\""}},
        {"escaped backslash", R"(prog a\\b)", {"prog", "a\\b"}},
        {"escaped backslash before a quote", R"(prog "a\\" b)", {"prog", "a\\", "b"}},
        {"other backslashes kept", R"(prog C:\dir\x.exe)", {"prog", "C:\\dir\\x.exe"}},
        {"backslash at the end", R"(prog a\)", {"prog", "a\\"}},
        {"shell characters are plain text", "prog $HOME;ls|x", {"prog", "$HOME;ls|x"}},
        {"unterminated quote takes the rest", R"(prog "a  b)", {"prog", "a  b"}},
        {"empty line", "", {}},
        {"blanks only", "   \t ", {}},
        {"a lone pair of quotes", R"("")", {""}},
    };
    for (const TSplitCase& c : cases)
        EXPECT_EQ(SplitCommand(QString::fromUtf8(c.Line)), c.Parts) << c.Label;
}

bool WaitForFile(const QString& path) {
    QDeadlineTimer deadline(5000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QTest::qWait(10);
    return QFileInfo::exists(path);
}

TEST(DesktopLauncher, StartsWithoutAShell) {
    TTempDir dir;
    // A shell would expand $HOME and split at ";": the file name must arrive as written.
    const QString name = QString::fromStdString(dir.Path()) + "/a;b $HOME";
    TDesktopLauncher launcher;
    ASSERT_TRUE(launcher.StartProgram("touch \"" + name + "\""));
    EXPECT_TRUE(WaitForFile(name));
}

TEST(DesktopLauncher, ReportsWhatCannotStart) {
    TDesktopLauncher launcher;
    EXPECT_FALSE(launcher.StartProgram("/nonexistent/tovan-no-such-program --x"));
    EXPECT_FALSE(launcher.StartProgram("   "));
}

TEST(DesktopLauncher, StartFailedTextNamesWhatFailed) {
    EXPECT_EQ(StartFailedText("browser"),
              "Unable to start your browser. Please check that it is installed correctly.");
}

} // namespace
