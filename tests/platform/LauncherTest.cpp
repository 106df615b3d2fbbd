// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Launcher.h"

#include "TempDir.h"
#include "support/FakePlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// One command line and the arguments SplitCommand is expected to give.
struct TSplitCase {
    const char* Label;
    const char* Line;
    QStringList Parts;
};

// Blanks and tabs separate words; quotes group text and join with what touches them, so pre"fix
// mid"post is one word, prefix midpost; a backslash escapes only a quote or a backslash; nothing
// is expanded as a shell would; a missing closing quote runs to the end; a blank line gives no
// words but "" gives one empty word.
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

// Polls every 10 ms for up to 5 s; qWait runs the event loop in between, and the last check after
// the deadline still counts a file that has just appeared.
bool WaitForFile(const QString& path) {
    QDeadlineTimer deadline(5000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QTest::qWait(10);
    return QFileInfo::exists(path);
}

// The result of one start, as it arrives.
struct TResult {
    bool Arrived = false;
    bool Started = false;
    // The callback captures this, so the TResult must outlive any call the launcher can still
    // make.
    TLauncher::TDone Done() {
        return [this](bool started) {
            Arrived = true;
            Started = started;
        };
    }
    // Waits for the result; false when none came.
    bool Wait() {
        // Arrived, not Started, ends the wait, since a failed start also arrives, with false.
        return QTest::qWaitFor([this] { return Arrived; }, 10000);
    }
};

// A shell script in `dir` standing in for the desktop's opener.
QString Opener(const TTempDir& dir, const std::string& body) {
    dir.Write("opener", "#!/bin/sh\n" + body + "\n");
    const QString path = QString::fromStdString(dir.File("opener"));
    // Owner-only read, write and execute, so the script can be run directly through its #! line.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(DesktopLauncher, StartsWithoutAShell) {
    TTempDir dir;
    // A shell would expand $HOME and split at ";": the file name must arrive as written.
    const QString name = QString::fromStdString(dir.Path()) + "/a;b $HOME";
    TDesktopLauncher launcher;
    TResult result;
    // The quotes keep the whole name one argument through SplitCommand.
    launcher.StartProgram("touch \"" + name + "\"", result.Done());
    ASSERT_TRUE(result.Wait());
    EXPECT_TRUE(result.Started);
    // touch runs on its own, so the file may appear only after the start is reported.
    EXPECT_TRUE(WaitForFile(name));
}

TEST(DesktopLauncher, ReportsWhatCannotStartOnlyAfterReturning) {
    for (const char* line : {"/nonexistent/tovan-no-such-program --x", "   "}) {
        TDesktopLauncher launcher;
        TResult result;
        launcher.StartProgram(line, result.Done());
        // Checked at once: even a failure known at the call is reported later, from the event
        // loop.
        EXPECT_FALSE(result.Arrived) << line;
        ASSERT_TRUE(result.Wait()) << line;
        EXPECT_FALSE(result.Started) << line;
    }
}

struct TOpenerCase {
    const char* Label;
    std::string Script; // empty: no opener installed
    bool Started;
};

TEST(DesktopLauncher, OpeningSucceedsOnlyWhenTheOpenerEndsWithStatusZero) {
    const TOpenerCase cases[] = {
        {"opener succeeds", "exit 0", true},
        {"no application for the document", "exit 3", false},
        {"opener killed", "kill -9 $$", false},
        {"no opener installed", "", false},
    };
    for (const TOpenerCase& c : cases) {
        TTempDir dir;
        // A path in the temporary folder that is never written stands for a missing opener.
        TDesktopLauncher launcher(c.Script.empty() ? QString::fromStdString(dir.File("none"))
                                                   : Opener(dir, c.Script));
        TResult result;
        launcher.OpenUrl(QUrl("https://example.org/"), result.Done());
        EXPECT_FALSE(result.Arrived) << c.Label << ": the caller is not held up";
        ASSERT_TRUE(result.Wait()) << c.Label;
        // Only exit status 0 counts: a non-zero status, a kill by signal or a missing opener all
        // give false.
        EXPECT_EQ(result.Started, c.Started) << c.Label;
    }
}

TEST(DesktopLauncher, TheOpenerGetsAFileAsItsPathAndAnAddressEncoded) {
    TTempDir dir;
    // The script writes its first argument, with no newline, to arg beside itself, so Read
    // compares it exactly; each case overwrites the last.
    TDesktopLauncher launcher(Opener(dir, "printf '%s' \"$1\" > \"$(dirname \"$0\")/arg\""));
    // A local file goes as its path with ; and $ untouched; a web address is percent-encoded, a
    // blank as %20 and a quote as %22.
    const std::pair<QUrl, std::string> cases[] = {
        {QUrl::fromLocalFile("/tmp/my texts;$HOME.tvt"), "/tmp/my texts;$HOME.tvt"},
        {QUrl("https://example.org/a b?q=\"x\""), "https://example.org/a%20b?q=%22x%22"},
    };
    for (const auto& [url, argument] : cases) {
        TResult result;
        launcher.OpenUrl(url, result.Done());
        ASSERT_TRUE(result.Wait()) << argument;
        EXPECT_TRUE(result.Started) << argument;
        EXPECT_EQ(dir.Read("arg"), argument);
    }
}

TEST(DesktopLauncher, AnOpenerStillRunningIsStoppedWithTheLauncherAndTellsNothing) {
    TTempDir dir;
    TResult result;
    {
        // exec hands the written pid on to sleep, and waiting for the newline makes sure the whole
        // pid is in the file.
        TDesktopLauncher launcher(
            Opener(dir, "echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 30"));
        launcher.OpenUrl(QUrl("https://example.org/"), result.Done());
        ASSERT_TRUE(QTest::qWaitFor([&] { return dir.Read("pid").find('\n') != std::string::npos; },
                                    10000));
    }
    const pid_t pid = std::stoi(dir.Read("pid"));
    // Signal 0 only checks that the process exists; the launcher, ended with the block, took the
    // opener down.
    EXPECT_NE(::kill(pid, 0), 0) << "the opener was stopped";
    // Processing events gives a queued callback its chance to run; none did.
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.Arrived);
}

TEST(DesktopLauncher, StartFailedTextNamesWhatFailed) {
    EXPECT_EQ(StartFailedText("browser"),
              "Unable to start your browser. Please check that it is installed correctly.");
}

// Each callback from WarnOnFailure shows a warning with an OK button only on false, over the
// window while it lives and with no parent once it is gone.
TEST(WarnOnFailure, WarnsOnlyOnFailureOverTheWindowWhileItExists) {
    TFakePrompts prompts;
    auto window = std::make_unique<QWidget>();
    TLauncher::TDone started = WarnOnFailure(prompts, window.get(), "file");
    TLauncher::TDone failed = WarnOnFailure(prompts, window.get(), "file");

    started(true);
    EXPECT_TRUE(prompts.Asked.isEmpty());
    failed(false);
    ASSERT_EQ(prompts.Asked.size(), 1);
    EXPECT_EQ(prompts.Asked[0].Text,
              "Unable to start your file. Please check that it is installed correctly.");
    EXPECT_EQ(prompts.Asked[0].Icon, TPromptIcon::Warning);
    EXPECT_EQ(prompts.Asked[0].Buttons, TPromptButtons::Ok);
    EXPECT_EQ(prompts.Asked[0].Parent, window.get());

    // The window that asked was closed before the result came.
    window.reset();
    failed(false);
    ASSERT_EQ(prompts.Asked.size(), 2);
    EXPECT_EQ(prompts.Asked[1].Parent, nullptr);
}

} // namespace
