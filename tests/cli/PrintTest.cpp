// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

#include "RunTovan.h"
#include "TempDir.h"
#include "TestData.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program with its standard output on a pseudo-terminal, as in a terminal
// window: TERM=xterm-256color and no NO_COLOR unless `env` ("NAME=value" each) says otherwise.
TRun RunOnTerminal(const std::string& home, const std::vector<std::string>& args,
                   const std::vector<std::string>& env = {}) {
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        ::setenv("TOVAN_HOME", home.c_str(), 1);
        ::setenv("TERM", "xterm-256color", 1);
        ::unsetenv("NO_COLOR");
        for (const std::string& e : env)
            ::setenv(e.substr(0, e.find('=')).c_str(), e.substr(e.find('=') + 1).c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(TOVAN_PROGRAM)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(TOVAN_PROGRAM, argv.data());
        ::_exit(127);
    }
    TRun run;
    if (pid < 0)
        return run;
    std::string raw;
    char buffer[4096];
    pollfd watch{master, POLLIN, 0};
    // The terminal side reports an error once the program has ended and all is read.
    while (::poll(&watch, 1, 20000) > 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        raw.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The terminal turns each line end into CR LF.
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            run.Out += raw[i];
    return run;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Output of the program before --color and --format existed, kept as it printed it.
std::string Expected(const std::string& name) {
    std::ifstream in(std::string(kTestDataDir) + "/print-expected/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CopyFixture(const std::string& name, const TTempDir& to) {
    for (const auto& entry : fs::directory_iterator(std::string(kTestDataDir) + "/" + name))
        fs::copy_file(entry.path(), to.File(entry.path().filename().string()));
}

// A strict reader for the flat objects of --format json: keys with string, whole number or null
// values, nothing after the closing brace.
using TJsonValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using TJsonObject = std::map<std::string, TJsonValue>;

class TFlatJsonReader {
public:
    explicit TFlatJsonReader(std::string_view text) : Text(text) {}

    std::optional<TJsonObject> Object() {
        TJsonObject object;
        if (!Take('{'))
            return std::nullopt;
        if (Take('}'))
            return End() ? std::optional(object) : std::nullopt;
        do {
            std::optional<std::string> key = String();
            if (!key || !Take(':') || object.count(*key))
                return std::nullopt;
            std::optional<TJsonValue> value = Value();
            if (!value)
                return std::nullopt;
            object.emplace(std::move(*key), std::move(*value));
        } while (Take(','));
        return Take('}') && End() ? std::optional(object) : std::nullopt;
    }

private:
    void Blanks() {
        while (At < Text.size() && std::string_view(" \t\r\n").find(Text[At]) != std::string::npos)
            ++At;
    }
    bool Take(char c) {
        Blanks();
        if (At < Text.size() && Text[At] == c) {
            ++At;
            return true;
        }
        return false;
    }
    bool End() {
        Blanks();
        return At == Text.size();
    }
    std::optional<TJsonValue> Value() {
        Blanks();
        if (Text.substr(At, 4) == "null") {
            At += 4;
            return TJsonValue(nullptr);
        }
        if (At < Text.size() && Text[At] == '"') {
            std::optional<std::string> text = String();
            return text ? std::optional<TJsonValue>(*text) : std::nullopt;
        }
        const std::size_t start = At;
        if (At < Text.size() && Text[At] == '-')
            ++At;
        const std::size_t digits = At;
        while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9')
            ++At;
        if (At == digits || (Text[digits] == '0' && At - digits > 1))
            return std::nullopt;
        return TJsonValue(std::stoll(std::string(Text.substr(start, At - start))));
    }
    std::optional<unsigned> Hex4() {
        if (At + 4 > Text.size())
            return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = Text[At++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return value;
    }
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    std::optional<std::string> String() {
        if (!Take('"'))
            return std::nullopt;
        std::string out;
        while (At < Text.size()) {
            const char c = Text[At++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt; // raw control characters are not JSON
            if (c != '\\') {
                out += c;
                continue;
            }
            if (At == Text.size())
                return std::nullopt;
            const char e = Text[At++];
            const std::string_view simple = "\"\\/bfnrt";
            const std::string_view meaning = "\"\\/\b\f\n\r\t";
            if (simple.find(e) != std::string::npos) {
                out += meaning[simple.find(e)];
                continue;
            }
            if (e != 'u')
                return std::nullopt;
            std::optional<unsigned> cp = Hex4();
            if (!cp)
                return std::nullopt;
            if (*cp >= 0xD800 && *cp <= 0xDBFF) {
                if (!Take('\\') || !Take('u'))
                    return std::nullopt;
                const std::optional<unsigned> low = Hex4();
                if (!low || *low < 0xDC00 || *low > 0xDFFF)
                    return std::nullopt;
                *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
            } else if (*cp >= 0xDC00 && *cp <= 0xDFFF) {
                return std::nullopt;
            }
            AppendUtf8(out, *cp);
        }
        return std::nullopt;
    }

    std::string_view Text;
    std::size_t At = 0;
};

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override { CopyFixture("print-home", Home); }
    TTempDir Home;
};

// A home whose settings give the lines fonts of their own: a custom date colour, no colour for
// the moon, a system colour for countdowns, italic orange past, bold lime today's and custom
// blue coming birthdays; birthdays around New Year and 29 February.
class PrintColourHomeTest : public ::testing::Test {
protected:
    void SetUp() override { CopyFixture("print-colour-home", Home); }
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

// Only birthday lines, `forward` days ahead and none back, from a database of `lines`;
// `look` adds keys to the settings' [look] section.
TRun RunBirthdaysOnly(const std::string& lines, int forward, const std::string& args,
                      const std::string& look = "") {
    TTempDir home;
    home.Write("tovan.tvd", lines);
    home.Write("tovan.ini", "[visible]\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n"
                            "[look]\r\nback=0\r\nforward=" +
                                std::to_string(forward) + "\r\n" + look);
    return RunTovan(home.Path(), args);
}

// The print reads the day chosen for 29 February birthdays from the settings, as the window does.
TEST(PrintLeapDayTest, FollowsTheChosenDayForLeapDayBirthdays) {
    // Someone born on 29 February 1990.
    const auto run = [](const std::string& choice, int forward, const std::string& args) {
        const TRun result = RunBirthdaysOnly("2;29;Leap;1990\r\n", forward, args, choice);
        EXPECT_EQ(result.Status, 0) << result.Err;
        return result.Out;
    };
    struct TCase {
        const char* Choice;
        const char* Date;
        const char* Out;
    } const cases[] = {
        {"", "2027-02-28", ""},
        {"", "2027-03-01", ""},
        {"leap day=1\r\n", "2027-02-28", "29 February Leap 37 years\n"},
        {"leap day=1\r\n", "2027-03-01", ""},
        {"leap day=2\r\n", "2027-02-28", ""},
        {"leap day=2\r\n", "2027-03-01", "29 February Leap 37 years\n"},
        {"leap day=2\r\n", "2028-02-29", "29 February Leap 38 years\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Choice) + c.Date);
        EXPECT_EQ(run(c.Choice, 0, std::string("--print --date ") + c.Date), c.Out);
    }

    // The JSON date is the day the birthday falls on; month and day stay those of the birth.
    struct TJsonCase {
        const char* Choice;
        const char* Object;
    } const jsonCases[] = {
        {"", "\"date\":null,\"month\":2,\"day\":29,\"age\":37,\"days\":1}"},
        {"leap day=1\r\n", "\"date\":\"2027-02-28\",\"month\":2,\"day\":29,\"age\":37,\"days\":0}"},
        {"leap day=2\r\n", "\"date\":\"2027-03-01\",\"month\":2,\"day\":29,\"age\":37,\"days\":2}"},
    };
    for (const TJsonCase& c : jsonCases) {
        SCOPED_TRACE(c.Choice);
        const std::string out = run(c.Choice, 2, "--print --date 2027-02-28 --format json");
        EXPECT_NE(out.find(c.Object), std::string::npos) << out;
    }
}

// A name edited by hand with a control character in it loads with a blank there; the lines after
// it load too, and nothing is reported.
TEST(PrintHandEditedTest, ControlCharactersInANameReadAsBlanks) {
    const struct {
        const char* Label;
        const char* Name;
    } cases[] = {
        {"tab", "Anna\tSmit"},
        {"ESC", "Anna\x1BSmit"},
        {"BEL", "Anna\x07Smit"},
        {"DEL", "Anna\x7FSmit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const TRun run =
            RunBirthdaysOnly(std::string("12;24;") + c.Name + ";1990\r\n12;25;Bert\r\n", 1,
                             "--print --date 2025-12-24");
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, "24 December Anna Smit 35 years\n"
                           "25 December Bert     \n");
    }
}

// A hand-written line may name no real month or day: the text shows it as the window does, JSON
// gives it no month, day or date. A real birthday that falls after the year 9999 has no date.
TEST(PrintJsonDateTest, OnlyRealCalendarDaysHaveADate) {
    const struct {
        const char* Label;
        const char* Line;
        const char* Today;
        int Forward;
        const char* Json; // the birthday's object from its name on
    } cases[] = {
        {"real birthday", "12;5;Real", "2025-12-05", 0,
         "\"name\":\"Real\",\"date\":\"2025-12-05\",\"month\":12,\"day\":5,\"age\":null,\"days\":"
         "0}"},
        {"month 13", "13;5;Thirteen", "2025-12-05", 0,
         "\"name\":\"Thirteen\",\"date\":null,\"month\":null,\"day\":null,\"age\":null,\"days\":"
         "0}"},
        {"month 0", "0;5;Zero", "2025-01-05", 0,
         "\"name\":\"Zero\",\"date\":null,\"month\":null,\"day\":null,\"age\":null,\"days\":0}"},
        {"month -1", "-1;5;Minus", "2025-01-05", 0,
         "\"name\":\"Minus\",\"date\":null,\"month\":null,\"day\":null,\"age\":null,\"days\":0}"},
        {"day 32", "1;32;Late;2000", "2025-02-01", 0,
         "\"name\":\"Late\",\"date\":null,\"month\":null,\"day\":null,\"age\":25,\"days\":0}"},
        // A real month and day, but no such date.
        {"31 February", "2;31;Feb", "2025-03-02", 0,
         "\"name\":\"Feb\",\"date\":null,\"month\":2,\"day\":31,\"age\":null,\"days\":0}"},
        {"1 January after 9999-12-31", "1;1;New;1990", "9999-12-31", 1,
         "\"name\":\"New\",\"date\":null,\"month\":1,\"day\":1,\"age\":8010,\"days\":1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const std::string args = std::string("--print --date ") + c.Today;
        const TRun text = RunBirthdaysOnly(std::string(c.Line) + "\r\n", c.Forward, args);
        const TRun json =
            RunBirthdaysOnly(std::string(c.Line) + "\r\n", c.Forward, args + " --format json");
        EXPECT_EQ(json.Status, 0) << json.Err;
        ASSERT_EQ(Lines(text.Out).size(), 1u) << text.Out;
        EXPECT_EQ(json.Out, "{\"kind\":\"birthday\",\"text\":\"" + Lines(text.Out)[0] + "\"," +
                                c.Json + "\n");
    }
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
    const std::string r = "\xEF\xBF\xBD";
    const std::string dateLine = r + "]0;owned" + r + "Today 2025" + r + "[2J";
    const std::string moonLine = "bell" + r + " and CSI " + r + "1m";
    const struct {
        const char* Args;
        std::string Start; // the output's first two lines
    } cases[] = {
        {"", dateLine + "\n" + moonLine + "\n"},
        // Only the colour codes are escapes.
        {"--color=always", "\x1B[34m" + dateLine + "\x1B[0m\n\x1B[34m" + moonLine + "\x1B[0m\n"},
        {"--format json", "{\"kind\":\"date\",\"text\":\"" + dateLine +
                              "\"}\n{\"kind\":\"moon\",\"text\":\"" + moonLine + "\"}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const TRun run = RunTovan(Home.Path(), std::string("--print --date 2025-12-24 ") + c.Args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out.substr(0, c.Start.size()), c.Start);
    }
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
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer aborts on an allocation it cannot serve; the normal "
                    "runtime throws std::bad_alloc, which this test is about";
#endif
    TTempDir home;
    home.Write("tovan.tvd", "");
    fs::resize_file(home.File("tovan.tvd"), std::uintmax_t{1} << 40); // sparse, 1 TB
    const TRun run = RunTovan(home.Path(), "--print --date 2025-12-24");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "tovan: out of memory\n");
}

// Whatever stands in the place of a data file is refused with the file's name and the reason,
// without hanging on a FIFO or reading a device without end, and stays as it was. Without the
// database the other lines are still printed, as the window shows them; without the settings or
// the texts there is nothing to print.
TEST_F(PrintTest, DataFileThatIsNoRegularFileIsRefused) {
    const std::string linesWithoutBirthdays = "Today is Wednesday, December 24, 2025\n"
                                              "The moon is a little visible again\n"
                                              "8 days before the year 2026\n"
                                              "tomorrow it is Christmas\n";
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
        EXPECT_EQ(run.Out, std::string(c.File) == "tovan.tvd" ? linesWithoutBirthdays : "");
        EXPECT_EQ(fs::symlink_status(name).type(), type);
    }
}

// C and C.UTF-8 print the same lines without loading a locale; but C.UTF-8, unlike C, follows
// LANGUAGE for the system's messages, and then the locale is loaded as for any other.
TEST_F(PrintTest, CUtf8PrintsAsCAndStillTranslatesMessagesForLanguage) {
    const std::string inC = RunTovan(Home.Path(), "--print --date 2025-12-24", "LC_ALL=C").Out;
    ASSERT_NE(inC.find("Today is Wednesday, December 24, 2025\n"), std::string::npos) << inC;
    EXPECT_EQ(RunTovan(Home.Path(), "--print --date 2025-12-24", "LC_ALL=C.UTF-8").Out, inC);

    if (!fs::exists("/usr/share/locale/de/LC_MESSAGES/libc.mo"))
        GTEST_SKIP() << "without libc-l10n the system's messages have no German";
    fs::remove(Home.File("tovan.tvd"));
    fs::create_directory(Home.File("tovan.tvd"));
    const struct {
        const char* Env;
        const char* Reason;
    } cases[] = {
        {"LC_ALL=C LANGUAGE=de", "Is a directory"},
        {"LC_ALL=C.UTF-8", "Is a directory"},
        {"LC_ALL=C.UTF-8 LANGUAGE=de", "Ist ein Verzeichnis"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunTovan(Home.Path(), "--print", c.Env).Err,
                  "tovan: Unable to read " + Home.File("tovan.tvd") + ": " + c.Reason + "\n")
            << c.Env;
}

TEST(PrintUsageTest, BadArgumentsGiveOneLineAndStatusTwo) {
    const struct {
        const char* Label;
        const char* Args;
        const char* Names; // the message names what was wrong
    } cases[] = {
        {"unknown option", "--frobnicate", "--frobnicate"},
        {"date without print", "--date 2025-01-01", "--date needs --print"},
        {"missing date value", "--print --date", "--date"},
        {"impossible date", "--print --date 2025-02-30", "2025-02-30"},
        {"wrong date form", "--print --date 24-12-2025", "24-12-2025"},
        {"trailing garbage", "--print --date 2025-12-24x", "2025-12-24x"},
        {"colour without value", "--print --color", "--color needs auto, always or never"},
        {"unknown colour", "--print --color=blue", "'blue'"},
        {"colour in capitals", "--print --color Always", "'Always'"},
        {"empty colour", "--print --color=", "--color value ''"},
        {"format without value", "--print --format", "--format needs text or json"},
        {"unknown format", "--print --format=xml", "'xml'"},
        {"colour without print", "--color=always", "--color needs --print"},
        {"format without print", "--format json --date 2025-01-01", "--format needs --print"},
    };
    TTempDir home;
    for (const auto& c : cases) {
        const TRun run = RunTovan(home.Path(), c.Args);
        EXPECT_EQ(run.Status, 2) << c.Label;
        EXPECT_EQ(run.Out, "") << c.Label;
        ASSERT_FALSE(run.Err.empty()) << c.Label;
        EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << c.Label << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Names), std::string::npos) << c.Label << ": " << run.Err;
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

// Scripts and old habits see what they always saw: without a terminal the new options, at
// their plain settings, change no byte.
TEST(PrintDefaultTest, OutputStaysByteForByteWithoutATerminal) {
    const struct {
        const char* Fixture;
        const char* Date;
    } homes[] = {
        {"print-home", "2025-12-24"},
        {"print-colour-home", "2025-12-24"},
        {"print-colour-home", "2026-01-01"},
        {"print-colour-home", "2025-02-28"},
    };
    const char* const variants[] = {"", "--color=never", "--color auto", "--format text",
                                    "--format=text --color never"};
    for (const auto& h : homes) {
        TTempDir home;
        CopyFixture(h.Fixture, home);
        const std::string expected = Expected(std::string(h.Fixture) + "-" + h.Date + ".txt");
        ASSERT_FALSE(expected.empty());
        for (const char* variant : variants) {
            SCOPED_TRACE(std::string(h.Fixture) + " " + h.Date + " " + variant);
            const TRun run =
                RunTovan(home.Path(), std::string("--print --date ") + h.Date + " " + variant);
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_EQ(run.Out, expected);
        }
    }
}

// Each line in its font's colour and style, as the window shows it, and only where the choice,
// the terminal and the environment allow it.
TEST_F(PrintColourHomeTest, ColourFollowsTheChoiceTheTerminalAndTheEnvironment) {
    const std::string plain = Expected("print-colour-home-2025-12-24.txt");
    const std::vector<std::string> lines = Lines(plain);
    const char* const sgr[] = {
        "38;2;0;128;255", // date: a colour of the user's own
        "",               // moon: no colour
        "",
        "",
        "", // countdowns: a system colour
        "3;38;2;255;165;0",
        "3;38;2;255;165;0", // past: italic orange
        "1;92",
        "1;92", // today: bold lime
        "38;2;31;63;127",
        "38;2;31;63;127",
        "38;2;31;63;127", // coming
    };
    ASSERT_EQ(lines.size(), std::size(sgr));
    std::string coloured;
    for (std::size_t i = 0; i < lines.size(); ++i)
        coloured += std::string(sgr[i]).empty()
                        ? lines[i] + "\n"
                        : "\x1B[" + std::string(sgr[i]) + "m" + lines[i] + "\x1B[0m\n";

    const struct {
        const char* Label;
        bool Terminal;
        const char* Env;
        const char* Args;
        bool Coloured;
    } cases[] = {
        {"pipe", false, "", "", false},
        {"pipe, auto", false, "", "--color=auto", false},
        {"pipe, always", false, "", "--color=always", true},
        {"pipe, always beats NO_COLOR", false, "NO_COLOR=1", "--color always", true},
        {"pipe, never", false, "", "--color=never", false},
        {"terminal", true, "", "", true},
        {"terminal, auto", true, "", "--color auto", true},
        {"terminal, NO_COLOR", true, "NO_COLOR=1", "", false},
        {"terminal, NO_COLOR empty", true, "NO_COLOR=", "", true},
        {"terminal, TERM dumb", true, "TERM=dumb", "", false},
        {"terminal, never", true, "", "--color=never", false},
        {"terminal, always beats NO_COLOR", true, "NO_COLOR=1", "--color=always", true},
        {"terminal, the last choice counts", true, "", "--color=never --color=auto", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const std::string args = std::string("--print --date 2025-12-24 ") + c.Args;
        const TRun run = c.Terminal ? RunOnTerminal(Home.Path(), Words(args), Words(c.Env))
                                    : RunTovan(Home.Path(), args, c.Env);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Coloured ? coloured : plain);
    }
}

// The window's own colours on a terminal with a home that sets none: navy date and moon, teal
// countdowns, grey past, red today's and purple coming birthdays.
TEST_F(PrintTest, DefaultColoursOnATerminal) {
    Home.Write("tovan.ini", "[look]\r\nforward=10\r\nback=3\r\n");
    const TRun run = RunOnTerminal(Home.Path(), {"--print", "--date", "2025-12-25"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "\x1B[34mToday is Thursday, December 25, 2025\x1B[0m\n"
                       "\x1B[34mThe moon is a little visible again\x1B[0m\n"
                       "\x1B[36m7 days before the year 2026\x1B[0m\n"
                       "\x1B[36mtoday it is Christmas\x1B[0m\n"
                       "\x1B[90m23 December Zo\xc3\xab  1 years\x1B[0m\n"
                       "\x1B[91m25 December Anna 45 years\x1B[0m\n"
                       "\x1B[35m 3 January  Bo  \x1B[0m\n");
}

// JSON is for programs: never coloured, the same on a terminal and in a pipe.
TEST_F(PrintColourHomeTest, JsonIsNeverColoured) {
    const TRun piped = RunTovan(Home.Path(), "--print --date 2025-12-24 --format json");
    ASSERT_EQ(piped.Status, 0) << piped.Err;
    ASSERT_EQ(piped.Out.find('\x1B'), std::string::npos);
    for (const char* args : {"--format json", "--format=json --color=always"}) {
        SCOPED_TRACE(args);
        const std::vector<std::string> words =
            Words(std::string("--print --date 2025-12-24 ") + args);
        EXPECT_EQ(RunOnTerminal(Home.Path(), words).Out, piped.Out);
        EXPECT_EQ(RunTovan(Home.Path(), std::string("--print --date 2025-12-24 ") + args).Out,
                  piped.Out);
    }
}

// Each JSON line parses back to an object that says what its text line says: kind, text, the
// countdown's number, and for birthdays name, date, month, day, age and distance.
TEST_F(PrintColourHomeTest, JsonLinesParseBackToTheLinesAndTheirBirthdays) {
    struct TBirthday {
        std::string Name;
        std::optional<std::string> Date;
        int Month, Day;
        std::optional<std::int64_t> Age;
        int Days;
    };
    const struct {
        const char* Today;
        std::vector<TBirthday> Birthdays;
    } cases[] = {
        {"2025-12-24",
         {{"Past Person", "2025-12-22", 12, 22, 35, -2},
          {"Zo\xc3\xab", "2025-12-23", 12, 23, 1, -1},
          {"Eve", "2025-12-24", 12, 24, 25, 0},
          {"Carl", "2025-12-24", 12, 24, std::nullopt, 0},
          {"Old", "2025-12-30", 12, 30, 75, 6},
          {"Tom", "2025-12-31", 12, 31, 0, 7},
          {"Jo \"JJ\" \\ Smith", "2026-01-02", 1, 2, 26, 9}}},
        {"2026-01-01",
         {{"Old", "2025-12-30", 12, 30, 75, -2},
          {"Tom", "2025-12-31", 12, 31, 0, -1},
          {"Jo \"JJ\" \\ Smith", "2026-01-02", 1, 2, 26, 1}}},
        // In a common year 29 February is a day number of its own with no calendar date.
        {"2025-02-28", {{"Leap", std::nullopt, 2, 29, 25, 1}, {"Marz", "2025-03-01", 3, 1, 26, 2}}},
        {"2024-02-29", {{"Leap", "2024-02-29", 2, 29, 24, 0}, {"Marz", "2024-03-01", 3, 1, 25, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Today);
        const std::string dateArgs = std::string("--print --date ") + c.Today;
        const TRun text = RunTovan(Home.Path(), dateArgs);
        const TRun json = RunTovan(Home.Path(), dateArgs + " --format json");
        ASSERT_EQ(json.Status, 0) << json.Err;
        const std::vector<std::string> textLines = Lines(text.Out);
        const std::vector<std::string> jsonLines = Lines(json.Out);
        ASSERT_EQ(jsonLines.size(), textLines.size());
        ASSERT_EQ(jsonLines.size(), 5 + c.Birthdays.size());
        const char* const kinds[] = {"date", "moon", "countdown", "countdown", "countdown"};
        for (std::size_t i = 0; i < jsonLines.size(); ++i) {
            SCOPED_TRACE(jsonLines[i]);
            const std::optional<TJsonObject> object = TFlatJsonReader(jsonLines[i]).Object();
            ASSERT_TRUE(object);
            TJsonObject expected{{"text", textLines[i]}};
            if (i < 5) {
                expected["kind"] = std::string(kinds[i]);
                if (i >= 2)
                    expected["number"] = std::int64_t(i - 1);
            } else {
                const TBirthday& b = c.Birthdays[i - 5];
                expected["kind"] = std::string("birthday");
                expected["name"] = b.Name;
                expected["date"] = b.Date ? TJsonValue(*b.Date) : TJsonValue(nullptr);
                expected["month"] = std::int64_t(b.Month);
                expected["day"] = std::int64_t(b.Day);
                expected["age"] = b.Age ? TJsonValue(*b.Age) : TJsonValue(nullptr);
                expected["days"] = std::int64_t(b.Days);
            }
            EXPECT_TRUE(*object == expected);
        }
    }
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
