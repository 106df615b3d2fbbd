// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shut-down of the main window: first run, conversions of earlier files, the
// database kept when it cannot be read, the sound, and what closing writes.
#include <QAction>
#include <QDir>
#include <QLayout>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "MainWindowFixture.h"
#include "TempDir.h"
#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "mainwindow/WindowPlace.h"

namespace fs = std::filesystem;

namespace {

// Box text for a missing texts file, after which the default English file is written; in every
// first-run case it is the last box expected.
const QString kTextsNotice = QStringLiteral(
    "There was no Tovan textfile found. The default file with English texts will be created. "
    "Check the website for more languages.");
// First box after the About box on a first run; the queued answer decides whether the fake
// start-up store gets an entry.
const QString kStartupQuestion = QStringLiteral("Do you want Windows to launch Tovan at startup?");

// Writes the default texts into a temporary folder and returns the bytes, so a case can put a
// valid texts file into the data folder before its snapshot without touching Home.
std::string DefaultTexts() {
    TTempDir dir;
    TTeksten(dir.File("TovanTexts.tvt")).WriteDefaultTexts();
    return dir.Read("TovanTexts.tvt");
}

// Settings with a stored position of 210,120, for tests that need a known window position on a
// second start.
const std::string kPlacedIni = IniText("[window position]\r\nleft=210\r\ntop=120\r\n");

} // namespace

// One first-run path: the answer to the start-up question, whether the fake start-up store can be
// opened, the boxes expected after the About box, and whether the entry ends up written.
struct TFirstRunCase {
    const char* Label;
    TAnswer Answer;
    bool StoreOpens;
    QStringList ExpectedBoxes; // after the About box
    bool EntryWritten;
    // Lets gtest print the label in failure output instead of the struct's bytes.
    friend void PrintTo(const TFirstRunCase& c, std::ostream* out) { *out << c.Label; }
};

class FirstRunTest : public MainWindowTest, public ::testing::WithParamInterface<TFirstRunCase> {};

// No PrepareSecondStart here: the data folder is empty, which is what makes the start a first run.
TEST_P(FirstRunTest, AboutBoxThenStartupQuestionThenTextsNotice) {
    const TFirstRunCase& c = GetParam();
    // Set before Start because the store is opened during start-up, right after the question is
    // answered.
    Fake.Startup.CanOpen = c.StoreOpens;
    Fake.Prompts.Answers << c.Answer;
    Start();

    EXPECT_EQ(Fake.Desktop.Dialogs, QStringList{"TAboutBox"});
    // The About box is the only dialog, and {0} says no prompt had been asked by the time it
    // opened.
    EXPECT_EQ(PromptsBeforeDialog, QList<qsizetype>{0}) << "the About box comes first";
    EXPECT_EQ(Fake.Prompts.Texts(), c.ExpectedBoxes);
    // Guards the [0] index below; without a box the icon and buttons checks would read past the
    // list.
    ASSERT_FALSE(Fake.Prompts.Asked.isEmpty());
    EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Information);
    EXPECT_EQ(Fake.Prompts.Asked[0].Buttons, TPromptButtons::YesNo);
    // In the StoreFails case the entry is still expected, because the write is attempted after the
    // failure box.
    if (c.EntryWritten)
        EXPECT_EQ(Fake.Startup.Entries.value("Tovan for Windows"), "/opt/tovan/bin/tovan");
    else
        EXPECT_TRUE(Fake.Startup.Entries.isEmpty());

    // A first run leaves settings in format version 3, a texts file and a database with no
    // entries.
    EXPECT_EQ(SettingsFileVersion(Home.File("tovan.ini")), 3);
    EXPECT_NE(Home.Read("TovanTexts.tvt"), "<missing>");
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText(""));
}

// The lambda turns each case's label into the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, FirstRunTest,
    ::testing::Values(
        TFirstRunCase{"Yes", TAnswer::Yes, true, {kStartupQuestion, kTextsNotice}, true},
        TFirstRunCase{"No", TAnswer::No, true, {kStartupQuestion, kTextsNotice}, false},
        // The store's failure is told in the system's own Dutch words; the write is still tried.
        TFirstRunCase{
            "StoreFails",
            TAnswer::Yes,
            false,
            {kStartupQuestion, "Er gaat iets fout bij het openen van de startup key", kTextsNotice},
            true}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// With an empty database argument the start finds no tovan.tvd, warns once and writes an empty
// database; no dialog opens because the settings already exist.
TEST_F(MainWindowTest, SecondStartWithoutDatabaseWarnsAndCreatesIt) {
    PrepareSecondStart(IniText(), /*tvd=*/"");
    Start();

    EXPECT_TRUE(Fake.Desktop.Dialogs.isEmpty());
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList{"Warning! Tovan database tovan.tvd not found. Empty database will be "
                          "created."});
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText(""));
}

// The joined box texts in the message show which unexpected boxes appeared, if any.
TEST_F(MainWindowTest, SecondStartWithEverythingInPlaceAsksNothing) {
    PrepareSecondStart(IniText(), TvdText("12;12;Anna;1980\r\n"));
    Start();

    EXPECT_TRUE(Fake.Desktop.Dialogs.isEmpty());
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty()) << Fake.Prompts.Texts().join(" | ").toStdString();
    EXPECT_EQ(Form->CurrentDatabase().Count(), 1);
}

// Of two files with the same prefix, only the one the start treats as a killed save's temp file is
// removed; the other is left, and the database still loads its one entry.
TEST_F(MainWindowTest, StartRemovesTheTempFilesOfSavesThatWereKilled) {
    PrepareSecondStart(IniText(), TvdText("12;12;Anna;1980\r\n"));
    Home.Write(".tovan-k1LLed", "12;12;Ann");
    Home.Write(".tovan-notours", "kept: another name");
    Start();

    EXPECT_EQ(Home.Read(".tovan-k1LLed"), "<missing>");
    EXPECT_EQ(Home.Read(".tovan-notours"), "kept: another name");
    EXPECT_EQ(Form->CurrentDatabase().Count(), 1);
}

// One old-settings case, with or without the earlier start-up entry.
struct TOldSettingsCase {
    const char* Label;
    bool OldEntry; // the earlier versions' start-up entry exists
    friend void PrintTo(const TOldSettingsCase& c, std::ostream* out) { *out << c.Label; }
};

class OldSettingsTest : public MainWindowTest,
                        public ::testing::WithParamInterface<TOldSettingsCase> {};

// The texts and database files are written first, so only the settings are old and no first-run or
// missing-file box is expected.
TEST_P(OldSettingsTest, ConvertedAndRewrittenWithoutFirstRunQuestions) {
    TTeksten(Home.File("TovanTexts.tvt")).WriteDefaultTexts();
    Home.Write("tovan.tvd", TvdText(""));
    Home.Write("tovan.ini", OldIni());
    if (GetParam().OldEntry)
        Fake.Startup.Entries["Tovan for Windows 95/NT"] = "C:\\TOVAN\\TOVAN.EXE";
    Start();

    EXPECT_TRUE(Fake.Desktop.Dialogs.isEmpty());
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty()) << Fake.Prompts.Texts().join(" | ").toStdString();
    EXPECT_EQ(SettingsFileVersion(Home.File("tovan.ini")), 3);
    // Reads the rewritten file back; the expected values are those OldIni holds, now found in the
    // version 3 file.
    TSettings reread;
    LoadSettings(reread, TDate{2026, 12, 12}, Home.File("tovan.ini"), false);
    EXPECT_EQ(reread.Left, 33);
    EXPECT_EQ(reread.Top, 44);
    EXPECT_EQ(reread.LookForward, 14);
    EXPECT_TRUE(reread.DateFont.Bold);
    EXPECT_FALSE(reread.ShowMoon);

    // With the old entry present, the new entry is written with the program's path.
    if (GetParam().OldEntry) {
        EXPECT_EQ(Fake.Startup.Entries.value("Tovan for Windows"), "/opt/tovan/bin/tovan");
        EXPECT_TRUE(Fake.Startup.Entries.contains("Tovan for Windows 95/NT")) << "left in place";
    } else {
        EXPECT_TRUE(Fake.Startup.Entries.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, OldSettingsTest,
                         ::testing::Values(TOldSettingsCase{"WithOldStartupEntry", true},
                                           TOldSettingsCase{"WithoutOldStartupEntry", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// The argument makes the old settings fail partway; two boxes follow: an error naming it, then a
// note where the original bytes were copied before the rewrite.
TEST_F(MainWindowTest, OldSettingsThatStopReadingAreKeptAsACopyBeforeTheRewrite) {
    TTeksten(Home.File("TovanTexts.tvt")).WriteDefaultTexts();
    Home.Write("tovan.tvd", TvdText(""));
    const std::string old = OldIni("many");
    Home.Write("tovan.ini", old);
    Start();

    const QStringList boxes = Fake.Prompts.Texts();
    ASSERT_EQ(boxes.size(), 2) << boxes.join(" | ").toStdString();
    EXPECT_TRUE(boxes[0].contains("many")) << boxes[0].toStdString();
    EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Error);
    EXPECT_EQ(boxes[1], "The old settings file was kept as " +
                            QString::fromStdString(Home.File("tovan.ini.unreadable")) + ".");
    EXPECT_EQ(Home.Read("tovan.ini.unreadable"), old);
    EXPECT_EQ(SettingsFileVersion(Home.File("tovan.ini")), 3);
    // Left is 33 because that key was read before the error and the values read so far are kept.
    EXPECT_EQ(Form->CurrentSettings().Left, 33) << "what was read before the error stays";
}

// One conversion case: any backup already present, the answer to the backup question, whether the
// question is expected, and the backup's contents afterwards.
struct TOldDatabaseCase {
    const char* Label;
    const char* ExistingBackup; // nullptr: no tovan.odb
    TAnswer Answer;
    bool Asked;
    const char* BackupAfter; // "old": the converted file's old bytes
    friend void PrintTo(const TOldDatabaseCase& c, std::ostream* out) { *out << c.Label; }
};

class OldDatabaseTest : public MainWindowTest,
                        public ::testing::WithParamInterface<TOldDatabaseCase> {};

// Old-format text with two months; conversion gives three entries, where Bo without a year becomes
// 12;12;Bo and John's year is kept.
TEST_P(OldDatabaseTest, ConvertedWithTheBackupRules) {
    const TOldDatabaseCase& c = GetParam();
    const std::string old = "December,12:Anna (1980),Bo\r\nJanuary,5:John (1965)\r\n";
    // The old-format text replaces whatever database the preparation left, so the start sees the
    // old format.
    PrepareSecondStart(IniText(), "");
    Home.Write("tovan.tvd", old);
    if (c.ExistingBackup != nullptr)
        Home.Write("tovan.odb", c.ExistingBackup);
    Fake.Prompts.Answers << c.Answer;
    Start();

    const QStringList asked = Fake.Prompts.Texts();
    if (c.Asked)
        EXPECT_EQ(asked, QStringList{"A backup file for the old tovan database already exists. Do "
                                     "you want to delete the old backup? (if not, no backup file "
                                     "will be created)"});
    else
        EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("12;12;Anna;1980\r\n12;12;Bo\r\n1;5;John;1965\r\n"));
    // The word old selects the converted file's original bytes, so one field can name either those
    // bytes or a literal backup.
    const std::string expectedBackup =
        std::string(c.BackupAfter) == "old" ? old : std::string(c.BackupAfter);
    EXPECT_EQ(Home.Read("tovan.odb"), expectedBackup);
}

// Without a backup the question is skipped and the backup receives the old bytes; with one, Yes
// replaces it.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, OldDatabaseTest,
    ::testing::Values(TOldDatabaseCase{"NoBackupYet", nullptr, TAnswer::Yes, false, "old"},
                      TOldDatabaseCase{"BackupReplaced", "earlier", TAnswer::Yes, true, "old"},
                      // The older file is overwritten by the conversion; the earlier backup stays.
                      TOldDatabaseCase{"BackupKept", "earlier", TAnswer::No, true, "earlier"}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// One unreadable-database case: the file's bytes, whether an earlier copy blocks the plain name,
// and how many entries are read before the stop.
struct TUnreadableCase {
    const char* Label;
    std::string Contents;
    bool CopyExists; // a copy of an earlier start is in the way
    int ReadEntries;
    friend void PrintTo(const TUnreadableCase& c, std::ostream* out) { *out << c.Label; }
};

class UnreadableDatabaseTest : public MainWindowTest,
                               public ::testing::WithParamInterface<TUnreadableCase> {};

// The kept copy is named tovan.tvd.unreadable, or tovan.tvd.unreadable.1 when an earlier start's
// copy holds that name.
TEST_P(UnreadableDatabaseTest, KeptAsACopyBeforeTheSave) {
    const TUnreadableCase& c = GetParam();
    PrepareSecondStart(IniText(), c.Contents);
    if (c.CopyExists)
        Home.Write("tovan.tvd.unreadable", "an earlier copy");
    Start();

    const std::string copy = c.CopyExists ? "tovan.tvd.unreadable.1" : "tovan.tvd.unreadable";
    EXPECT_EQ(Home.Read(copy), c.Contents);
    if (c.CopyExists) {
        EXPECT_EQ(Home.Read("tovan.tvd.unreadable"), "an earlier copy");
    }
    // Reading stops at the first bad line: in BrokenLine Eve is read, x;5;Carl fails, and Hidden
    // after it is not read, giving 1.
    EXPECT_EQ(Form->CurrentDatabase().Count(), c.ReadEntries);
    // Two boxes, a short error and then a note with the count read and the full path of the copy.
    EXPECT_EQ(
        Fake.Prompts.Texts(),
        (QStringList{"Error reading database",
                     QStringLiteral("Tovan goes on with the birthdays it could read (%1). The "
                                    "database as it was is kept in %2.")
                         .arg(c.ReadEntries)
                         .arg(QString::fromStdString(Home.File(copy)))}));
    EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Error);
    // What could be read is what the file now holds.
    TTovanDatabase reread;
    reread.SetFileName(Home.File("tovan.tvd"));
    EXPECT_TRUE(reread.LoadFromFile());
    EXPECT_EQ(reread.Count(), c.ReadEntries);
}

// Builds a database of count entries on the same date with distinct names; 1001 entries is one
// more than the 1000 expected to be read.
std::string ManyEntries(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "3;7;Person " + std::to_string(i) + "\r\n";
    return TvdText(lines);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, UnreadableDatabaseTest,
    ::testing::Values(
        TUnreadableCase{"BrokenLine", TvdText("12;24;Eve;1990\r\nx;5;Carl\r\n12;24;Hidden\r\n"),
                        false, 1},
        TUnreadableCase{"CopyInTheWay", TvdText("12;24;Eve;1990\r\nx;5;Carl\r\n"), true, 1},
        // Written by a version that let a pasted Ctrl-Z into a name: the rest is not dropped.
        TUnreadableCase{"CtrlZInAName",
                        TvdText("12;24;Eve;1990\r\n3;7;Be\032rt\r\n12;24;Hidden\r\n"), false, 1},
        TUnreadableCase{"MoreThanCapacity", ManyEntries(1001), false, 1000}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// Runs a No round then a Yes round; the empty quendlix file is present both times and is expected
// to turn colour lines on.
TEST_F(MainWindowTest, OldListFileIsDeletedOnlyOnYesAndMarkerColoursTheLines) {
    for (const TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
        PrepareSecondStart();
        Home.Write("tovan.lst", "old list");
        Home.Write("quendlix", "");
        // Clears the boxes from the previous round so [0] below is this start's list-file
        // question.
        Fake.Prompts.Asked.clear();
        Fake.Prompts.Answers << answer;
        Start();

        EXPECT_EQ(Fake.Prompts.Texts(),
                  QStringList{"I found `tovan.lst`!\nDo you want to delete this ?\n(if no, run "
                              "tovanto2, to translate the file to a new Tovan database)"});
        EXPECT_EQ(Fake.Prompts.Asked[0].Buttons, TPromptButtons::YesNo);
        // The list file is gone exactly when the answer was Yes.
        EXPECT_EQ(Home.Read("tovan.lst") == "<missing>", answer == TAnswer::Yes);
        EXPECT_TRUE(Form->GetColourLines());
        ASSERT_NE(Line("Datum"), nullptr);
        EXPECT_TRUE(Line("Datum")->autoFillBackground());
        // Ends the window so the next round's Start begins a new one.
        Form.reset();
    }
}

// One start-sound case: the settings, the one database entry, and whether party.wav is expected to
// play.
struct TSoundCase {
    const char* Label;
    std::string Settings;
    std::string Birthday; // the .tvd entry
    bool Plays;
    friend void PrintTo(const TSoundCase& c, std::ostream* out) { *out << c.Label; }
};

class StartSoundTest : public MainWindowTest, public ::testing::WithParamInterface<TSoundCase> {};

// Sound plays only with sound enabled, a file named, a birthday today and the birthday flag not
// turned off; each case removes one of these.
TEST_P(StartSoundTest, PlaysOnlyForABirthdayThatTurnsTheFlag) {
    const TSoundCase& c = GetParam();
    PrepareSecondStart(IniText(c.Settings), TvdText(c.Birthday));
    Start();

    EXPECT_EQ(Fake.Sound.Played, c.Plays ? QStringList{"party.wav"} : QStringList{});
    EXPECT_EQ(Form->GetSoundPlaying(), c.Plays);
}

// Sound enabled with a file; cases add or change keys around it.
const std::string kSoundOn = "[sound]\r\nenabled=1\r\nfile=party.wav\r\n";

INSTANTIATE_TEST_SUITE_P(
    MainWindow, StartSoundTest,
    ::testing::Values(TSoundCase{"BirthdayToday", kSoundOn, "12;12;Anna\r\n", true},
                      TSoundCase{"BirthdayTomorrow", kSoundOn, "12;13;Anna\r\n", false},
                      TSoundCase{"SoundDisabled", "[sound]\r\nenabled=0\r\nfile=party.wav\r\n",
                                 "12;12;Anna\r\n", false},
                      TSoundCase{"NoFile", "[sound]\r\nenabled=1\r\n", "12;12;Anna\r\n", false},
                      TSoundCase{"FlagOffForBirthdays",
                                 kSoundOn + "[traybar settings]\r\nturn flag on birthday=0\r\n",
                                 "12;12;Anna\r\n", false}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// The Exit1 action: one quit, the lines freed, the moved position saved, and the database file
// left as written at start.
TEST_F(MainWindowTest, ClosingStoresThePositionAndWritesTheSettings) {
    PrepareSecondStart();
    Start();
    Form->setGeometry(QRect(QPoint(210, 120), Form->size()));
    Form->findChild<QAction*>("Exit1")->trigger();

    EXPECT_EQ(Fake.Desktop.Quits, 1);
    EXPECT_TRUE(LineNames().isEmpty()) << "the lines are freed";
    TSettings saved;
    LoadSettings(saved, TDate{2026, 12, 12}, Home.File("tovan.ini"), false);
    EXPECT_EQ(saved.Left, 210);
    EXPECT_EQ(saved.Top, 120);
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("")) << "the database is not written at close";
}

// Area is 800x600 at 100,50; a window keeps its position along an axis if it fits, is moved in if
// it sticks out, and goes to the area's edge if larger.
TEST(KeepInsideTest, MovesAWindowOntoTheAreaAndALargerOneToItsCorner) {
    const QRect area(100, 50, 800, 600); // right edge 899, bottom edge 649
    const struct {
        const char* Label;
        QRect Window;
        QPoint Kept;
    } cases[] = {
        {"inside stays", {200, 100, 300, 200}, {200, 100}},
        {"touching every edge stays", {100, 50, 800, 600}, {100, 50}},
        {"left of the area", {-40, 100, 300, 200}, {100, 100}},
        {"above the area", {200, -3000, 300, 200}, {200, 50}},
        {"over the right edge", {700, 100, 300, 200}, {600, 100}},
        {"over the bottom edge", {200, 500, 300, 200}, {200, 450}},
        {"beyond both far edges", {5000, 5000, 300, 200}, {600, 450}},
        {"one pixel too wide", {150, 100, 801, 200}, {100, 100}},
        {"wider and taller, far out", {-9000, 9000, 2000, 1500}, {100, 50}},
        {"taller only", {300, 100, 300, 601}, {300, 50}},
    };
    // Over the right edge: x 700 plus width 300 reaches 999, beyond 899, so x becomes
    // 899-300+1=600; one pixel too wide (801) puts x at 100 while y stays 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(KeepInside(c.Window, area), c.Kept);
    }
}

// The window's own size decides: one larger than the screen is stored at the screen's corner,
// one partly off it is stored moved on, and both read back so at the next start.
TEST_F(MainWindowTest, ClosingStoresAPositionOnTheScreen) {
    // The size comes from a first start, so the larger-than-the-screen case can build an area one
    // pixel smaller than the window in each direction.
    PrepareSecondStart(kPlacedIni);
    const QRect startScreen = Fake.Desktop.Screen;
    const QSize size = Start().frameGeometry().size();
    const struct {
        const char* Label;
        QRect Area;
        QPoint Placed;
        QPoint Stored;
    } cases[] = {
        {"on the screen", {0, 0, 1000, 800}, {30, 40}, {30, 40}},
        {"larger than the screen",
         {10, 20, size.width() - 1, size.height() - 1},
         {-70, 3000},
         {10, 20}},
        {"partly beyond the far edges",
         {0, 0, 1000, 800},
         {990, 795},
         {1000 - size.width(), 800 - size.height()}},
    };
    // Each case starts on the original screen and only then changes the area, so the change
    // affects the position stored at close, not the start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        Fake.Desktop.Screen = startScreen;
        Start();
        Fake.Desktop.Screen = c.Area;
        // The expected stored points are computed from this size, so a changed size would make
        // them meaningless.
        ASSERT_EQ(Form->frameGeometry().size(), size);
        Form->setGeometry(QRect(c.Placed, Form->size()));
        Form->findChild<QAction*>("Exit1")->trigger();
        TSettings saved;
        LoadSettings(saved, TDate{2026, 12, 12}, Home.File("tovan.ini"), false);
        EXPECT_EQ(QPoint(saved.Left, saved.Top), c.Stored);
    }
}

// At start and after every build the whole window stands on the screen: a position stored on a
// monitor that is gone is pulled back, and so is a window that a build made larger.
TEST_F(MainWindowTest, TheWindowIsKeptOnTheScreenAtStartAndAfterEveryBuild) {
    // Stored positions below are judged against this 1280x800 screen.
    Fake.Desktop.Screen = QRect(0, 0, 1280, 800);
    const auto onScreen = [this] {
        Form->layout()->activate(); // the size the window takes when the event loop runs
        const QRect frame = Form->frameGeometry();
        // Empty when the frame fits, otherwise a description, so the EXPECT_EQ below prints the
        // window's frame on failure.
        return Fake.Desktop.Screen.contains(frame)
                   ? QString()
                   : QStringLiteral("%1,%2 %3x%4 is not on the screen")
                         .arg(frame.x())
                         .arg(frame.y())
                         .arg(frame.width())
                         .arg(frame.height());
    };
    const struct {
        const char* Label;
        int Left, Top;
        bool Moved;
    } cases[] = {
        {"on the screen", 200, 150, false},
        {"on a second monitor that is gone", 2500, 1500, true},
        {"left of the screen", -584, 100, true},
        {"above the screen", 300, -40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each case writes its own stored position before the window is rebuilt.
        PrepareSecondStart(IniText("[window position]\r\nleft=" + std::to_string(c.Left) +
                                   "\r\ntop=" + std::to_string(c.Top) + "\r\n"),
                           TvdText("12;12;Anna;1980\r\n"));
        Form.reset();
        Start();
        EXPECT_EQ(onScreen(), QString());
        // The window moves exactly when the stored position leaves part of it off the screen;
        // 200,150 fits and stays.
        EXPECT_EQ(Form->geometry().topLeft() != QPoint(c.Left, c.Top), c.Moved);
    }

    // At the far corner, a smaller screen area and a build (Ctrl+Shift+F9).
    Form->setGeometry(
        QRect(QPoint(1280, 800) - QPoint(Form->width(), Form->height()), Form->size()));
    // A smaller area after placing the window at the old far corner, so it now sticks out right
    // and below.
    Fake.Desktop.Screen = QRect(0, 0, 1024, 700);
    // Releasing Ctrl+Shift+F9 triggers a build, after which the window must be pulled back inside
    // 1024x700.
    QTest::keyRelease(Form.get(), Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(onScreen(), QString());
}

// A save at close that the file system refuses: the box names the file and the system's
// reason, the program still ends, and the settings file is not replaced by a part.
struct TCloseFaultCase {
    const char* Label;
    // How the save at close is made to fail.
    enum { FolderInPlace, FileSizeLimit, DataFolderRemoved } Fault;
    // The expected text after the colon in the error box.
    const char* Reason;
    friend void PrintTo(const TCloseFaultCase& c, std::ostream* out) { *out << c.Label; }
};

class CloseFaultTest : public MainWindowTest,
                       public ::testing::WithParamInterface<TCloseFaultCase> {};

TEST_P(CloseFaultTest, IsShownWithTheReasonAndTheProgramStillEnds) {
    const TCloseFaultCase& c = GetParam();
    PrepareSecondStart();
    Start();
    Form->setGeometry(QRect(QPoint(210, 120), Form->size()));
    const std::string old = Home.Read("tovan.ini");
    // Held in a pointer so the limit exists only for the full-disk case and ends right after the
    // close, covering only the save.
    std::unique_ptr<TFileSizeLimit> limit;
    switch (c.Fault) {
    case TCloseFaultCase::FolderInPlace:
        // The settings file is replaced by a folder of the same name, so opening it for writing
        // fails with Is a directory.
        fs::remove(Home.File("tovan.ini"));
        fs::create_directory(Home.File("tovan.ini"));
        break;
    case TCloseFaultCase::FileSizeLimit:
        // A full disk: the write stops after a few bytes.
        limit = std::make_unique<TFileSizeLimit>(8);
        break;
    case TCloseFaultCase::DataFolderRemoved:
        // The whole data folder is removed, so the save cannot create anything there.
        fs::remove_all(Home.Path());
        break;
    }
    Form->close();
    limit.reset();

    EXPECT_EQ(Fake.Desktop.Quits, 1);
    ASSERT_EQ(Fake.Prompts.Asked.size(), 1);
    EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Error);
    EXPECT_EQ(Fake.Prompts.Asked[0].Text.toStdString(),
              std::string("Unable to write to tovan.ini: ") + c.Reason);
    // Only the full-disk case starts a partial write, so only there are the intact old file and
    // the absence of a leftover temp file checked; RemoveStaleTempFiles finding nothing to remove
    // confirms the latter.
    if (c.Fault == TCloseFaultCase::FileSizeLimit) {
        EXPECT_EQ(Home.Read("tovan.ini"), old);
        EXPECT_EQ(RemoveStaleTempFiles(Home.Path()), 0u) << "the failed save left its temp file";
    }
    // Recreates the data folder for whatever follows.
    fs::create_directories(Home.Path());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, CloseFaultTest,
    ::testing::Values(TCloseFaultCase{"FolderInThePlaceOfTheFile", TCloseFaultCase::FolderInPlace,
                                      "Is a directory"},
                      TCloseFaultCase{"FullDisk", TCloseFaultCase::FileSizeLimit, "File too large"},
                      TCloseFaultCase{"DataFolderRemoved", TCloseFaultCase::DataFolderRemoved,
                                      "No such file or directory"}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// The texts file is a folder: one error box, the lines still built with the default English date
// line, and the folder left as it was.
TEST_F(MainWindowTest, ATextsFileThatIsAFolderIsShownAndTheLinesStillBuilt) {
    PrepareSecondStart();
    fs::remove(Home.File("TovanTexts.tvt"));
    fs::create_directory(Home.File("TovanTexts.tvt"));
    Start();

    EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"Unable to read TovanTexts.tvt: Is a directory"});
    EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Error);
    EXPECT_EQ(LineText("Datum"), "Today is Saturday, December 12, 2026");
    EXPECT_TRUE(fs::is_directory(Home.File("TovanTexts.tvt")));
}

struct TNotAFileCase {
    const char* Label;
    bool Fifo; // else a folder
    const char* Reason;
    friend void PrintTo(const TNotAFileCase& c, std::ostream* out) { *out << c.Label; }
};

class NotAFileDatabaseTest : public MainWindowTest,
                             public ::testing::WithParamInterface<TNotAFileCase> {};

// Whatever stands in the database's place is refused with its reason, without waiting on a
// FIFO, and is not replaced by an empty database.
TEST_P(NotAFileDatabaseTest, RefusedAndLeftInPlace) {
    // Prepares a second start and then puts a FIFO or a folder at the database's name.
    const TNotAFileCase& c = GetParam();
    PrepareSecondStart(IniText(), std::string());
    const std::string name = Home.File("tovan.tvd");
    // A FIFO with owner read and write; a blocking open or read on it would wait for a writer that
    // never comes.
    if (c.Fifo)
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    else
        fs::create_directory(name);
    ::alarm(20); // a read blocked on the FIFO ends the test instead of hanging it
    // Start is run under the alarm, which alarm(0) cancels once start-up returns.
    Start();
    ::alarm(0);

    // A folder is reported with the system's text; a FIFO with the program's own not a regular
    // file.
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList{QStringLiteral("Unable to read tovan.tvd: %1").arg(c.Reason)});
    // symlink_status checks the entry itself, showing the FIFO or folder was neither followed nor
    // replaced.
    EXPECT_EQ(fs::symlink_status(name).type(),
              c.Fifo ? fs::file_type::fifo : fs::file_type::directory);
    EXPECT_EQ(Form->CurrentDatabase().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, NotAFileDatabaseTest,
                         ::testing::Values(TNotAFileCase{"Folder", false, "Is a directory"},
                                           TNotAFileCase{"Fifo", true, "not a regular file"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// The file name comes from tovan.ini and the reason may repeat it: neither may steer the
// terminal the window was started from.
TEST_F(MainWindowTest, ASoundThatFailsIsReportedOnStandardErrorWithoutABox) {
    // The sound file name carries an escape byte, read from tovan.ini.
    PrepareSecondStart(IniText("[sound]\r\nenabled=1\r\nfile=party\x1B[2J.wav\r\n"),
                       TvdText("12;12;Anna\r\n"));
    Start();
    // Failed only matters while playing, so the test stops if the sound did not start.
    ASSERT_TRUE(Form->GetSoundPlaying());

    ::testing::internal::CaptureStderr();
    // The fake player reports a failure whose reason repeats the name with the escape byte.
    Q_EMIT Fake.Sound.Failed(QStringLiteral("no decoder for party\x1B[2J.wav"));
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(Form->GetSoundPlaying());
    // Both copies of the escape byte come out as the UTF-8 bytes of U+FFFD, in a single tovan:
    // cannot play line.
    EXPECT_EQ(
        err,
        "tovan: cannot play party\xEF\xBF\xBD[2J.wav: no decoder for party\xEF\xBF\xBD[2J.wav\n");
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());
}

// One place to end the session during start-up: the data folder's files, the box or dialog during
// which the session ends, and the count shown by then.
struct TEndDuringStartupCase {
    const char* Label;
    std::map<std::string, std::string> Files; // the data folder before the start
    const char* OpenBox; // the start of the box's text, or a dialog's class name
    int Shown;           // boxes and dialogs shown, the open one included
    // tovan.ini as the settings load wrote it before the box (nullptr: as it was)
    const char* Settings = nullptr;
    friend void PrintTo(const TEndDuringStartupCase& c, std::ostream* out) { *out << c.Label; }
};

class EndDuringStartupTest : public MainWindowTest,
                             public ::testing::WithParamInterface<TEndDuringStartupCase> {};

TEST_P(EndDuringStartupTest, StopsWhereItStandsAndWritesNothing) {
    const TEndDuringStartupCase& c = GetParam();
    for (const auto& [name, bytes] : c.Files)
        Home.Write(name, bytes);
    // Taken before the start; the test later requires the folder to match it.
    auto before = Snapshot(Home);
    // In the first-run cases the settings load writes one key before the first box, so that
    // content is what the folder should hold.
    if (c.Settings != nullptr)
        before["tovan.ini"] = c.Settings;
    int ends = 0;
    // Ends the session while a box or dialog whose text or class name starts with OpenBox is open,
    // counting each end.
    const auto endIf = [&](const QString& open) {
        if (open.startsWith(QLatin1String(c.OpenBox))) {
            ++ends;
            Form->EndSession();
        }
    };
    // Both hooks run while their box or dialog is open, so the end happens in the middle of
    // start-up.
    Fake.Prompts.WhileOpen = [&](const TFakePrompts::TAsked& box) { endIf(box.Text); };
    WhileDialogOpen = [&](QDialog& dialog) { endIf(dialog.metaObject()->className()); };
    Start();

    // Exactly one end: the chosen box appeared once, and no later box matched.
    ASSERT_EQ(ends, 1);
    EXPECT_TRUE(Form->StartupEnded());
    // Boxes then dialogs; FirstRunStartupQuestion counts the About box and the question, giving 2.
    QStringList shown = Fake.Prompts.Texts() + Fake.Desktop.Dialogs;
    ASSERT_EQ(shown.size(), c.Shown)
        << "no box after the one that was open: " << shown.join(" | ").toStdString();
    // Compares the whole folder, so any write, rename or removal after the end fails.
    EXPECT_EQ(Snapshot(Home), before) << "nothing written, renamed or deleted";
    EXPECT_EQ(Fake.Desktop.Quits, 0) << "the program returns from start-up and ends there";
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(LineNames().isEmpty()) << "no build";
    EXPECT_TRUE(Fake.Startup.Entries.isEmpty());
}

// Each case stops before a step that writes: a new database, a conversion, a kept copy, or a first
// run's files.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, EndDuringStartupTest,
    ::testing::Values(
        // The texts notice would come next.
        TEndDuringStartupCase{"DatabaseNotFound", {{"tovan.ini", kPlacedIni}}, "Warning! Tovan", 1},
        // The answer No would let the conversion overwrite the old file without a backup.
        TEndDuringStartupCase{
            "OldDatabaseBackupQuestion",
            {{"tovan.ini", kPlacedIni},
             {"TovanTexts.tvt", DefaultTexts()},
             {"tovan.tvd", "December,12:Anna (1980),Bo\r\nJanuary,5:John (1965)\r\n"},
             {"tovan.odb", "earlier"}},
            "A backup file",
            1},
        TEndDuringStartupCase{"UnreadableDatabase",
                              {{"tovan.ini", kPlacedIni},
                               {"TovanTexts.tvt", DefaultTexts()},
                               {"tovan.tvd", TvdText("12;24;Eve;1990\r\nx;5;Carl\r\n")}},
                              "Error reading database",
                              1},
        // Loading the settings writes one key back at once, before the first box.
        TEndDuringStartupCase{
            "FirstRunAboutBox", {}, "TAboutBox", 1, "[general]\r\nclose if no birthdays=0\r\n"},
        TEndDuringStartupCase{"FirstRunStartupQuestion",
                              {},
                              "Do you want Windows",
                              2,
                              "[general]\r\nclose if no birthdays=0\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// EndSession after start-up is done behaves like a close: one quit, and the moved position 230,140
// is saved.
TEST_F(MainWindowTest, EndingAfterStartUpClosesAndSavesAsTheUserWould) {
    PrepareSecondStart(kPlacedIni);
    Start();
    Form->setGeometry(QRect(QPoint(230, 140), Form->size()));
    Form->EndSession();

    // StartupEnded is false here, unlike when the session ends during start-up.
    EXPECT_FALSE(Form->StartupEnded());
    EXPECT_EQ(Fake.Desktop.Quits, 1);
    TSettings saved;
    LoadSettings(saved, TDate{2026, 12, 12}, Home.File("tovan.ini"), false);
    EXPECT_EQ(saved.Left, 230);
    EXPECT_EQ(saved.Top, 140);
}
