// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SettingsUnit.h"

#include <climits>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "TempDir.h"
#include "TestData.h"
#include "base/TextFile.h"

namespace {

// A fixed day; the defaults whose countdown titles and years follow the year are built from
// kToday.Year.
constexpr TDate kToday{2026, 3, 15};

// Path of a fixture file in the test data folder.
std::string Fixture(const std::string& name) {
    return std::string(kTestDataDir) + "/" + name;
}

// Collects the section header lines in file order; only a line whose first byte is '[' counts.
std::vector<std::string> Headers(const std::string& text) {
    std::vector<std::string> headers;
    for (const std::string_view line : SplitLines(text))
        if (!line.empty() && line.front() == '[')
            headers.emplace_back(line);
    return headers;
}

// Compares the five fields of a font; the trace names the font in a failure.
void ExpectSameFont(const TFontSettings& a, const TFontSettings& b, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Size, b.Size);
    EXPECT_EQ(a.Bold, b.Bold);
    EXPECT_EQ(a.Italic, b.Italic);
    EXPECT_EQ(a.Color, b.Color);
}

// Field by field, so a failure names the field; a TSettings field left out here goes unchecked by
// every test that compares settings.
void ExpectSameSettings(const TSettings& a, const TSettings& b) {
    EXPECT_EQ(a.WindowStyle, b.WindowStyle);
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.LookForward, b.LookForward);
    EXPECT_EQ(a.LookBack, b.LookBack);
    EXPECT_EQ(a.FlagDays, b.FlagDays);
    EXPECT_EQ(a.TraySeconds, b.TraySeconds);
    EXPECT_EQ(a.ShowMenu, b.ShowMenu);
    EXPECT_EQ(a.ShowMoon, b.ShowMoon);
    EXPECT_EQ(a.ShowDate, b.ShowDate);
    EXPECT_EQ(a.HideBirthdays, b.HideBirthdays);
    EXPECT_EQ(a.ShowBirthdays, b.ShowBirthdays);
    EXPECT_EQ(a.ShowAge, b.ShowAge);
    EXPECT_EQ(a.MoonShort, b.MoonShort);
    EXPECT_EQ(a.DateShort, b.DateShort);
    EXPECT_EQ(a.SystemTray, b.SystemTray);
    EXPECT_EQ(a.SoundEnabled, b.SoundEnabled);
    EXPECT_EQ(a.ShowCounter, b.ShowCounter);
    EXPECT_EQ(a.TurnFlagOnBirthday, b.TurnFlagOnBirthday);
    EXPECT_EQ(a.SoundFile, b.SoundFile);
    EXPECT_EQ(a.CloseIfNoBirthdays, b.CloseIfNoBirthdays);
    // Three countdowns, each compared by date, turn flag and title.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("countdown " + std::to_string(i + 1));
        EXPECT_EQ(a.Counters[i].Day, b.Counters[i].Day);
        EXPECT_EQ(a.Counters[i].Month, b.Counters[i].Month);
        EXPECT_EQ(a.Counters[i].Year, b.Counters[i].Year);
        EXPECT_EQ(a.Counters[i].Turn, b.Counters[i].Turn);
        EXPECT_EQ(a.Counters[i].Title, b.Counters[i].Title);
    }
    ExpectSameFont(a.DateFont, b.DateFont, "date font");
    ExpectSameFont(a.MoonFont, b.MoonFont, "moon font");
    ExpectSameFont(a.CountFont, b.CountFont, "count font");
    ExpectSameFont(a.WasFont, b.WasFont, "was font");
    ExpectSameFont(a.IsFont, b.IsFont, "is font");
    ExpectSameFont(a.WillFont, b.WillFont, "will font");
    EXPECT_EQ(a.Background, b.Background);
    EXPECT_EQ(a.CustomColor, b.CustomColor);
    EXPECT_EQ(a.DatabaseFile, b.DatabaseFile);
    EXPECT_EQ(a.Language, b.Language);
    EXPECT_EQ(a.LeapDay, b.LeapDay);
    EXPECT_EQ(a.Notify, b.Notify);
}

// The defaults of every key, written out by hand, for loading in `year`.
TSettings Defaults(int year) {
    // Starts from a default-built TSettings and sets each key to what the loader should leave it.
    TSettings s;
    s.DatabaseFile = "tovan.tvd";
    s.Language = "English";
    s.CloseIfNoBirthdays = false;
    s.Left = 100;
    s.Top = 100;
    s.WindowStyle = 3;
    s.ShowMenu = true;
    s.ShowCounter = {true, true, false};
    s.ShowDate = true;
    s.DateShort = false;
    s.ShowMoon = true;
    s.MoonShort = false;
    s.ShowBirthdays = true;
    s.ShowAge = true;
    // Counters one and three aim at the first of January of the next year and are titled after it,
    // so in 2026 the title is "the year 2027"; counter two is Christmas of the same year.
    const std::string nextYear = "the year " + std::to_string(year + 1);
    s.Counters = {{{1, 1, year + 1, true, nextYear},
                   {25, 12, year, true, "Christmas"},
                   {1, 1, year + 1, false, nextYear}}};
    s.SystemTray = true;
    s.HideBirthdays = false;
    s.TraySeconds = 0;
    s.FlagDays = 0;
    s.TurnFlagOnBirthday = true;
    for (TFontSettings* font :
         {&s.DateFont, &s.MoonFont, &s.CountFont, &s.WasFont, &s.IsFont, &s.WillFont}) {
        font->Size = 10;
        font->Bold = font->Italic = false;
    }
    s.DateFont.Color = 8388608;
    s.MoonFont.Color = 8388608;
    s.CountFont.Color = 8421376;
    s.WasFont.Color = 8421504;
    s.IsFont.Color = 255;
    s.WillFont.Color = 8388736;
    // In the file this value is written in its signed 32-bit form, -2147483633.
    s.Background = static_cast<TColor>(0x8000000F);
    s.CustomColor = 536870911;
    s.LookForward = 7;
    s.LookBack = 1;
    s.SoundEnabled = false;
    s.SoundFile = "";
    return s;
}

// Every field away from its default, texts that need quoting included.
TSettings Unusual() {
    // Each field is set away from its default, so a value that fails to load and falls back shows
    // up as a difference.
    TSettings s;
    s.WindowStyle = 1;
    s.Left = -20;
    s.Top = 768;
    s.LookForward = 30;
    s.LookBack = 0;
    s.FlagDays = 4;
    s.TraySeconds = 12;
    s.ShowMenu = false;
    s.ShowMoon = false;
    s.ShowDate = false;
    s.HideBirthdays = true;
    s.ShowBirthdays = false;
    s.ShowAge = false;
    s.MoonShort = true;
    s.DateShort = true;
    s.SystemTray = false;
    s.SoundEnabled = true;
    s.ShowCounter = {false, false, true};
    s.TurnFlagOnBirthday = false;
    // The reader trims blanks outside quotes, so this leading blank survives only if the value is
    // written quoted.
    s.SoundFile = " /home/jo/My Sounds/bell.wav"; // a blank at one end only
    s.CloseIfNoBirthdays = true;
    // A UTF-8 title with a trailing blank, one padded on both sides and one already in quotes: the
    // cases where the reader would drop blanks or a pair of quotes.
    s.Counters = {{{5, 5, 2030, false, "F\xC3\xAAte \xF0\x9F\x8E\x82 "},
                   {31, 10, 1999, false, " padded title "},
                   {29, 2, 2028, true, "\"quoted\""}}};
    int n = 0;
    for (TFontSettings* font :
         {&s.DateFont, &s.MoonFont, &s.CountFont, &s.WasFont, &s.IsFont, &s.WillFont}) {
        // n runs from 1 to 6: sizes 9 to 14, bold for odd n, italic for n = 3 and 6, and a colour
        // of 0x010203 times n, so no two fonts are alike.
        ++n;
        font->Size = 8 + n;
        font->Bold = n % 2 == 1;
        font->Italic = n % 3 == 0;
        font->Color = 0x010203 * n;
    }
    s.Background = ColorNone;
    s.CustomColor = static_cast<TColor>(0x80000001);
    s.DatabaseFile = "/data/family.tvd";
    s.Language = "Nederlands";
    return s;
}

// Each test gets a fresh temporary folder, and File names tovan.ini inside it.
class SettingsUnitTest : public ::testing::Test {
protected:
    TTempDir Dir;
    // Initialised from Dir; this works because Dir is declared first and so is constructed first.
    std::string File = Dir.File("tovan.ini");
};

// Only a first line exactly equal to the marker, ended by CR LF, by LF or by nothing, means the
// earlier format, 1. A missing file gives 0, and anything else, an empty file included, gives 3.
TEST_F(SettingsUnitTest, VersionTellsTheFormatByTheExactFirstLine) {
    struct TCase {
        const char* Label;
        const char* Text; // nullptr: no file
        int Version;
    } const cases[] = {
        {"no file", nullptr, 0},
        {"older format", "!inifile version 2.1\r\n*menu visible*\r\n", 1},
        {"older format, LF", "!inifile version 2.1\n", 1},
        {"older format, no line end", "!inifile version 2.1", 1},
        {"trailing blank", "!inifile version 2.1 \r\n", 3},
        {"other case", "!Inifile Version 2.1\r\n", 3},
        {"marker on the second line", "\r\n!inifile version 2.1\r\n", 3},
        {"current format", "[general]\r\nlanguage=English\r\n", 3},
        {"empty file", "", 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir dir;
        if (c.Text != nullptr)
            dir.Write("tovan.ini", c.Text);
        EXPECT_EQ(SettingsFileVersion(dir.File("tovan.ini")), c.Version);
    }
    EXPECT_EQ(SettingsFileVersion(Fixture("settings-old-full.ini")), 1);

    // TChdir makes the folder current for this scope, so the overload without a name reads
    // tovan.ini there.
    TChdir here(Dir.Path());
    EXPECT_EQ(SettingsFileVersion(), 0);
    Dir.Write("tovan.ini", "!inifile version 2.1\r\n");
    EXPECT_EQ(SettingsFileVersion(), 1) << "the default name is tovan.ini in the current folder";
}

// Runs for two years because the countdown defaults follow the year passed in.
TEST_F(SettingsUnitTest, NoFileGivesEveryDefaultAndLeavesOnlyTheCloseKey) {
    for (const int year : {2026, 1999}) {
        SCOPED_TRACE(year);
        TTempDir dir;
        TSettings loaded;
        // With write-back on, loading a file that does not exist writes one holding only the close
        // key, set to 0.
        LoadSettings(loaded, {year, 6, 30}, dir.File("tovan.ini"));
        ExpectSameSettings(loaded, Defaults(year));
        EXPECT_EQ(dir.Read("tovan.ini"), "[general]\r\nclose if no birthdays=0\r\n");
    }
}

TEST_F(SettingsUnitTest, LoadWritesTheCloseKeyBackInPlace) {
    // LF line ends, and "yes", which is no number and so reads as the default false.
    Dir.Write("tovan.ini", "[Look]\nforward=3\n[General]\nclose if no birthdays=yes\n"
                           "language=Deutsch\n");
    TSettings loaded;
    LoadSettings(loaded, kToday, File);
    EXPECT_FALSE(loaded.CloseIfNoBirthdays);
    EXPECT_EQ(loaded.Language, "Deutsch");
    EXPECT_EQ(loaded.LookForward, 3);
    // The write-back rewrites the file with CR LF, keeps every key and each section name's case,
    // and stores close if no birthdays as 0 where it stood.
    EXPECT_EQ(Dir.Read("tovan.ini"), "[Look]\r\nforward=3\r\n[General]\r\n"
                                     "close if no birthdays=0\r\nlanguage=Deutsch\r\n");
}

// With writeBack false a load neither creates the file nor rewrites one that exists.
TEST_F(SettingsUnitTest, ReadOnlyLoadWritesNothing) {
    TSettings loaded;
    LoadSettings(loaded, kToday, File, /*writeBack=*/false);
    ExpectSameSettings(loaded, Defaults(kToday.Year));
    EXPECT_FALSE(FileExists(File));

    // LF line ends and a value the loader replaces by its default: a rewrite would show.
    const std::string text = "[general]\nclose if no birthdays=yes\n[look]\nback=4\n";
    Dir.Write("tovan.ini", text);
    LoadSettings(loaded, kToday, File, /*writeBack=*/false);
    EXPECT_EQ(loaded.LookBack, 4);
    EXPECT_EQ(Dir.Read("tovan.ini"), text);
}

// Each case points at the one field it checks through a function pointer, which a lambda without
// captures converts to.
TEST_F(SettingsUnitTest, LoadReadsValuesByTheIniRules) {
    struct TCase {
        const char* Label;
        const char* Text;
        int (*Field)(const TSettings&);
        int Expected;
    } const cases[] = {
        {"hex 0x", "[window position]\r\nleft=0x10", [](const TSettings& s) { return s.Left; }, 16},
        {"hex $", "[window position]\r\nleft=$10", [](const TSettings& s) { return s.Left; }, 16},
        {"plus sign gives the default", "[window position]\r\nleft=+5",
         [](const TSettings& s) { return s.Left; }, 100},
        {"quoted trailing blank gives the default", "[window position]\r\ntop=\"12 \"",
         [](const TSettings& s) { return s.Top; }, 100},
        {"names without case", "[Window Position]\r\nTOP=5",
         [](const TSettings& s) { return s.Top; }, 5},
        {"style outside 1..3 kept", "[window position]\r\nstyle=7",
         [](const TSettings& s) { return int{s.WindowStyle}; }, 7},
        {"style held in 8 bits", "[window position]\r\nstyle=258",
         [](const TSettings& s) { return int{s.WindowStyle}; }, 2},
        {"negative style", "[window position]\r\nstyle=-1",
         [](const TSettings& s) { return int{s.WindowStyle}; }, 255},
        {"Boolean 2 is true", "[visible]\r\ndate short=2",
         [](const TSettings& s) { return int{s.DateShort}; }, 1},
        {"Boolean yes gives default false", "[visible]\r\ndate short=yes",
         [](const TSettings& s) { return int{s.DateShort}; }, 0},
        {"Boolean yes gives default true", "[visible]\r\nmenu=yes",
         [](const TSettings& s) { return int{s.ShowMenu}; }, 1},
        {"stored countdown 3 honoured", "[visible]\r\ncounter3=1",
         [](const TSettings& s) { return int{s.ShowCounter[2]}; }, 1},
        {"stored countdown 2 off", "[visible]\r\ncounter2=0",
         [](const TSettings& s) { return int{s.ShowCounter[1]}; }, 0},
        {"countdown day not a number", "[counter 2 settings]\r\ndag=abc",
         [](const TSettings& s) { return s.Counters[1].Day; }, 25},
        {"countdown year", "[counter 2 settings]\r\njaar=2030",
         [](const TSettings& s) { return s.Counters[1].Year; }, 2030},
        {"colour in decimal", "[colors]\r\nbackground=255",
         [](const TSettings& s) { return s.Background; }, 255},
        {"font size", "[sizes]\r\nis size=14", [](const TSettings& s) { return s.IsFont.Size; },
         14},
        {"italic", "[styles]\r\nwill italic=1",
         [](const TSettings& s) { return int{s.WillFont.Italic}; }, 1},
        {"key of another section", "[look]\r\nleft=5", [](const TSettings& s) { return s.Left; },
         100},
    };
    // The same file is overwritten for each case, and writeBack false keeps the load from changing
    // it in between.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        Dir.Write("tovan.ini", c.Text);
        TSettings loaded;
        LoadSettings(loaded, kToday, File, /*writeBack=*/false);
        // WindowStyle keeps its value modulo 256, so 258 reads as 2 and -1 as 255. A text that is
        // no number, a plus sign, or a key under another section gives the field's default.
        EXPECT_EQ(c.Field(loaded), c.Expected);
    }
}

// A load with no file and no write-back gives the defaults, so this save shows what the defaults
// write.
TEST_F(SettingsUnitTest, SaveOfDefaultsWritesTheKeyTable) {
    TSettings settings;
    LoadSettings(settings, kToday, File, /*writeBack=*/false);
    SaveSettings(settings, File);
    const std::string text = Dir.Read("tovan.ini");

    // Twelve sections, in this fixed order.
    EXPECT_EQ(Headers(text),
              (std::vector<std::string>{"[general]", "[window position]", "[visible]",
                                        "[counter 1 settings]", "[counter 2 settings]",
                                        "[counter 3 settings]", "[traybar settings]", "[styles]",
                                        "[sizes]", "[colors]", "[look]", "[sound]"}));
    // Twelve headers and 66 keys, one line each, so the save writes no blank line.
    EXPECT_EQ(SplitLines(text).size(), 12u + 66u);
    // Once every CR LF pair is removed, no CR or LF may remain, so there is no lone line end.
    EXPECT_EQ(ReplaceAll(text, "\r\n", "").find_first_of("\r\n"), std::string::npos)
        << "every line ends in CR LF";
    // Each piece is only checked for presence; the background default appears as -2147483633, and
    // counters one and three carry the year 2027 for kToday.
    const char* const pieces[] = {
        "[general]\r\ndatabase bestand=tovan.tvd\r\nlanguage=English\r\n"
        "close if no birthdays=0\r\n[window position]\r\nleft=100\r\ntop=100\r\nstyle=3\r\n",
        "[visible]\r\nmenu=1\r\ncounter1=1\r\ncounter2=1\r\ncounter3=0\r\ndate=1\r\n"
        "date short=0\r\nmoon=1\r\nmoon short=0\r\nbirthdays=1\r\nage=1\r\n",
        "[counter 1 settings]\r\ndag=1\r\nmaand=1\r\njaar=2027\r\nturn=1\r\n"
        "title=the year 2027\r\n",
        "[counter 2 settings]\r\ndag=25\r\nmaand=12\r\njaar=2026\r\nturn=1\r\ntitle=Christmas\r\n",
        "[counter 3 settings]\r\ndag=1\r\nmaand=1\r\njaar=2027\r\nturn=0\r\n",
        "[traybar settings]\r\nsystemtray=1\r\nhide birthdays=0\r\nseconds=0\r\ndays=0\r\n"
        "turn flag on birthday=1\r\n",
        "[styles]\r\ndate bold=0\r\ndate italic=0\r\nmoon bold=0\r\n",
        "will italic=0\r\n[sizes]\r\ndate size=10\r\n",
        "[colors]\r\ndate color=8388608\r\nmoon color=8388608\r\ncount color=8421376\r\n"
        "was color=8421504\r\nis color=255\r\nwill color=8388736\r\n"
        "background=-2147483633\r\ncustom color=536870911\r\n"
        "[look]\r\nforward=7\r\nback=1\r\n[sound]\r\nenabled=0\r\nfile=\r\n",
    };
    for (const char* piece : pieces)
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    // The sound section comes last, and an empty file name is written as an empty value.
    EXPECT_TRUE(text.ends_with("[sound]\r\nenabled=0\r\nfile=\r\n"));
}

// Keys added after the format was fixed read like the others, but a save writes them only
// when they differ from their defaults: a file saved with the defaults stays as it was.
TEST_F(SettingsUnitTest, LaterKeysAreWrittenOnlyAwayFromTheirDefaults) {
    // Leap day reads 0, 1 and 2 in decimal or in hex; a value out of range, a word or an empty
    // value falls back to Keep.
    struct TCase {
        const char* Value;
        TLeapDay Loaded;
    } const cases[] = {
        {"0", TLeapDay::Keep},     {"1", TLeapDay::February28}, {"2", TLeapDay::March1},
        {"0x2", TLeapDay::March1}, {"3", TLeapDay::Keep},       {"-1", TLeapDay::Keep},
        {"one", TLeapDay::Keep},   {"", TLeapDay::Keep},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        Dir.Write("tovan.ini", std::string("[look]\r\nleap day=") + c.Value + "\r\n");
        TSettings loaded;
        LoadSettings(loaded, kToday, File, /*writeBack=*/false);
        EXPECT_EQ(loaded.LeapDay, c.Loaded);
    }

    // A file as an earlier save wrote it, hand-made sections included.
    TSettings settings;
    LoadSettings(settings, kToday, File, /*writeBack=*/false);
    settings.LeapDay = TLeapDay::Keep;
    // A file holding only a foreign section is saved over with the defaults, and the result has no
    // leap day key.
    Dir.Write("tovan.ini", "[mine]\r\nx=1\r\n");
    SaveSettings(settings, File);
    const std::string before = Dir.Read("tovan.ini");
    EXPECT_EQ(before.find("leap"), std::string::npos);

    // This load writes back as well, then comes a save: the file must come out the same, byte for
    // byte.
    LoadSettings(settings, kToday, File);
    SaveSettings(settings, File);
    EXPECT_EQ(Dir.Read("tovan.ini"), before) << "loading and saving the defaults adds nothing";

    settings.LeapDay = TLeapDay::February28;
    SaveSettings(settings, File);
    // Away from its default the key is written in the look section after back, as 1 for
    // February28.
    EXPECT_NE(Dir.Read("tovan.ini").find("[look]\r\nforward=7\r\nback=1\r\nleap day=1\r\n"),
              std::string::npos);
    settings.LeapDay = TLeapDay::Keep;
    SaveSettings(settings, File);
    EXPECT_EQ(Dir.Read("tovan.ini"), before) << "back at the default, the key goes again";

    // With Notify off, notifications=0 is written right after the close key in general; back at
    // true, the file matches the default save again.
    settings.Notify = false;
    SaveSettings(settings, File);
    EXPECT_NE(Dir.Read("tovan.ini").find("close if no birthdays=0\r\nnotifications=0\r\n"),
              std::string::npos);
    LoadSettings(settings, kToday, File);
    EXPECT_FALSE(settings.Notify);
    settings.Notify = true;
    SaveSettings(settings, File);
    EXPECT_EQ(Dir.Read("tovan.ini"), before);
}

// Save, load with write-back, save again: the loaded settings and the second file must both match
// the first.
TEST_F(SettingsUnitTest, RoundTripKeepsEveryField) {
    TSettings saved = Unusual();
    SaveSettings(saved, File);
    const std::string firstSave = Dir.Read("tovan.ini");
    // Quoted where the reader would drop blanks or quotes.
    EXPECT_NE(firstSave.find("title=\" padded title \"\r\n"), std::string::npos);
    // The title already in quotes gets one more pair, because the reader strips only one pair.
    EXPECT_NE(firstSave.find("title=\"\"quoted\"\"\r\n"), std::string::npos);

    TSettings loaded;
    LoadSettings(loaded, kToday, File);
    ExpectSameSettings(loaded, Unusual());

    SaveSettings(loaded, File);
    EXPECT_EQ(Dir.Read("tovan.ini"), firstSave) << "a second save changes nothing";
}

// A title is shown in a line of the window and written as one INI line, so it never carries a
// control character, wherever it comes from: each becomes a blank.
TEST_F(SettingsUnitTest, TitlesNeverCarryControlCharacters) {
    using namespace std::string_literals;
    // The s suffix makes a std::string of the literal, so the NUL byte between A and B stays in
    // the file instead of ending the text.
    Dir.Write("tovan.ini", "[counter 1 settings]\r\ntitle=Sinter\tklaas\r\n"
                           "[counter 2 settings]\r\ntitle=A\0B\r\n"
                           "[counter 3 settings]\r\ntitle=\"\x7F\x1B\"\r\n"s);
    TSettings loaded;
    LoadSettings(loaded, kToday, File, /*writeBack=*/false);
    // On load a tab, NUL, DEL and ESC each become a blank; the quoted third title keeps its two
    // blanks because the quotes protect them from trimming.
    EXPECT_EQ(loaded.Counters[0].Title, "Sinter klaas");
    EXPECT_EQ(loaded.Counters[1].Title, "A B");
    EXPECT_EQ(loaded.Counters[2].Title, "  ");

    TSettings saved = Unusual();
    // On save CR LF gives two blanks and byte 26 one; a title that then ends in a blank is written
    // quoted, so the blank survives the reader's trimming.
    saved.Counters[0].Title = "Summer\r\nholiday";
    saved.Counters[1].Title = "Sint\x1A";
    saved.Counters[2].Title = "\0tab\t"s;
    SaveSettings(saved, File);
    const std::string text = Dir.Read("tovan.ini");
    EXPECT_EQ(SplitLines(text).size(), 12u + 66u) << "no line was split";
    EXPECT_NE(text.find("title=Summer  holiday\r\n"), std::string::npos);
    EXPECT_NE(text.find("title=\"Sint \"\r\n"), std::string::npos);
    // The NUL and the tab become blanks at both ends, hence the quotes.
    EXPECT_NE(text.find("title=\" tab \"\r\n"), std::string::npos);
    LoadSettings(loaded, kToday, File, /*writeBack=*/false);
    EXPECT_EQ(loaded.Counters[0].Title, "Summer  holiday");
    EXPECT_EQ(loaded.Counters[1].Title, "Sint ");
    EXPECT_EQ(loaded.Counters[2].Title, " tab ");
}

// A file name may hold any byte but "/" and NUL; a byte 26 in the first value would end the
// file when read back and every later setting would return to its default.
TEST_F(SettingsUnitTest, ByteTwentySixInAFileNameKeepsEveryLaterSetting) {
    // Two literals join into one name with byte 26 in it; splitting them keeps the hex escape from
    // taking the letter d as one more digit.
    TSettings saved = Unusual();
    saved.DatabaseFile = "birth\x1A"
                         "days.tvd";
    SaveSettings(saved, File);

    TSettings loaded;
    LoadSettings(loaded, kToday, File, /*writeBack=*/false);
    // Byte 26 is stored as a blank, so the name comes back changed while every setting after it
    // still loads.
    EXPECT_EQ(loaded.DatabaseFile, "birth days.tvd");
    // Putting the name back makes the comparison check only the other fields.
    loaded.DatabaseFile = saved.DatabaseFile;
    ExpectSameSettings(loaded, saved);
}

// SaveSettings changes the settings passed in as well as the file: a left of -5000 becomes 400 in
// both.
TEST_F(SettingsUnitTest, OffScreenLeftIsSavedAs400) {
    TSettings settings = Unusual();
    settings.Left = -5000;
    SaveSettings(settings, File);
    EXPECT_EQ(settings.Left, 400);
    EXPECT_NE(Dir.Read("tovan.ini").find("[window position]\r\nleft=400\r\n"), std::string::npos);
}

TEST_F(SettingsUnitTest, SaveRewritesItsSectionsInOrderAfterForeignOnes) {
    // Foreign sections with a blank line among them, the saver's own sections in another case and
    // order, an unknown key in look, and a counter section without a number.
    Dir.Write("tovan.ini", "[my notes]\r\nremember=milk\r\n\r\n"
                           "[Sound]\r\nenabled=1\r\n"
                           "[look]\r\nforward=3\r\nobsolete=1\r\n"
                           "[counter settings]\r\ndag=3\r\n"
                           "[general]\r\nlanguage=Deutsch\r\n"
                           "[zzz]\r\nkept=yes\r\n"
                           "[counter 1 settings]\r\ndag=9\r\n");
    TSettings settings = Unusual();
    SaveSettings(settings, File);
    const std::string text = Dir.Read("tovan.ini");

    // Foreign sections keep their order and text at the top; every own section is written fresh
    // after them in the fixed order, and the counter section without a number is gone.
    EXPECT_EQ(Headers(text),
              (std::vector<std::string>{"[my notes]", "[zzz]", "[general]", "[window position]",
                                        "[visible]", "[counter 1 settings]", "[counter 2 settings]",
                                        "[counter 3 settings]", "[traybar settings]", "[styles]",
                                        "[sizes]", "[colors]", "[look]", "[sound]"}));
    EXPECT_TRUE(text.starts_with("[my notes]\r\nremember=milk\r\n\r\n[zzz]\r\nkept=yes\r\n"
                                 "[general]\r\n"));
    // An unknown key inside one of the saver's own sections is dropped along with that section.
    EXPECT_EQ(text.find("obsolete"), std::string::npos);
    EXPECT_NE(text.find("[look]\r\nforward=30\r\nback=0\r\n[sound]"), std::string::npos);
}

// Adds a save to the default name in the fixture folder that reports its failure as text.
class SaveFailureTest : public SettingsUnitTest {
protected:
    // The file's contents before each failed save; every test checks that they survive unchanged.
    static constexpr const char* kOld = "[general]\r\nlanguage=Deutsch\r\n";

    // Saves to the default name in the folder and returns the error's message.
    std::string FailedSave() {
        // The folder becomes current, so the error names the file as tovan.ini, not as a full
        // path.
        TChdir here(Dir.Path());
        TSettings settings = Unusual();
        try {
            SaveSettings(settings);
        } catch (const TFileError& e) {
            return e.Message();
        }
        // A text no test expects, so a save that did not fail fails the comparison.
        return "<no error>";
    }
};

TEST_F(SaveFailureTest, FailedWriteLeavesTheOldFileWhole) {
    // A file size limit refuses the write part way through, also for root.
    Dir.Write("tovan.ini", kOld);
    std::string message;
    {
        // For this scope writes beyond 200 bytes are refused; a full save of the 78 lines is
        // longer, so it fails part way through.
        TFileSizeLimit limit(200);
        message = FailedSave();
    }

    EXPECT_EQ(message, "Unable to write to tovan.ini");
    // The old contents survive the write that failed part way through.
    EXPECT_EQ(Dir.Read("tovan.ini"), kOld);
}

TEST_F(SaveFailureTest, FolderThatIsAFileFailsLoadAndSave) {
    Dir.Write("blocker", "");
    // The folder part is a regular file, so nothing can be written at that name.
    const std::string name = Dir.File("blocker") + "/tovan.ini";
    TSettings settings;
    try {
        // With write-back on, loading has to write the file, so the load itself throws.
        LoadSettings(settings, kToday, name);
        ADD_FAILURE() << "load wrote back without error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + name);
    }
    // Read-only, the same load succeeds; the save that follows then fails in the same way.
    LoadSettings(settings, kToday, name, /*writeBack=*/false);
    try {
        SaveSettings(settings, name);
        ADD_FAILURE() << "save without error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + name);
    }
}

TEST_F(SaveFailureTest, PermissionsRefuseTheSave) {
    struct TCase {
        const char* Label;
        const char* Path; // relative to the folder
        mode_t Mode;
    } const cases[] = {
        {"read-only file", "tovan.ini", 0444},
        {"unreadable file", "tovan.ini", 0200},
        {"read-only folder", ".", 0555},
    };
    // Runs without privileges, so that the file and folder modes take effect.
    RunUnprivileged(Dir, [&] {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Label);
            Dir.Write("tovan.ini", kOld);
            // 0444 leaves the file unwritable and 0200 leaves it unreadable, while 0555 on the
            // folder forbids creating or replacing files in it.
            ASSERT_EQ(::chmod(Dir.File(c.Path).c_str(), c.Mode), 0);
            EXPECT_EQ(FailedSave(), "Unable to write to tovan.ini");
            ::chmod(Dir.Path().c_str(), 0755);
            ::chmod(Dir.File("tovan.ini").c_str(), 0644);
            // The modes are restored first, so the file can be read here and rewritten by the next
            // case.
            EXPECT_EQ(Dir.Read("tovan.ini"), kOld);
        }
    });
}

TEST(FontSettingsTest, PixelHeightIsRoundedPointsAtTheScreenDensity) {
    struct TCase {
        int Size;
        int Dpi;
        int Pixels;
    } const cases[] = {
        {10, 96, 13},
        {12, 96, 16},
        {8, 96, 11},
        {11, 96, 15},
        {10, 72, 10},
        {10, 120, 17},
        {3, 12, 1},
        {0, 96, 0},
        {1, 108, 2},
        // A negative size counts as its magnitude; any size gives a height an int holds
        // (1610612736 points at 96 dpi are 2^31 pixels).
        {-10, 96, 13},
        {-3, 12, 1},
        {-1, 60, 1},
        {1610612735, 96, 2147483647},
        {1610612736, 96, INT_MAX},
        {-1610612736, 96, INT_MAX},
        {INT_MAX, 96, INT_MAX},
        {INT_MIN, 96, INT_MAX},
        {INT_MIN, 1, 29826162},
    };
    for (const TCase& c : cases) {
        TFontSettings font;
        font.Size = c.Size;
        EXPECT_EQ(font.PixelHeight(c.Dpi), c.Pixels) << c.Size << " points at " << c.Dpi;
    }
    // A default-built font at the default density.
    EXPECT_EQ(TFontSettings{}.PixelHeight(), 13) << "10 points at 96 dots per inch";
}

// The fields the older format does not carry hold these before an import.
TSettings BeforeImport() {
    // The fields the old format lacks get marked values, and a few fields it does carry are set so
    // the import visibly changes them.
    TSettings s;
    s.Language = "Nederlands";
    s.CloseIfNoBirthdays = true;
    s.ShowCounter = {false, true, true};
    s.TurnFlagOnBirthday = true;
    s.TraySeconds = 42;
    s.FlagDays = 9;
    s.CustomColor = 123;
    s.Left = -1;
    s.ShowMenu = true;
    s.ShowDate = true;
    s.ShowAge = true;
    s.Counters[0] = {7, 7, 1977, false, "before"};
    return s;
}

// What importing settings-old-full.ini on kToday gives.
TSettings ImportedFull() {
    // Starts from BeforeImport, so every field the import never touches keeps that value.
    TSettings s = BeforeImport();
    // These five take the same values an import of a missing file sets, here for 2026.
    s.Counters[1] = {25, 12, 2026, true, "Christmas"};
    s.Counters[2] = {1, 1, 2027, false, "the year 2027"};
    s.DatabaseFile = "tovan.tvd";
    s.Background = static_cast<TColor>(0x8000000F);
    s.WindowStyle = 3;

    // The remaining values are the ones read from the fixture.
    s.Left = 250;
    s.Top = 130;
    s.ShowMenu = false;
    s.ShowCounter[0] = true;
    s.ShowDate = false;
    s.ShowMoon = true;
    s.ShowBirthdays = true;
    s.ShowAge = false;
    s.Counters[0] = {24, 6, 2027, true, "F\xC3\xAAte de la musique"};
    s.SystemTray = true;
    s.HideBirthdays = true;
    s.DateShort = false;
    s.MoonShort = true;
    s.DateFont.Bold = true;
    s.CountFont.Bold = s.CountFont.Italic = true;
    s.WasFont.Italic = true;
    s.IsFont.Bold = true;
    s.DateFont.Size = 12;
    s.MoonFont.Size = 9;
    s.CountFont.Size = 10;
    s.WasFont.Size = 11;
    s.IsFont.Size = 14;
    s.WillFont.Size = 8;
    s.DateFont.Color = 8388608;
    s.MoonFont.Color = 32768;
    s.CountFont.Color = -2147483640;
    s.WasFont.Color = 255;
    s.IsFont.Color = 0;
    s.WillFont.Color = 16711680;
    s.LookForward = 14;
    s.LookBack = 3;
    s.SoundEnabled = true;
    s.SoundFile = "C:\\TOVAN\\TADA.WAV";
    return s;
}

// Importing over BeforeImport must give exactly ImportedFull, the untouched fields included.
TEST(ImportOldSettingsTest, ReadsEveryGroupAndKeepsWhatTheFormatLacks) {
    TSettings imported = BeforeImport();
    ImportOldSettings(imported, kToday, Fixture("settings-old-full.ini"));
    ExpectSameSettings(imported, ImportedFull());
}

TEST(ImportOldSettingsTest, TheTitleLineLosesItsControlCharacters) {
    using namespace std::string_literals;
    TTempDir dir;
    // Puts a tab and a NUL into the fixture's title; the s literal keeps the NUL in the
    // replacement text.
    dir.Write("tovan.ini", ReplaceAll(ReadFileBytes(Fixture("settings-old-full.ini")),
                                      "de la musique", "de\tla\0musique"s));
    TSettings imported = BeforeImport();
    ImportOldSettings(imported, kToday, dir.File("tovan.ini"));
    // Each becomes a blank, which gives back the title as the fixture has it.
    EXPECT_EQ(imported.Counters[0].Title, "F\xC3\xAAte de la musique");
}

TEST(ImportOldSettingsTest, AnyLineEndsGiveTheSameResult) {
    const std::string crlf = ReadFileBytes(Fixture("settings-old-full.ini"));
    for (const char* end : {"\n", "\r"}) {
        SCOPED_TRACE(end[0] == '\n' ? "LF" : "CR");
        TTempDir dir;
        // The fixture's CR LF ends, replaced by a lone LF or a lone CR, must import the same.
        dir.Write("tovan.ini", ReplaceAll(crlf, "\r\n", end));
        TSettings imported = BeforeImport();
        ImportOldSettings(imported, kToday, dir.File("tovan.ini"));
        ExpectSameSettings(imported, ImportedFull());
    }
}

TEST(ImportOldSettingsTest, MissingMarkerReadsTheRestAsZeroOrEmpty) {
    TSettings imported = BeforeImport();
    imported.SoundFile = "kept?";
    // The fixture lacks a group marker: the fields read after it become 0 or empty, the sound file
    // too, in place of what they held.
    ImportOldSettings(imported, kToday, Fixture("settings-old-missing-marker.ini"));

    TSettings expected = ImportedFull();
    for (TFontSettings* font : {&expected.DateFont, &expected.MoonFont, &expected.CountFont,
                                &expected.WasFont, &expected.IsFont, &expected.WillFont})
        font->Size = font->Color = 0;
    expected.LookForward = expected.LookBack = 0;
    expected.SoundEnabled = false;
    expected.SoundFile = "";
    ExpectSameSettings(imported, expected);
}

TEST(ImportOldSettingsTest, ReadingRulesForNumbersAndMarkers) {
    TTempDir dir;
    // A marker must match its whole line exactly, and each group is searched for forward from
    // where the last one ended.
    dir.Write("tovan.ini", "!inifile version 2.1\r\n"
                           "*menu visible*\r\n" // searched for later: skipped now
                           "stray line\r\n"
                           "*window position and size* \r\n" // not the marker: a blank more
                           "999\r\n"
                           "*window position and size*\r\n"
                           "\r\n"
                           "   \r\n"
                           "  250 pixels from the left\r\n"
                           "\t$82\r\n"
                           "640 480\r\n" // the rest of a number's line is discarded
                           "480\r\n"
                           "*counter settings*\r\n"
                           "01.02.2030\r\n");
    TSettings imported = BeforeImport();
    ImportOldSettings(imported, kToday, dir.File("tovan.ini"));
    // Blank lines before a number are skipped, leading blanks and tabs are allowed, and text after
    // the number is ignored: 250, then $82, which is hex for 130.
    EXPECT_EQ(imported.Left, 250);
    EXPECT_EQ(imported.Top, 130);
    // The search for "*menu visible*" ran to the end of the file: the rest reads as nothing.
    EXPECT_FALSE(imported.ShowMenu);
    // The counter group lies past the end that the menu search reached, so its day and title read
    // as nothing.
    EXPECT_EQ(imported.Counters[0].Day, 0);
    EXPECT_EQ(imported.Counters[0].Title, "");
    EXPECT_EQ(imported.LookForward, 0);
}

// Only the value 1 turns a flag on; 0, 2 and -1 all read as false.
TEST(ImportOldSettingsTest, FlagIsTrueOnlyForOne) {
    struct TCase {
        const char* Value;
        bool ShowMenu;
    } const cases[] = {{"1", true}, {"0", false}, {"2", false}, {"-1", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        TTempDir dir;
        // The groups are searched in order: the position comes before the menu flag.
        dir.Write("tovan.ini", std::string("!inifile version 2.1\r\n"
                                           "*window position and size*\r\n1\r\n2\r\n3\r\n4\r\n"
                                           "*menu visible*\r\n") +
                                   c.Value + "\r\n");
        TSettings imported = BeforeImport();
        // Starting from the opposite value means the check proves the import set it.
        imported.ShowMenu = !c.ShowMenu;
        ImportOldSettings(imported, kToday, dir.File("tovan.ini"));
        EXPECT_EQ(imported.ShowMenu, c.ShowMenu);
    }
}

// A bad number or date throws a std::runtime_error that is not a TFileError; its message names the
// value, the line and the file.
TEST(ImportOldSettingsTest, BrokenFilesStopWithAClearErrorKeepingWhatWasRead) {
    struct TCase {
        const char* File;
        const char* Message;
        bool (*ReadSoFar)(const TSettings&);
    } const cases[] = {
        {"settings-old-bad-number.ini", "Invalid number \"yes\" on line 8 of ",
         [](const TSettings& s) {
             // Position read; menu and everything after keep what they held.
             return s.Left == 250 && s.Top == 130 && s.ShowMenu && s.ShowDate &&
                    s.Counters[1].Title == "Christmas";
         }},
        {"settings-old-bad-date.ini", "Invalid date \"24/6/2027\" on line 16 of ",
         [](const TSettings& s) {
             return s.Left == 250 && !s.ShowMenu && !s.ShowAge && s.Counters[0].Day == 24 &&
                    s.Counters[0].Title == "before";
         }},
        // Numbers read only to be ignored must still be numbers.
        {"settings-old-bad-height.ini", "Invalid number \"tall\" on line 6 of ",
         [](const TSettings& s) { return s.Left == 250 && s.Top == 130 && s.ShowMenu; }},
        {"settings-old-bad-days.ini", "Invalid number \"three\" on line 23 of ",
         [](const TSettings& s) { return s.SystemTray && s.HideBirthdays && !s.MoonShort; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        TSettings imported = BeforeImport();
        try {
            ImportOldSettings(imported, kToday, Fixture(c.File));
            ADD_FAILURE() << "no error";
        } catch (const TFileError&) {
            ADD_FAILURE() << "a format error is no file error";
        } catch (const std::runtime_error& e) {
            // The message ends with the file name as it was passed in.
            EXPECT_EQ(std::string(e.what()), c.Message + Fixture(c.File));
        }
        // Whatever was imported before the error stays in place; each predicate checks fields on
        // both sides of the bad line.
        EXPECT_TRUE(c.ReadSoFar(imported));
    }
}

// A missing file raises no error: only the five values the format sets by default change, here for
// 1999, so the counters aim at 1999 and 2000.
TEST(ImportOldSettingsTest, MissingFileSetsOnlyTheFormatDefaults) {
    TTempDir dir;
    TSettings imported = BeforeImport();
    ImportOldSettings(imported, {1999, 1, 1}, dir.File("tovan.ini"));

    TSettings expected = BeforeImport();
    expected.Counters[1] = {25, 12, 1999, true, "Christmas"};
    expected.Counters[2] = {1, 1, 2000, false, "the year 2000"};
    expected.DatabaseFile = "tovan.tvd";
    expected.Background = ColorBtnFace;
    expected.WindowStyle = 3;
    ExpectSameSettings(imported, expected);
}

// A default-built TSettings, imported and saved, becomes a current-format file that loads back the
// same.
TEST(ImportOldSettingsTest, ImportThenSaveStoresTheCurrentFormat) {
    TTempDir dir;
    TSettings imported;
    ImportOldSettings(imported, kToday, Fixture("settings-old-full.ini"));
    SaveSettings(imported, dir.File("tovan.ini"));
    EXPECT_EQ(SettingsFileVersion(dir.File("tovan.ini")), 3);

    TSettings loaded;
    LoadSettings(loaded, kToday, dir.File("tovan.ini"));
    ExpectSameSettings(loaded, imported);
    // Language stays empty: the import does not set it, and the settings it started from held
    // none.
    EXPECT_EQ(loaded.Language, "");
    EXPECT_EQ(loaded.Counters[1].Title, "Christmas");
}

} // namespace
