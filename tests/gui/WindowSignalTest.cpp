// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT on the real program: during a start-up box it ends at once and touches
// none of its files; in the normal run it closes the window and saves the settings.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <map>

#include "MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

struct TSignalCase {
    const char* Label;
    int Signal;
    bool OldDatabase; // the question about the old database's backup opens at start-up
    friend void PrintTo(const TSignalCase& c, std::ostream* out) { *out << c.Label; }
};

class WindowSignalTest : public ::testing::TestWithParam<TSignalCase> {
protected:
    // Starts tovan-window on the offscreen platform with every folder it uses in /tmp and
    // waits until it holds its instance lock, which it takes once a signal can no longer kill
    // it half way.
    void Start() {
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("LC_ALL", "C");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TOVAN_HOME", QString::fromStdString(Home.Path()));
        env.insert("HOME", QString::fromStdString(User.Path()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(User.File("config")));
        env.insert("XDG_CACHE_HOME", QString::fromStdString(User.File("cache")));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(Runtime.Path()));
        Window.setProcessEnvironment(env);
        Window.setProcessChannelMode(QProcess::ForwardedChannels);
        Window.start(QStringLiteral(TOVAN_WINDOW_PROGRAM), {});
        ASSERT_TRUE(Window.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return fs::exists(Runtime.File("CpbccwngUlgEbxbc.lock")); }, 10000));
    }
    void TearDown() override {
        if (Window.state() != QProcess::NotRunning) {
            Window.kill();
            Window.waitForFinished(10000);
        }
    }

    TTempDir Home;
    TTempDir User;
    TTempDir Runtime;
    QProcess Window;
};

const std::string kOldDatabase = "December,12:Anna (1980),Bo\r\nJanuary,5:John (1965)\r\n";

TEST_P(WindowSignalTest, EndsPromptlyAndSavesOnlyAfterStartUp) {
    const TSignalCase& c = GetParam();
    Home.Write("tovan.ini", IniText("[window position]\r\nleft=210\r\ntop=120\r\nstyle=2\r\n"));
    TTeksten(Home.File("TovanTexts.tvt")).WriteDefaultTexts();
    Home.Write("tovan.tvd", c.OldDatabase ? kOldDatabase : TvdText("12;12;Anna\r\n"));
    if (c.OldDatabase)
        Home.Write("tovan.odb", "earlier");
    const auto before = Snapshot(Home);
    ASSERT_NO_FATAL_FAILURE(Start());

    ::kill(static_cast<pid_t>(Window.processId()), c.Signal);
    ASSERT_TRUE(Window.waitForFinished(10000)) << "the program did not end";
    EXPECT_EQ(Window.exitStatus(), QProcess::NormalExit) << "ended by the program, not the signal";
    EXPECT_EQ(Window.exitCode(), 0);

    if (c.OldDatabase) {
        // The open question was not answered: no conversion, no backup, no settings written.
        EXPECT_EQ(Snapshot(Home), before);
    } else {
        TSettings saved;
        LoadSettings(saved, TDate{2026, 12, 12}, Home.File("tovan.ini"), false);
        EXPECT_EQ(saved.Left, 210);
        EXPECT_EQ(saved.Top, 120);
        EXPECT_NE(Home.Read("tovan.ini"), before.at("tovan.ini")) << "the close saved";
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, WindowSignalTest,
                         ::testing::Values(TSignalCase{"TermDuringTheBackupQuestion", SIGTERM,
                                                       true},
                                           TSignalCase{"IntDuringTheBackupQuestion", SIGINT, true},
                                           TSignalCase{"TermInTheNormalRun", SIGTERM, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Label); });

} // namespace
