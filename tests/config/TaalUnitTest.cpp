// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/TaalUnit.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "base/TextFile.h"

namespace {

// These tests cover TTeksten, which reads a texts file made of bracketed language sections with
// key=value lines. Each test gets its own fresh TTempDir, and File points at the texts file inside
// it. Most tests first seed that file, then build a TTeksten from the path. They then call
// LoadLanguage or WriteDefaultTexts and check Language, GetText, the name tables or the exact
// bytes left on disk.
class TaalUnitTest : public ::testing::Test {
protected:
    TTempDir Dir;
    // This initializer depends on Dir, so Dir must stay declared above File, because members are
    // initialized in declaration order.
    std::string File = Dir.File(kTextsFileName);
};

TEST_F(TaalUnitTest, MissingFileIsCreatedWithTheEnglishSection) {
    TTeksten texts(File);
    texts.LoadLanguage("English");

    EXPECT_EQ(texts.Language, "english");
    const std::string written = Dir.Read(kTextsFileName);
    const auto lines = SplitLines(written);
    // The 49 lines are the section header plus 48 key lines, the same 48 that test
    // DefaultTextsReplaceOnlyTheEnglishKeys counts.
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[0], "[english]");
    EXPECT_EQ(lines[1], "Sunday=Sunday");
    EXPECT_EQ(lines[8], "January=January");
    EXPECT_EQ(lines[20], "date long=Today is %weekday%, %monthname% %daynumber%, %fullyear%");
    EXPECT_EQ(lines[42], "countdown future=%days% days before %event%");
    EXPECT_EQ(lines[48], "birthday future without age=%day% %month% %name%");
    EXPECT_NE(written.find("%event%\r\n"), std::string::npos) << "lines end in CR LF";
    EXPECT_EQ(texts.GetText(txCountdownFuture), "%days% days before %event%");
    // Ids 0 and 30 give an empty string, not any default text.
    EXPECT_EQ(texts.GetText(0), "");
    EXPECT_EQ(texts.GetText(30), "");
}

TEST_F(TaalUnitTest, ReadOnlyLoadUsesNewFileTextsAndWritesNothing) {
    TTeksten texts(File);
    // With createFile false and no file present, the requested language is ignored and Language is
    // set to "english".
    texts.LoadLanguage("Nederlands", /*createFile=*/false);

    EXPECT_EQ(texts.Language, "english");
    EXPECT_EQ(texts.GetText(txCountdownFuture), "%days% days before %event%");
    EXPECT_EQ(texts.GetText(txMoon1Short + 4), "full moon");
    EXPECT_FALSE(TextsFileExists(File));
}

TEST_F(TaalUnitTest, LanguagesAreSortedAndMatchedWithoutCase) {
    Dir.Write(kTextsFileName, "[nederlands]\r\nJanuary=januari\r\nmoon5 short=volle maan\r\n"
                              "[english]\r\nJanuary=January\r\n [spaced]\r\n[broken\r\n[Zulu]\r\n");
    TTeksten texts(File);
    // Header lines with a leading space or no closing bracket are not counted as languages. The
    // sort ignores case, so "Zulu" comes after the lowercase names.
    EXPECT_EQ(texts.GetLanguages(), (std::vector<std::string>{"english", "nederlands", "Zulu"}));

    texts.LoadLanguage("Nederlands");
    // When a section matches, Language keeps the caller's spelling, not the section's.
    EXPECT_EQ(texts.Language, "Nederlands");
    EXPECT_EQ(texts.MonthNames[0], "januari");
    EXPECT_EQ(texts.GetText(txMoon1Short + 4), "volle maan");
    // Keys the section lacks: template defaults, name tables unchanged.
    EXPECT_EQ(texts.GetText(txMoon1Short), "new moon");
    // Missing keys take the built-in template, which lacks the word "days" that the English
    // section of a new file has.
    EXPECT_EQ(texts.GetText(txCountdownFuture), "%days% before %event%");
    EXPECT_EQ(texts.MonthNames[1], "February");
    EXPECT_EQ(texts.DayNames[0], "Sunday");
}

TEST_F(TaalUnitTest, UnknownLanguageFallsBackToEnglishSilently) {
    Dir.Write(kTextsFileName, "[english]\r\nmoon1 short=nieuw\r\n");
    TTeksten texts(File);
    texts.LoadLanguage("klingon");
    EXPECT_EQ(texts.Language, "english");
    EXPECT_EQ(texts.GetText(txMoon1Short), "nieuw");
    EXPECT_EQ(Dir.Read(kTextsFileName), "[english]\r\nmoon1 short=nieuw\r\n") << "file untouched";
}

TEST_F(TaalUnitTest, DefaultTextsReplaceOnlyTheEnglishKeys) {
    Dir.Write(kTextsFileName,
              "[francais]\r\nJanuary=janvier\r\n[english]\r\nmoon1 short=x\r\nextra=kept\r\n");
    TTeksten texts(File);
    texts.Language = "francais";
    // The English keys get their defaults, keys the template lacks such as "extra" are kept, other
    // sections stay as they are, and Language resets to "english".
    texts.WriteDefaultTexts();

    EXPECT_EQ(texts.Language, "english");
    const std::string written = Dir.Read(kTextsFileName);
    // An rfind at position 0 checks that the file starts with this text.
    EXPECT_EQ(
        written.rfind(
            "[francais]\r\nJanuary=janvier\r\n[english]\r\nmoon1 short=new moon\r\nextra=kept\r\n",
            0),
        0u);
    // That is the francais header and key, the english header, 48 default keys, and the kept extra
    // key.
    EXPECT_EQ(SplitLines(written).size(), 2u + 1 + 48 + 1);
}

TEST_F(TaalUnitTest, WindowsCodePageTextsAreDecoded) {
    Dir.Write(kTextsFileName, "[deutsch]\r\nMarch=M\xE4rz\r\n");
    TTeksten texts(File);
    texts.LoadLanguage("deutsch");
    // The Windows-1252 byte for ä comes out as its two-byte UTF-8 form.
    EXPECT_EQ(texts.MonthNames[2], "M\xC3\xA4rz");
}

TEST_F(TaalUnitTest, UnwritableFolderReportsTheFileName) {
    // A file where the folder should be fails for root as well.
    Dir.Write("notadir", "x");
    TTeksten texts(Dir.File("notadir/" + std::string(kTextsFileName)));
    try {
        texts.LoadLanguage("English");
        FAIL() << "expected TFileError";
    } catch (const TFileError& e) {
        // The message names the full path that was attempted, while Reason carries the separate
        // detail.
        EXPECT_EQ(e.Message(), "Unable to write to " + Dir.File("notadir/TovanTexts.tvt"));
        EXPECT_FALSE(e.Reason().empty());
    }
}

} // namespace
