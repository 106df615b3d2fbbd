#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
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
    const std::string command = "TOVAN_HOME='" + home + "' '" + TOVAN_PROGRAM + "' " + args +
                                " >'" + scratch.File("out") + "' 2>'" + scratch.File("err") + "'";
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
