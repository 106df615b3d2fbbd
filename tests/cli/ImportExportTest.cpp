// SPDX-License-Identifier: GPL-3.0-or-later
// tovan --import and --export-ics, end to end on the built program.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>

#include "RunTovan.h"
#include "TempDir.h"
#include "TestData.h"
#include "base/TextFile.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeader = "!This file is generated automatically.\r\n"
                            "!You can add birthdays manually as well though.\r\n"
                            "!Look at the rest to see how it works\r\n";

// Inputs come from the shared test data folder, never from Home, so imports cannot touch them.
std::string Fixture(const std::string& name) {
    return std::string(kTestDataDir) + "/" + name;
}

class ImportExportTest : public ::testing::Test {
protected:
    // The program with its own runtime and temporary folders, so that only the locks a test
    // makes count as a running window.
    TRun Tovan(const std::string& args) {
        // kept apart from the machine's own runtime and temporary folders, a lock left by another
        // program cannot change a test's outcome.
        return RunTovan(Home.Path(), args,
                        "XDG_RUNTIME_DIR='" + Runtime.Path() + "' TMPDIR='" + Temp.Path() + "'");
    }

    // Snapshot of the data folder, name to content, compared before and after runs that must write
    // nothing.
    std::map<std::string, std::string> HomeFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Home.Path()))
            files[entry.path().filename().string()] = Home.Read(entry.path().filename().string());
        return files;
    }

    // The program with its standard output set up by `redirect` (for example ">&-"); only its
    // error output is captured.
    TRun TovanWithOutput(const std::string& args, const std::string& redirect) {
        // Standard output is taken by the redirect, so only the error stream is caught, through a
        // file in this throwaway folder.
        TTempDir scratch;
        // timeout bounds a hanging run to 20 seconds. Status is -1 only when the shell does not
        // exit normally; otherwise it is the shell's exit code.
        const std::string command = Environment() + " timeout 20 '" + TOVAN_PROGRAM + "' " + args +
                                    " " + redirect + " 2>'" + scratch.File("err") + "'";
        const int raw = std::system(command.c_str());
        TRun run;
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.Err = scratch.Read("err");
        return run;
    }

    // The program writing into a pipe that this test reads.
    TRun TovanIntoPipe(const std::string& args) {
        // The error stream is discarded so that only what the program writes to standard output
        // reaches the pipe.
        const std::string command =
            Environment() + " timeout 20 '" + TOVAN_PROGRAM + "' " + args + " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        TRun run;
        char buffer[4096];
        // Reads until fread returns 0, at the end of the stream or on an error.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.Out.append(buffer, n);
        // pclose waits for the shell and returns its wait status, decoded the same way as
        // std::system's.
        const int raw = ::pclose(pipe);
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }

    // TOVAN_HOME points the program at Home as its data folder; the runtime and temporary folders
    // are the test's own too.
    std::string Environment() const {
        return "TOVAN_HOME='" + Home.Path() + "' XDG_RUNTIME_DIR='" + Runtime.Path() +
               "' TMPDIR='" + Temp.Path() + "'";
    }

    TTempDir Home;
    TTempDir Runtime;
    TTempDir Temp;
    // Holds input cards and calendars outside the data folder.
    TTempDir Output;
};

// The first file has 5 cards: 4 with a birthday and 1 without. The report gives day-month-year,
// while the database line is month;day;name;year: "2-11-1975" becomes "11;2;Jürgen Müller;1975". A
// birthday without a year, such as Kasia's 4-7, gets no year field.
TEST_F(ImportExportTest, ImportsEachAddressBookShapeOnceAndReportsIt) {
    TRun run = Tovan("--import '" + Fixture("contacts-phone-2.1.vcf") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "added: Jürgen Müller (2-11-1975)\n"
                       "added: Renée Lefèvre (29-2-1968)\n"
                       "added: Katarzyna Maria Łukasiewicz-Wiśniewska (Kasia) (4-7)\n"
                       "added: Zoë (17-3-1992)\n"
                       "4 added, 0 already there, 0 refused, 1 without a birthday, of 5 cards in " +
                           Fixture("contacts-phone-2.1.vcf") + "\n");
    EXPECT_EQ(Home.Read("tovan.tvd"), kHeader +
                                          "11;2;Jürgen Müller;1975\r\n"
                                          "2;29;Renée Lefèvre;1968\r\n"
                                          "7;4;Katarzyna Maria Łukasiewicz-Wiśniewska (Kasia)\r\n"
                                          "3;17;Zoë;1992\r\n");

    // The web export adds to what is there; the desktop one after it.
    run = Tovan("--import '" + Fixture("contacts-web-3.0.vcf") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The web file brings 6 new birthdays on top of the first 4.
    EXPECT_NE(run.Out.find("\n6 added, 0 already there,"), std::string::npos) << run.Out;
    run = Tovan("--import '" + Fixture("contacts-desktop-4.0.vcf") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("added: Dora (29-2)\n"), std::string::npos) << run.Out;
    const std::string afterAll = Home.Read("tovan.tvd");
    // The lines are searched with CRLF on both sides, so a match is a whole line.
    EXPECT_NE(afterAll.find("\r\n3;25;Anna Svensson;1980\r\n"), std::string::npos);
    EXPECT_NE(afterAll.find("\r\n2;29;Dora\r\n"), std::string::npos);

    // Again: every birthday is there already, and the file is not written.
    struct stat before {};
    ::stat(Home.File("tovan.tvd").c_str(), &before);
    run = Tovan("--import '" + Fixture("contacts-web-3.0.vcf") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("skipped, already there: Bert (7-3)\n"), std::string::npos);
    EXPECT_NE(run.Out.find("\n0 added, 6 already there, 0 refused,"), std::string::npos);
    struct stat after {};
    ::stat(Home.File("tovan.tvd").c_str(), &after);
    // An unchanged inode means the file was not replaced by a new one. Together with the equal
    // content, this shows a repeat import leaves the database as it was.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Home.Read("tovan.tvd"), afterAll);
}

// Within one file, the second identical card counts as already there even in a dry run, where
// nothing is written. The dry run leaves the data folder empty. The real import then writes Ann
// once, as "1;1;Ann", with no year.
TEST_F(ImportExportTest, DryRunAndDuplicatesInTheFileWriteNothingTwice) {
    Output.Write("twice.vcf", "BEGIN:VCARD\r\nFN:Ann\r\nBDAY:--0101\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nFN:Ann\r\nBDAY:--0101\r\nEND:VCARD\r\n");
    TRun run = Tovan("--import '" + Output.File("twice.vcf") + "' --dry-run");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "would add: Ann (1-1)\n"
                       "skipped, already there: Ann (1-1)\n"
                       "1 would be added, 1 already there, 0 refused, 0 without a birthday, of "
                       "2 cards in " +
                           Output.File("twice.vcf") + "\ndry run: nothing was written\n");
    EXPECT_TRUE(HomeFiles().empty());
    run = Tovan("--import '" + Output.File("twice.vcf") + "'");
    EXPECT_EQ(Home.Read("tovan.tvd"), kHeader + "1;1;Ann\r\n");
}

// The broken fixture has 12 cards: 2 are added and 10 refused. Card numbers in refusals count
// cards in file order from 1.
TEST_F(ImportExportTest, RefusedCardsAreListedWithTheirReasons) {
    Output.Write("hostile.vcf",
                 "BEGIN:VCARD\r\nFN:Esc\x1b[2Jape\r\nBDAY:19700101\r\nEND:VCARD\r\n");
    TRun run = Tovan("--import '" + Fixture("contacts-broken.vcf") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("refused: card 2 \"February Thirty\": birthday \"1980-02-30\" is not a "
                           "real date\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("refused: card 9: no name\n"), std::string::npos);
    EXPECT_NE(run.Out.find("refused: card 10 \"Lost End\": the card has no END:VCARD\n"),
              std::string::npos);
    EXPECT_NE(run.Out.find("\n2 added, 0 already there, 10 refused, 0 without a birthday, of 12 "
                           "cards"),
              std::string::npos);
    // A name from the file cannot steer the terminal it is printed on.
    run = Tovan("--import '" + Output.File("hostile.vcf") + "'");
    EXPECT_EQ(run.Out.find('\x1b'), std::string::npos);
    // The escape byte comes back as EF BF BD, U+FFFD in UTF-8, and the rest of the name is kept.
    EXPECT_NE(run.Out.find("refused: card 1 \"Esc\xEF\xBF\xBD[2Jape\": the name holds"),
              std::string::npos)
        << run.Out;
}

// Nothing is written when the import cannot be whole: unreadable file, unreadable database,
// capacity.
TEST_F(ImportExportTest, FailuresWriteNothing) {
    // full holds 999 birthdays and thousand holds 1000, the limit. So 1001 lines are refused, a
    // bad line after 1000 is still a read error, and 999 + 4 new does not fit.
    std::string full = kHeader;
    for (int i = 0; i < 999; ++i)
        full += "1;1;P" + std::to_string(i) + "\r\n";
    const std::string thousand = full + "1;1;P999\r\n";
    const struct {
        const char* What;
        std::string Database;
        std::string File;
        const char* Message;
    } cases[] = {
        {"missing file", kHeader, Output.File("none.vcf"), "Unable to read"},
        {"folder", kHeader, Output.Path(), "Is a directory"},
        {"no card", kHeader, Fixture("tvd-comments.tvd"), "holds no contact"},
        {"bad database", kHeader + "1;1;A\r\nx;1;B\r\n", Fixture("contacts-web-3.0.vcf"),
         "Error reading database"},
        {"database over its capacity", thousand + "1;1;P1000\r\n", Fixture("contacts-web-3.0.vcf"),
         "holds more than 1000 birthdays"},
        {"full database, then a bad line", thousand + "x;1;B\r\n", Fixture("contacts-web-3.0.vcf"),
         "Error reading database"},
        {"too many", full, Fixture("contacts-phone-2.1.vcf"),
         "4 new birthdays do not fit: the database holds 999 of at most 1000; nothing was "
         "imported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Home.Write("tovan.tvd", c.Database);
        const TRun run = Tovan("--import '" + c.File + "'");
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
        // Each failure leaves exactly the one database file with its old content; no temporary or
        // lock file stays behind.
        EXPECT_EQ(HomeFiles(), (std::map<std::string, std::string>{{"tovan.tvd", c.Database}}));
    }
    // One birthday fits exactly.
    Home.Write("tovan.tvd", full);
    Output.Write("one.vcf", "BEGIN:VCARD\r\nFN:Last\r\nBDAY:--1231\r\nEND:VCARD\r\n");
    EXPECT_EQ(Tovan("--import '" + Output.File("one.vcf") + "'").Status, 0);
    EXPECT_EQ(Home.Read("tovan.tvd"), full + "12;31;Last\r\n");
}

// Nope's 31 April is no date. It is named on the error stream, and the other 3 birthdays are
// exported.
TEST_F(ImportExportTest, ExportWritesOnlyTheCalendar) {
    Home.Write("tovan.tvd", kHeader + "12;25;Anna;1980\r\n3;7;Bert\r\n2;29;Dora\r\n4;31;Nope\r\n");
    const auto before = HomeFiles();
    TRun run = Tovan("--export-ics '" + Output.File("birthdays.ics") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "3 birthdays written to " + Output.File("birthdays.ics") + "\n");
    EXPECT_EQ(run.Err, "tovan: not exported, not a date: Nope (31-4)\n");
    const std::string calendar = Output.Read("birthdays.ics");
    // rfind at position 0 checks that the calendar starts with BEGIN:VCALENDAR.
    EXPECT_EQ(calendar.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_NE(calendar.find("SUMMARY:Dora's birthday\r\n"), std::string::npos);
    EXPECT_EQ(HomeFiles(), before);

    run = Tovan("--export-ics -");
    EXPECT_EQ(run.Status, 0);
    // The same calendar but for the moment of its making.
    const auto withoutStamps = [](std::string text) {
        for (auto pos = text.find("DTSTAMP:"); pos != std::string::npos;
             pos = text.find("DTSTAMP:", pos + 1))
            text.erase(pos, text.find("\r\n", pos) - pos);
        return text;
    };
    EXPECT_EQ(withoutStamps(run.Out), withoutStamps(calendar));

    // Neither does an export over the database itself.
    const std::string database = Home.Read("tovan.tvd");
    // An export target that is the database itself is refused, and its content stays.
    run = Tovan("--export-ics '" + Home.File("tovan.tvd") + "'");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("the calendar would replace the database"), std::string::npos);
    EXPECT_EQ(Home.Read("tovan.tvd"), database);

    // One birthday is counted in the singular.
    Home.Write("tovan.tvd", kHeader + "12;25;Anna;1980\r\n");
    run = Tovan("--export-ics '" + Output.File("one.ics") + "'");
    EXPECT_EQ(run.Out, "1 birthday written to " + Output.File("one.ics") + "\n");

    // An unreadable database gives no calendar at all.
    Home.Write("tovan.tvd", kHeader + "x;1;A\r\n");
    run = Tovan("--export-ics '" + Output.File("none.ics") + "'");
    EXPECT_EQ(run.Status, 1);
    // Only the file's absence is expected: a failed read of the database leaves no calendar
    // behind.
    EXPECT_EQ(Output.Read("none.ics"), "<missing>");
}

// Neither through a link nor by another spelling of its name does a calendar replace the
// database or any other file of the data folder.
TEST_F(ImportExportTest, ExportLeavesTheDataFolderAlone) {
    // Each case reaches a file of the data folder another way: a link to the database, a path with
    // "/./", the settings file, a link to it, or a new file in the folder. The database gets its
    // own message; every other case gets the folder message.
    Home.Write("tovan.tvd", kHeader + "12;25;Anna;1980\r\n");
    Home.Write("tovan.ini", "[settings]\r\n");
    fs::create_symlink(Home.File("tovan.tvd"), Output.File("database-link.ics"));
    fs::create_symlink(Home.File("tovan.ini"), Output.File("settings-link.ics"));
    const auto before = HomeFiles();
    const std::string database = "the calendar would replace the database ";
    const std::string folder = "the calendar cannot go into Tovan's data folder ";
    const struct {
        std::string Target;
        std::string Message;
    } cases[] = {
        {Output.File("database-link.ics"), database},
        {Home.Path() + "/./tovan.tvd", database},
        {Home.File("tovan.ini"), folder},
        {Output.File("settings-link.ics"), folder},
        {Home.File("birthdays.ics"), folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target);
        const TRun run = Tovan("--export-ics '" + c.Target + "'");
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(HomeFiles(), before);
    }
}

// ">&-" closes standard output, so the first write fails with EBADF; /dev/full makes every write
// fail with ENOSPC. A dry-run import's report fails the same way. ReplaceAll puts the fixture's
// path in place of CARDS.
TEST_F(ImportExportTest, OutputThatCannotBeWrittenIsReported) {
    Home.Write("tovan.tvd", kHeader + "12;25;Anna;1980\r\n");
    const struct {
        const char* Args;
        const char* Redirect;
        const char* Reason;
    } cases[] = {
        {"--print", ">&-", "Bad file descriptor"},
        {"--export-ics -", ">/dev/full", "No space left on device"},
        {"--export-ics /dev/stdout", ">/dev/full", "No space left on device"},
        {"--import CARDS --dry-run", ">/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const TRun run = TovanWithOutput(
            ReplaceAll(c.Args, "CARDS", Fixture("contacts-web-3.0.vcf")), c.Redirect);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err,
                  std::string("tovan: Unable to write to standard output: ") + c.Reason + "\n");
    }
}

// A name that stands for an open stream or a device is written into, not replaced.
TEST_F(ImportExportTest, ExportWritesIntoStreamsAndDevices) {
    Home.Write("tovan.tvd", kHeader + "12;25;Anna;1980\r\n");
    TRun run = TovanIntoPipe("--export-ics /dev/stdout");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.rfind("BEGIN:VCALENDAR\r\n", 0), 0u) << run.Out;
    // The calendar must be all of standard output; the "written to" report must not follow it
    // there.
    EXPECT_TRUE(run.Out.ends_with("END:VCALENDAR\r\n")) << "no report mixed into the calendar";

    // Appended by the shell: what the file held stays.
    Output.Write("log", "before\n");
    // The shell opens the log for appending, and the program writes into /dev/stdout instead of
    // replacing it, so "before" stays first.
    run = TovanWithOutput("--export-ics /dev/stdout", ">>'" + Output.File("log") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Output.Read("log").rfind("before\nBEGIN:VCALENDAR\r\n", 0), 0u);

    run = Tovan("--export-ics /dev/null");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "1 birthday written to /dev/null\n");
    // /dev/null is still a character device afterwards, so the export did not replace it with a
    // regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A FIFO nobody reads fails at once instead of waiting for a reader.
    ASSERT_EQ(::mkfifo(Output.File("fifo").c_str(), 0600), 0);
    run = Tovan("--export-ics '" + Output.File("fifo") + "'");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "tovan: Unable to write to " + Output.File("fifo") + ": No such device or address\n");
    EXPECT_TRUE(fs::is_fifo(Output.File("fifo")));
}

// What an export killed part way left next to its calendar goes at the next export; an empty
// database gives an empty calendar, said as such.
TEST_F(ImportExportTest, ExportCleansUpAfterAKilledOne) {
    // The database is only the header, so the count is 0, in the plural form. The leftover file is
    // named like the export's own temporary file and is gone after the export.
    Home.Write("tovan.tvd", kHeader);
    Output.Write(".tovan-Ab12Z9", "half a calendar");
    const TRun run = Tovan("--export-ics '" + Output.File("b.ics") + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "0 birthdays written to " + Output.File("b.ics") + "\n");
    EXPECT_EQ(Output.Read(".tovan-Ab12Z9"), "<missing>");
    EXPECT_NE(Output.Read("b.ics").find("END:VCALENDAR"), std::string::npos);
}

TEST_F(ImportExportTest, FirstImportCreatesTheDataFolder) {
    // The data folder does not exist yet; the import creates new/tovan with its parents.
    const std::string home = Home.File("new/tovan");
    const TRun run = RunTovan(home, "--import '" + Fixture("contacts-web-3.0.vcf") + "'",
                              "XDG_RUNTIME_DIR='" + Runtime.Path() + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(Home.Read("new/tovan/tovan.tvd").find(";Anna Svensson"), std::string::npos);

    // A file where a folder must go is named with the system's reason.
    Home.Write("file", "x");
    // A regular file where a parent folder must go fails with ENOTDIR, and nothing is printed to
    // standard output.
    const TRun blocked =
        RunTovan(Home.File("file/tovan"), "--import '" + Fixture("contacts-web-3.0.vcf") + "'",
                 "XDG_RUNTIME_DIR='" + Runtime.Path() + "'");
    EXPECT_EQ(blocked.Status, 1);
    EXPECT_EQ(blocked.Err,
              "tovan: Unable to create " + Home.File("file/tovan") + ": Not a directory\n");
    EXPECT_EQ(blocked.Out, "");
}

TEST_F(ImportExportTest, OptionsGoOneAtATime) {
    // A missing argument, --dry-run without an import, and any pairing of import, export and print
    // with each other or with --color or --format all exit 2 with the help hint.
    for (const char* args : {"--import", "--export-ics", "--dry-run", "--print --import a.vcf",
                             "--import a.vcf --export-ics b.ics", "--export-ics b.ics --dry-run",
                             "--import a.vcf --color always", "--format json --export-ics -"}) {
        SCOPED_TRACE(args);
        const TRun run = Tovan(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find("try 'tovan --help'"), std::string::npos);
    }
}

} // namespace
