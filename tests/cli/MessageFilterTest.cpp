// SPDX-License-Identifier: GPL-3.0-or-later
// Text from files in tovan's messages, end to end on the built program: a received address
// book, a shared settings file or a database name must not steer the terminal.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "RunTovan.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// Retitles the terminal, clears it and turns the text red.
const std::string kHostile = "\x1B]0;PWNED\x07\x1B[2J\x1B[31m";
// The same as the messages show it.
const std::string r = "\xEF\xBF\xBD";
const std::string kShown = r + "]0;PWNED" + r + r + "[2J" + r + "[31m";

// The position of the first byte that a terminal takes as a command (C0 but the line end, DEL,
// a C1 control in UTF-8), or npos.
std::size_t FirstRawControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F)
            return i;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return i;
    }
    return std::string::npos;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Card(const std::string& properties) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + properties + "END:VCARD\r\n";
}

// A database name in tovan.ini that holds the hostile text.
const std::string kHostileDatabase = "db" + kHostile + ".tvd";
const std::string kHostileDatabaseIni =
    "[general]\r\ndatabase bestand=" + kHostileDatabase + "\r\n";

std::string ManyLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "1;1;P" + std::to_string(i) + "\r\n";
    return text;
}

TEST(MessageFilterTest, FileTextInEveryMessageReachesTheTerminalFiltered) {
    struct TCase {
        const char* Label;
        std::map<std::string, std::string> Files; // in the data folder; "" makes a folder
        std::string Args;                         // {home} stands for the data folder
        bool ToStderr;
        std::string Expected; // a part of that stream; {home} as above
    } const cases[] = {
        {"vCard birthday quoted in a refusal",
         {{"in.vcf", Card("FN:Eve\r\nBDAY:" + kHostile + "\r\n")}},
         "--import '{home}/in.vcf' --dry-run",
         false,
         "refused: card 1 \"Eve\": birthday \"" + kShown + "\" is not a date\n"},
        // Only a name with other than ASCII letters needs its character set.
        {"vCard character set quoted in a refusal",
         {{"in.vcf", Card("FN;CHARSET=x\x1B[5mblink:\xC9ve\r\nBDAY:19700101\r\n")}},
         "--import '{home}/in.vcf' --dry-run",
         false,
         "character set x" + r + "[5mblink is not supported\n"},
        {"C1 control in an added name",
         {{"in.vcf", Card("FN:Ann\xC2\x9B"
                          "1m\r\nBDAY:19700101\r\n")}},
         "--import '{home}/in.vcf' --dry-run",
         false,
         "would add: Ann" + r + "1m (1-1-1970)\n"},
        {"file name of the address book",
         {{"in" + kHostile + ".vcf", Card("FN:Eve\r\nBDAY:19700101\r\n")}},
         "--import '{home}/in" + kHostile + ".vcf' --dry-run",
         false,
         "of 1 card in {home}/in" + kShown + ".vcf\n"},
        {"database name from tovan.ini, import",
         {{"tovan.ini", kHostileDatabaseIni},
          {kHostileDatabase, "x;5;Carl\r\n"},
          {"in.vcf", Card("FN:Eve\r\nBDAY:19700101\r\n")}},
         "--import '{home}/in.vcf' --dry-run",
         true,
         "tovan: Error reading database {home}/db" + kShown + ".tvd (a database"},
        {"database name from tovan.ini, export",
         {{"tovan.ini", kHostileDatabaseIni}, {kHostileDatabase, "x;5;Carl\r\n"}},
         "--export-ics -",
         true,
         "tovan: Error reading database {home}/db" + kShown + ".tvd (a database"},
        {"database name from tovan.ini, malformed",
         {{"tovan.ini", kHostileDatabaseIni}, {kHostileDatabase, "x;5;Carl\r\n"}},
         "--print",
         true,
         "tovan: Error reading database {home}/db" + kShown + ".tvd\n"},
        {"database name from tovan.ini, too many birthdays",
         {{"tovan.ini", kHostileDatabaseIni}, {kHostileDatabase, ManyLines(1001)}},
         "--print",
         true,
         "tovan: {home}/db" + kShown + ".tvd holds more than 1000 birthdays"},
        {"database name from tovan.ini, a folder",
         {{"tovan.ini", kHostileDatabaseIni}, {kHostileDatabase, ""}},
         "--print",
         true,
         "tovan: Unable to read {home}/db" + kShown + ".tvd: Is a directory\n"},
        {"old-format settings line",
         {{"tovan.ini",
           "!inifile version 2.1\r\n*window position and size*\r\n" + kHostile + "\r\n"}},
         "--print",
         true,
         "tovan: Invalid number \"" + kShown + "\" on line 3 of"},
        {"calendar file name in the export's report",
         {{"sub", ""}},
         "--export-ics '{home}/sub/x" + kHostile + ".ics'",
         false,
         "0 birthdays written to {home}/sub/x" + kShown + ".ics\n"},
        {"date typed on the command line",
         {},
         "--print '--date=" + kHostile + "'",
         true,
         "tovan: invalid date '" + kShown + "', expected YYYY-MM-DD"},
        {"format typed on the command line",
         {},
         "--print '--format=" + kHostile + "'",
         true,
         "tovan: invalid --format value '" + kShown + "'"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir home;
        for (const auto& [name, bytes] : c.Files) {
            if (bytes.empty())
                fs::create_directory(home.File(name));
            else
                home.Write(name, bytes);
        }
        const TRun run = RunTovan(home.Path(), Replaced(c.Args, "{home}", home.Path()));
        EXPECT_EQ(FirstRawControl(run.Out), std::string::npos) << run.Out;
        EXPECT_EQ(FirstRawControl(run.Err), std::string::npos) << run.Err;
        const std::string& stream = c.ToStderr ? run.Err : run.Out;
        EXPECT_NE(stream.find(Replaced(c.Expected, "{home}", home.Path())), std::string::npos)
            << stream;
    }
}

} // namespace
