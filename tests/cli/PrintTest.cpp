#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>

#include "TempDir.h"
#include "TestData.h"

namespace fs = std::filesystem;

namespace {

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the built program with TOVAN_HOME set, capturing both streams.
TRun RunTovan(const std::string& home, const std::string& args) {
    TTempDir scratch;
    // A run that hangs is ended and fails with status 124.
    const std::string command = "TOVAN_HOME='" + home + "' timeout 20 '" + TOVAN_PROGRAM + "' " +
                                args + " >'" + scratch.File("out") + "' 2>'" + scratch.File("err") +
                                "'";
    TRun run;
    const int raw = std::system(command.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = scratch.Read("out");
    run.Err = scratch.Read("err");
    return run;
}

// Every file of a folder with its bytes, to show that a run wrote nothing.
std::map<std::string, std::string> Snapshot(const TTempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        files[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
    return files;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(std::string(kTestDataDir) + "/print-home"))
            fs::copy_file(entry.path(), Home.File(entry.path().filename().string()));
    }
    TTempDir Home;
};

TEST_F(PrintTest, PrintsTheWindowsLinesAndWritesNothing) {
    const auto before = Snapshot(Home);
    const TRun run = RunTovan(Home.Path(), "--print --date 2025-12-24");

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "Today is Wednesday, December 24, 2025\n"
                       "The moon is a little visible again\n"
                       "8 days before the year 2026\n"
                       "tomorrow it is Christmas\n"
                       "23 December Zo\xc3\xab  1 years\n"
                       "25 December Anna 45 years\n"
                       " 3 January  Bo  \n");
    EXPECT_EQ(Snapshot(Home), before);
}

TEST_F(PrintTest, MissingFolderPrintsDefaultsWithoutCreatingIt) {
    const std::string missing = Home.File("not-there");
    const TRun run = RunTovan(missing, "--print --date=2026-12-06");

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "Today is Sunday, December 6, 2026\n"
                       "The moon is nearly gone\n"
                       "26 days before the year 2027\n"
                       "19 days before Christmas\n");
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PrintTest, UnreadableDatabaseReportsAndPrintsWhatItRead) {
    Home.Write("tovan.tvd", "12;24;Eve;1990\r\nx;5;Carl\r\n12;24;Hidden\r\n");
    const auto before = Snapshot(Home);
    const TRun run = RunTovan(Home.Path(), "--print --date 2025-12-24");

    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("Error reading database"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("24 December Eve 35 years\n"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("Hidden"), std::string::npos);
    EXPECT_EQ(Snapshot(Home), before);
}

// A shared texts file must not steer the terminal: its control characters are shown as U+FFFD.
TEST_F(PrintTest, ControlCharactersFromFilesAreShownNotSent) {
    Home.Write("TovanTexts.tvt", "[English]\r\n"
                                 "date long=\x1B]0;owned\x07Today %fullyear%\x1B[2J\r\n"
                                 "moon2 long=bell\x07 and CSI \xC2\x9B"
                                 "1m\r\n");
    const TRun run = RunTovan(Home.Path(), "--print --date 2025-12-24");

    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n', run.Out.find('\n') + 1) + 1),
              r + "]0;owned" + r + "Today 2025" + r + "[2J\n" + "bell" + r + " and CSI " + r +
                  "1m\n");
}

// A name of any length from the file is shown cut, so that the padding of the other lines and
// a template repeating the name stay small.
TEST_F(PrintTest, LongNamesFromTheFileAreShownCut) {
    const std::string longName(20000, 'x');
    Home.Write("tovan.tvd", "12;25;" + longName + ";1980\r\n12;26;Bo\r\n");
    std::string repeated;
    for (int i = 0; i < 340; ++i)
        repeated += "%name%";
    Home.Write("TovanTexts.tvt", "[English]\r\nbirthday future with age=" + repeated + "\r\n");
    const TRun run = RunTovan(Home.Path(), "--print --date 2025-12-24");

    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string cut = std::string(99, 'x') + "\xE2\x80\xA6";
    EXPECT_NE(run.Out.find(cut + cut), std::string::npos);
    EXPECT_EQ(run.Out.find(std::string(100, 'x')), std::string::npos);
    EXPECT_NE(run.Out.find("26 December Bo" + std::string(98, ' ') + "\n"), std::string::npos)
        << "padded to the cut name";
    EXPECT_LT(run.Out.size(), 340u * 100 * 3 + 1000);
}

// Memory that runs out ends the run with a message and a status, not an abort.
TEST_F(PrintTest, OutOfMemoryEndsWithAMessage) {
    TTempDir home;
    home.Write("tovan.tvd", "");
    fs::resize_file(home.File("tovan.tvd"), std::uintmax_t{1} << 40); // sparse, 1 TB
    const TRun run = RunTovan(home.Path(), "--print --date 2025-12-24");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "tovan: out of memory\n");
}

// Whatever stands in the place of a data file is refused with the file's name and the reason,
// without hanging on a FIFO or reading a device without end, and stays as it was.
TEST_F(PrintTest, DataFileThatIsNoRegularFileIsRefused) {
    const struct {
        const char* File;
        const char* Kind;
        const char* Reason;
    } cases[] = {
        {"tovan.tvd", "folder", "Is a directory"},
        {"tovan.tvd", "FIFO", "not a regular file"},
        {"tovan.tvd", "link to /dev/zero", "not a regular file"},
        {"tovan.tvd", "dangling link", "symbolic link to a missing file"},
        {"tovan.tvd", "link loop", "Too many levels of symbolic links"},
        {"tovan.ini", "FIFO", "not a regular file"},
        {"tovan.ini", "link to /dev/zero", "not a regular file"},
        {"TovanTexts.tvt", "folder", "Is a directory"},
        {"TovanTexts.tvt", "FIFO", "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " as " + c.Kind);
        TTempDir home;
        for (const auto& entry : fs::directory_iterator(Home.Path()))
            fs::copy_file(entry.path(), home.File(entry.path().filename().string()));
        const std::string name = home.File(c.File);
        fs::remove(name);
        const std::string kind = c.Kind;
        if (kind == "folder")
            fs::create_directory(name);
        else if (kind == "FIFO")
            ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
        else if (kind == "link to /dev/zero")
            fs::create_symlink("/dev/zero", name);
        else if (kind == "dangling link")
            fs::create_symlink(name + ".gone", name);
        else
            fs::create_symlink(name, name);
        const auto type = fs::symlink_status(name).type();

        const TRun run = RunTovan(home.Path(), "--print --date 2025-12-24");
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "tovan: Unable to read " + name + ": " + c.Reason + "\n");
        EXPECT_EQ(fs::symlink_status(name).type(), type);
    }
}

TEST(PrintUsageTest, BadArgumentsGiveOneLineAndStatusTwo) {
    struct TCase {
        const char* Label;
        const char* Args;
    };
    const std::array<TCase, 6> cases = {{
        {"unknown option", "--frobnicate"},
        {"date without print", "--date 2025-01-01"},
        {"missing date value", "--print --date"},
        {"impossible date", "--print --date 2025-02-30"},
        {"wrong date form", "--print --date 24-12-2025"},
        {"trailing garbage", "--print --date 2025-12-24x"},
    }};
    TTempDir home;
    for (const TCase& c : cases) {
        const TRun run = RunTovan(home.Path(), c.Args);
        EXPECT_EQ(run.Status, 2) << c.Label;
        EXPECT_EQ(run.Out, "") << c.Label;
        ASSERT_FALSE(run.Err.empty()) << c.Label;
        EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << c.Label << ": " << run.Err;
    }
}

TEST(PrintUsageTest, HelpAndVersion) {
    TTempDir home;
    const TRun help = RunTovan(home.Path(), "--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("--print"), std::string::npos);
    const TRun version = RunTovan(home.Path(), "--version");
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out.rfind("tovan ", 0), 0u);
}

} // namespace

TEST_F(PrintTest, OutputBeyondTheFileSizeLimitFailsWithStatusInsteadOfASignal) {
    // `ulimit -f 0` stops every write to a file; the limit's signal must not end the program.
    TTempDir scratch;
    const std::string command = "(ulimit -f 0; TOVAN_HOME='" + Home.Path() + "' exec '" +
                                TOVAN_PROGRAM + "' --print --date 2025-12-24 >'" +
                                scratch.File("out") + "')";
    const int raw = std::system(command.c_str());

    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 1) << "a write that failed is no success";
    EXPECT_EQ(scratch.Read("out"), "");
}
