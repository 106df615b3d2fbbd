// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up sequence without a window: the order of its boxes and of its calls into the
// window, and an end of the session at each box in turn.
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "MainWindowFixture.h"
#include "TempDir.h"
#include "base/Date.h"
#include "config/SettingsUnit.h"
#include "config/TaalUnit.h"
#include "mainwindow/Startup.h"
#include "model/DatabaseClass.h"
#include "support/FakePlatform.h"

namespace {

// Records the calls as "window: <call>" in one trace with the boxes' texts.
class TRecordingWindow final : public TStartupWindow {
public:
    // The window writes its calls into the same list that receives the boxes' texts, so one trace
    // shows the order between boxes and window calls.
    explicit TRecordingWindow(QStringList& trace) : Trace(trace) {}
    // This runs while the about box is up. It lets the end-of-session test count the about box as
    // one of the boxes.
    std::function<void()> WhileAboutOpen;

    void ShowAboutBox() override {
        Trace << QStringLiteral("window: about");
        if (WhileAboutOpen)
            WhileAboutOpen();
    }
    void PlaceWindow() override { Trace << QStringLiteral("window: place"); }
    void UseColourLines() override { Trace << QStringLiteral("window: colour lines"); }
    void AllowTurning() override { Trace << QStringLiteral("window: allow turning"); }
    void ShowLines() override { Trace << QStringLiteral("window: lines"); }
    void Begin() override { Trace << QStringLiteral("window: begin"); }

private:
    QStringList& Trace;
};

// This writes the default texts file in a throwaway folder and returns its bytes. A case that
// starts with this file present gets no texts notice, as UnreadableDatabase shows.
std::string DefaultTexts() {
    TTempDir dir;
    TTeksten(dir.File("TovanTexts.tvt")).WriteDefaultTexts();
    return dir.Read("TovanTexts.tvt");
}

// One start in a folder of its own.
struct TStart {
    // Home is declared before Cd, so the folder exists before Cd changes the working directory
    // into it. The members after Cd are built once that change is in place.
    TTempDir Home;
    TChdir Cd{Home.Path()};
    TFakePlatform Fake;
    QStringList Trace;
    TRecordingWindow Window{Trace};
    TSettings Settings;
    TTovanDatabase Database;

    // This writes the case's files and queues the answers for the boxes in order. It also sets a
    // default WhileOpen that puts each box's text into Trace.
    TStart(const std::map<std::string, std::string>& files, QList<TAnswer> answers) {
        for (const auto& [name, bytes] : files)
            Home.Write(name, bytes);
        Fake.Prompts.Answers << answers;
        // Every start begins with an entry under this name already present among the start-up
        // entries.
        Fake.Startup.Entries[QStringLiteral("Tovan for Windows 95/NT")] = "C:\\TOVAN\\TOVAN.EXE";
        Fake.Prompts.WhileOpen = [this](const TFakePrompts::TAsked& box) { Trace << box.Text; };
    }
    // Every run uses the same fixed date, 12 December 2026.
    bool Run(TStartupSequence& startup) { return startup.Run(TDate{2026, 12, 12}); }
    TStartupSequence Sequence() {
        // The home folder is passed with a trailing slash.
        return TStartupSequence(Window, Fake.Platform(), nullptr,
                                QString::fromStdString(Home.Path() + "/"),
                                QStringLiteral("/opt/tovan/bin/tovan"), Settings, Database);
    }
};

struct TSequenceCase {
    const char* Label;
    std::map<std::string, std::string> Files;
    QList<TAnswer> Answers;
    // The whole trace; a box is given by a part of its text.
    QStringList Expected;
    friend void PrintTo(const TSequenceCase& c, std::ostream* out) { *out << c.Label; }
};

class StartupSequenceTest : public ::testing::TestWithParam<TSequenceCase> {};

// The lists must have the same length, and each trace step must contain the expected part at the
// same index. For example, the expected part "many" matches a box whose text contains "many".
bool Matches(const QStringList& trace, const QStringList& expected) {
    if (trace.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < trace.size(); ++i)
        if (!trace[i].contains(expected[i]))
            return false;
    return true;
}

TEST_P(StartupSequenceTest, AsksInOrderAndCallsTheWindowBetween) {
    const TSequenceCase& c = GetParam();
    TStart start(c.Files, c.Answers);
    TStartupSequence startup = start.Sequence();

    EXPECT_TRUE(start.Run(startup));
    EXPECT_TRUE(Matches(start.Trace, c.Expected))
        << start.Trace.join(QStringLiteral(" | ")).toStdString();
}

// The session ends while box n is open, for every n: the sequence reports it, and nothing
// after that box happens: no box, no call into the window, no file and no start-up entry.
TEST_P(StartupSequenceTest, AnEndedSessionStopsAtEveryBox) {
    const TSequenceCase& c = GetParam();
    // Every step that is not a window call counts as a box, and so does "window: about". FirstRun
    // has four: the about box, the start-up question, the texts notice and the list question.
    const qsizetype boxes =
        std::count_if(c.Expected.begin(), c.Expected.end(), [](const QString& step) {
            return !step.startsWith(QLatin1String("window:")) || step == "window: about";
        });
    // Each n gets a fresh start, because a run writes files and changes the start-up entries.
    for (qsizetype n = 1; n <= boxes; ++n) {
        SCOPED_TRACE("ended at box " + std::to_string(n));
        TStart start(c.Files, c.Answers);
        TStartupSequence startup = start.Sequence();
        qsizetype shown = 0;
        QStringList traceAtEnd;
        std::map<std::string, std::string> filesAtEnd;
        QMap<QString, QString> entriesAtEnd;
        // Every box increments shown. At the nth box this ends the session and takes snapshots of
        // the trace, the files and the entries. Any later box would push shown past n, and the
        // check after the run would catch that.
        const auto boxOpen = [&] {
            if (++shown != n)
                return;
            startup.End();
            traceAtEnd = start.Trace;
            filesAtEnd = Snapshot(start.Home);
            entriesAtEnd = start.Fake.Startup.Entries;
        };
        // This replaces the default WhileOpen but still records each box's text before counting
        // it.
        start.Fake.Prompts.WhileOpen = [&](const TFakePrompts::TAsked& box) {
            start.Trace << box.Text;
            boxOpen();
        };
        start.Window.WhileAboutOpen = boxOpen;

        // Run reports the ended session by returning false. Comparing against the snapshots shows
        // that nothing happened after the nth box.
        EXPECT_FALSE(start.Run(startup));
        EXPECT_EQ(shown, n);
        EXPECT_EQ(start.Trace, traceAtEnd);
        EXPECT_EQ(Snapshot(start.Home), filesAtEnd);
        EXPECT_EQ(start.Fake.Startup.Entries, entriesAtEnd);
    }
}

const QString kTextsNotice = QStringLiteral("There was no Tovan textfile found.");
const QString kListQuestion = QStringLiteral("I found `tovan.lst`!");

// Each case runs under its Label as the test name. In UnreadableDatabase, one of the two database
// lines is counted as read.
INSTANTIATE_TEST_SUITE_P(
    , StartupSequenceTest,
    ::testing::Values(
        // The marker colours the lines; both questions answered Yes.
        TSequenceCase{"FirstRun",
                      {{"tovan.lst", "old list"}, {"quendlix", ""}},
                      {TAnswer::Yes, TAnswer::Yes},
                      {"window: about", "Do you want Windows to launch Tovan at startup?",
                       kTextsNotice, "window: place", "window: colour lines", kListQuestion,
                       "window: allow turning", "window: lines", "window: begin"}},
        // The old settings stop reading and are kept; the old database meets a backup.
        TSequenceCase{"EarlierFiles",
                      {{"tovan.ini", OldIni("many")},
                       {"tovan.tvd", "December,12:Anna (1980)\r\n"},
                       {"tovan.odb", "earlier"}},
                      {TAnswer::Yes},
                      {"many", "The old settings file was kept as", kTextsNotice, "window: place",
                       "window: allow turning", "A backup file for the old tovan database",
                       "window: lines", "window: begin"}},
        TSequenceCase{"UnreadableDatabase",
                      {{"tovan.ini", IniText()},
                       {"TovanTexts.tvt", DefaultTexts()},
                       {"tovan.tvd", TvdText("12;24;Eve;1990\r\nx;5;Carl\r\n")}},
                      {},
                      {"window: place", "window: allow turning", "Error reading database",
                       "Tovan goes on with the birthdays it could read (1).", "window: lines",
                       "window: begin"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

} // namespace
