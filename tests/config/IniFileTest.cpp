// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/IniFile.h"

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "base/TextFile.h"

namespace {

// Shared by two tests: a comment line, a padded key with a quoted value, and a blank line that
// ends the Sound section, all with CR LF.
constexpr const char* kSample = "; written by hand\r\n"
                                "[Sound]\r\n"
                                "Enabled=1\r\n"
                                "  File  =  \"C:\\bells.wav\"  \r\n"
                                "\r\n"
                                "[look]\r\n"
                                "forward=7\r\n";

// Names match without case after trimming, and only as a whole: "sounds" finds no section named
// Sound.
TEST(IniFileTest, MatchesNamesWithoutCaseAndTrimsValues) {
    const TIniFile ini = TIniFile::FromText(kSample);
    EXPECT_TRUE(ini.SectionExists("SOUND"));
    EXPECT_TRUE(ini.SectionExists(" sound "));
    EXPECT_FALSE(ini.SectionExists("sounds"));
    EXPECT_EQ(ini.ReadString("sound", "ENABLED", "-"), "1");
    // The padded key is found, and its value loses the blanks around it and then its one pair of
    // quotes.
    EXPECT_EQ(ini.ReadString("SoUnD", "file", "-"), "C:\\bells.wav");
    EXPECT_EQ(ini.ReadString("Look", "Forward", "-"), "7");
    // A missing key and a missing section both give back the default.
    EXPECT_EQ(ini.ReadString("look", "back", "default"), "default");
    EXPECT_EQ(ini.ReadString("nowhere", "forward", "default"), "default");

    // A header indented by blanks or by a tab still opens a section.
    const TIniFile indented = TIniFile::FromText("  [Indented]  \r\nk=v\r\n\t[tabbed]\r\nk=w\r\n");
    EXPECT_EQ(indented.ReadString("indented", "k", "-"), "v");
    EXPECT_EQ(indented.ReadString("tabbed", "k", "-"), "w");
}

TEST(IniFileTest, ReadsValuesWithoutBlanksAndOnePairOfQuotes) {
    struct TCase {
        const char* Label;
        std::string Line;
        std::string Value;
    } const cases[] = {
        {"plain", "k=abc", "abc"},
        {"blanks around", "k = \t abc def \t", "abc def"},
        {"empty value is not missing", "k=", ""},
        {"double quotes", "k=\"abc\"", "abc"},
        {"quoted blanks kept", "k=\" abc \"", " abc "},
        {"only one pair", "k=\"\"abc\"\"", "\"abc\""},
        {"unbalanced quote kept", "k=\"abc", "\"abc"},
        {"lone double quote kept", "k=\"", "\""},
        {"lone single quote kept", "k='", "'"},
        {"quote inside kept", "k=a\"b\"c", "a\"b\"c"},
        {"equals sign in the value", "k=a=b", "a=b"},
        {"blanks around the key", "  k  =v", "v"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each line stands alone in a section s; the default "<default>" matches no expected
        // value, so a key the reader dropped would show as a failure.
        const TIniFile ini = TIniFile::FromText("[s]\r\n" + c.Line + "\r\n");
        EXPECT_EQ(ini.ReadString("s", "k", "<default>"), c.Value);
    }
}

// The limit counts UTF-8 characters, not bytes: 3000 two-byte characters are cut to 2047
// characters, that is 4094 bytes, while exactly 2047 plain letters are kept whole.
TEST(IniFileTest, ReadsAtMost2047Characters) {
    const std::string e = "\xC3\xA9"; // two bytes, one character
    std::string accented;
    for (int i = 0; i < 3000; ++i)
        accented += e;
    const TIniFile ini = TIniFile::FromText("[s]\r\nexact=" + std::string(2047, 'a') +
                                            "\r\nlong=" + std::string(3000, 'b') +
                                            "\r\naccented=" + accented + "\r\n");
    EXPECT_EQ(ini.ReadString("s", "exact", ""), std::string(2047, 'a'));
    EXPECT_EQ(ini.ReadString("s", "long", ""), std::string(2047, 'b'));
    const std::string cut = ini.ReadString("s", "accented", "");
    EXPECT_EQ(Utf8Length(cut), 2047u);
    // The cut falls on a character border: exactly the first 2 × 2047 bytes.
    EXPECT_EQ(cut, accented.substr(0, 2 * 2047)) << "never cut inside a character";
}

// Every accepted case yields a value other than -99, so -99 marks a text rejected as a number.
// 0xFFFFFFFF wraps to -1, and INT32_MIN is accepted while 2147483648 is not. Neither a plus sign
// nor a minus before a hex prefix is accepted.
TEST(IniFileTest, ReadsIntegersAndBooleans) {
    struct TCase {
        const char* Label;
        const char* Value;
        std::int32_t Integer; // read with the default -99
    } const cases[] = {
        {"decimal", "42", 42},
        {"negative", "-12", -12},
        {"leading zeros", "007", 7},
        {"blanks are trimmed first", "  42  ", 42},
        {"0x hex", "0x10", 16},
        {"0X hex", "0X1f", 31},
        {"dollar hex", "$10", 16},
        {"hex fills 32 bits", "0xFFFFFFFF", -1},
        {"smallest", "-2147483648", INT32_MIN},
        {"word", "yes", -99},
        {"empty", "", -99},
        {"plus sign", "+5", -99},
        {"bare x prefix", "x10", -99},
        {"quoted trailing blank", "\"12 \"", -99},
        {"digits then letters", "12abc", -99},
        {"0x alone", "0x", -99},
        {"dollar alone", "$", -99},
        {"negative hex", "-0x10", -99},
        {"minus then dollar", "-$10", -99},
        {"overflow", "2147483648", -99},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const TIniFile ini = TIniFile::FromText(std::string("[s]\r\nk=") + c.Value + "\r\n");
        EXPECT_EQ(ini.ReadInteger("s", "k", -99), c.Integer);
        // A Boolean is an integer read with the default 1 or 0; anything but 0 is true.
        const bool isNumber = c.Integer != -99;
        // Reading each value as a Boolean with both defaults shows that a rejected text returns
        // whichever default was given, while any accepted number other than 0 is true.
        EXPECT_EQ(ini.ReadBool("s", "k", true), isNumber ? c.Integer != 0 : true);
        EXPECT_EQ(ini.ReadBool("s", "k", false), isNumber ? c.Integer != 0 : false);
    }
    const TIniFile ini = TIniFile::FromText("[s]\r\nzero=0\r\ntwo=2\r\n");
    EXPECT_FALSE(ini.ReadBool("s", "zero", true));
    EXPECT_TRUE(ini.ReadBool("s", "two", false));
    // A missing key gives the default, for Booleans and integers alike.
    EXPECT_TRUE(ini.ReadBool("s", "missing", true));
    EXPECT_EQ(ini.ReadInteger("s", "missing", 5), 5);
}

TEST(IniFileTest, WritesInPlaceAtTheSectionEndOrInANewSection) {
    TIniFile ini = TIniFile::FromText(kSample);
    ini.WriteString("SOUND", "Enabled", "0");        // replaced where it stands
    ini.WriteString("sound", "volume", "high");      // appended before the blank line
    ini.WriteInteger("window", "left", -2147483633); // new section at the end
    ini.WriteBool("window", "shown", true);
    ini.WriteBool("look", "forward", false);
    // The padded File line is left as it was read, blanks and quotes included; new entries take
    // the plain key=value form, and a Boolean is written as 0 or 1.
    EXPECT_EQ(ini.Text(), "; written by hand\r\n"
                          "[Sound]\r\n"
                          "Enabled=0\r\n"
                          "  File  =  \"C:\\bells.wav\"  \r\n"
                          "volume=high\r\n"
                          "\r\n"
                          "[look]\r\n"
                          "forward=0\r\n"
                          "[window]\r\n"
                          "left=-2147483633\r\n"
                          "shown=1\r\n");
    EXPECT_EQ(ini.ReadString("sound", "volume", ""), "high");
    // Read back through names in another case, including a value near INT32_MIN.
    EXPECT_EQ(ini.ReadInteger("WINDOW", "LEFT", 0), -2147483633);
}

// A value that would split its line or end the file when read back is written with blanks, and
// every later entry and section still reads.
TEST(IniFileTest, ValueNeverSplitsOrEndsTheFile) {
    // Each control character that would break a line becomes one blank, so CR LF gives two; byte
    // 26 is treated the same way, while a tab stays.
    const struct {
        const char* Label;
        std::string_view Value;
        std::string_view Written;
    } cases[] = {
        {"CR LF", "two\r\nlines", "two  lines"},
        {"lone CR", "a\rb", "a b"},
        {"lone LF", "a\nb", "a b"},
        {"Ctrl-Z", "cut\x1A here", "cut  here"},
        {"tab kept", "a\tb", "a\tb"},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // One file serves every case: each round rewrites k and after in place over what the last
        // round saved, and the expected bytes show nothing left over.
        TIniFile ini(dir.File("a.ini"));
        ini.WriteString("s", "k", c.Value);
        ini.WriteString("s", "after", "x");
        ini.WriteString("later", "y", "1");
        ini.UpdateFile();
        EXPECT_EQ(dir.Read("a.ini"),
                  "[s]\r\nk=" + std::string(c.Written) + "\r\nafter=x\r\n[later]\r\ny=1\r\n");
        // A fresh reader on the saved file proves that the entry after the value and the later
        // section survived.
        const TIniFile back(dir.File("a.ini"));
        EXPECT_EQ(back.ReadString("s", "k", "-"), c.Written);
        EXPECT_EQ(back.ReadString("s", "after", "-"), "x");
        EXPECT_EQ(back.ReadInteger("later", "y", 0), 1);
    }
}

// Two sections differ only in the case of their name; one entry stands before any header, and a
// blank line follows b.
TEST(IniFileTest, EraseSectionRemovesEveryCopyWithItsEntries) {
    TIniFile ini = TIniFile::FromText("top=1\r\n"
                                      "[keep]\r\na=1\r\n"
                                      "[Gone]\r\nb=2\r\n\r\n"
                                      "[other]\r\nc=3\r\n"
                                      "[gone]\r\nd=4\r\n");
    ini.EraseSection("GONE");
    ini.EraseSection("never there");
    // Each copy goes with every line up to the next header, its trailing blank line included; the
    // entry before any header stays, and erasing an absent section changes nothing.
    EXPECT_EQ(ini.Text(), "top=1\r\n[keep]\r\na=1\r\n[other]\r\nc=3\r\n");
    EXPECT_FALSE(ini.SectionExists("gone"));
    EXPECT_EQ(ini.ReadString("gone", "b", "-"), "-");

    // After the erase, writing to that name adds a fresh section at the end, not at the old place.
    ini.WriteString("gone", "e", "5");
    EXPECT_EQ(ini.Text(), "top=1\r\n[keep]\r\na=1\r\n[other]\r\nc=3\r\n[gone]\r\ne=5\r\n");
    EXPECT_EQ(ini.ReadString("other", "c", "-"), "3");
}

TEST(IniFileTest, FileIsReadInAnyEncodingAndWrittenAsUtf8WithCrLf) {
    TTempDir dir;
    // One Windows-1252 line does not change how the UTF-8 line is read.
    dir.Write("a.ini", "[s]\nname=Jos\xE9\nother=Zo\xC3\xAB\n");
    // Lines are decoded one by one: the line that is not valid UTF-8 comes back in UTF-8, and the
    // valid one is kept as it is.
    TIniFile ini(dir.File("a.ini"));
    EXPECT_EQ(ini.FileName(), dir.File("a.ini"));
    EXPECT_EQ(ini.ReadString("s", "name", ""), "Jos\xC3\xA9");
    EXPECT_EQ(ini.ReadString("s", "other", ""), "Zo\xC3\xAB");
    ini.WriteString("s", "new", "1");
    ini.UpdateFile();
    // UpdateFile writes every line back in UTF-8 with CR LF, the new entry at the end of its
    // section.
    EXPECT_EQ(dir.Read("a.ini"), "[s]\r\nname=Jos\xC3\xA9\r\nother=Zo\xC3\xAB\r\nnew=1\r\n");

    // A file that does not exist reads as empty text, and the first UpdateFile creates it.
    TIniFile created(dir.File("new.ini"));
    EXPECT_EQ(created.Text(), "");
    created.WriteString("s", "k", "v");
    created.UpdateFile();
    EXPECT_EQ(dir.Read("new.ini"), "[s]\r\nk=v\r\n");
}

TEST(IniFileTest, RefusedWriteNamesTheFile) {
    TTempDir dir;
    dir.Write("blocker", "");
    // The folder part of the name is a regular file, so nothing can be created there.
    TIniFile ini(dir.File("blocker") + "/a.ini");
    ini.WriteString("s", "k", "v");
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const TFileError& e) {
        // The error names the full path as it was given.
        EXPECT_EQ(e.Message(), "Unable to write to " + dir.File("blocker") + "/a.ini");
    }
}

} // namespace
