// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SettingsUnit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "base/NumberRule.h"
#include "base/TextFile.h"
#include "config/IniFile.h"

namespace {

// The field a key fills, reached through a plain function so that nested fields (a countdown's
// day, a font's size) sit in the same table as the top-level ones. The alternative held also
// tells how the key is read and written.
using TTextField = std::string& (*)(TSettings&);
using TNumberField = int& (*)(TSettings&);
using TByteField = std::uint8_t& (*)(TSettings&);
using TBoolField = bool& (*)(TSettings&);
using TLeapDayField = TLeapDay& (*)(TSettings&);
// A text shown in a line of the window: read and written without control characters.
struct TTitleField {
    TTextField Text;
};
using TField =
    std::variant<TTextField, TTitleField, TNumberField, TByteField, TBoolField, TLeapDayField>;

constexpr TTitleField AsTitle(TTextField field) {
    return {field};
}

// A number that names no choice keeps the birthdays where they are.
TLeapDay LeapDayFromNumber(int number) {
    switch (number) {
    case static_cast<int>(TLeapDay::February28):
        return TLeapDay::February28;
    case static_cast<int>(TLeapDay::March1):
        return TLeapDay::March1;
    default:
        return TLeapDay::Keep;
    }
}

#define FIELD(member) +[](TSettings& s) -> decltype(auto) { return (s.member); }

// A key's default. When FromYear is set it depends on the year Y of loading: a number is
// Y + Number, a text is Text followed by Y + Number.
struct TDefault {
    int Number = 0;
    const char* Text = "";
    bool FromYear = false;
};

constexpr TDefault Value(int number) {
    return {number, "", false};
}
constexpr TDefault Value(const char* text) {
    return {0, text, false};
}
constexpr TDefault YearPlus(int offset, const char* prefix = "") {
    return {offset, prefix, true};
}

struct TKey {
    const char* Section;
    const char* Name;
    TDefault Default;
    TField Field;
    bool WriteBackOnLoad = false; // written back to the file as soon as it is read
    // Written only when not at its default, so that a file saved with the defaults stays as
    // the program wrote it before the key existed.
    bool OmitDefault = false;
};

constexpr bool kWriteBack = true;
constexpr bool kOmitDefault = true;

// Every setting, in the order in which the file is read and written. Countdown 3 starts hidden
// when the file does not say otherwise.
constexpr TKey kKeys[] = {
    {"general", "database bestand", Value("tovan.tvd"), FIELD(DatabaseFile)},
    {"general", "language", Value("English"), FIELD(Language)},
    {"general", "close if no birthdays", Value(0), FIELD(CloseIfNoBirthdays), kWriteBack},
    {"general", "notifications", Value(1), FIELD(Notify), !kWriteBack, kOmitDefault},

    {"window position", "left", Value(100), FIELD(Left)},
    {"window position", "top", Value(100), FIELD(Top)},
    {"window position", "style", Value(3), FIELD(WindowStyle)},

    {"visible", "menu", Value(1), FIELD(ShowMenu)},
    {"visible", "counter1", Value(1), FIELD(ShowCounter[0])},
    {"visible", "counter2", Value(1), FIELD(ShowCounter[1])},
    {"visible", "counter3", Value(0), FIELD(ShowCounter[2])},
    {"visible", "date", Value(1), FIELD(ShowDate)},
    {"visible", "date short", Value(0), FIELD(DateShort)},
    {"visible", "moon", Value(1), FIELD(ShowMoon)},
    {"visible", "moon short", Value(0), FIELD(MoonShort)},
    {"visible", "birthdays", Value(1), FIELD(ShowBirthdays)},
    {"visible", "age", Value(1), FIELD(ShowAge)},

    {"counter 1 settings", "dag", Value(1), FIELD(Counters[0].Day)},
    {"counter 1 settings", "maand", Value(1), FIELD(Counters[0].Month)},
    {"counter 1 settings", "jaar", YearPlus(1), FIELD(Counters[0].Year)},
    {"counter 1 settings", "turn", Value(1), FIELD(Counters[0].Turn)},
    {"counter 1 settings", "title", YearPlus(1, "the year "), AsTitle(FIELD(Counters[0].Title))},

    {"counter 2 settings", "dag", Value(25), FIELD(Counters[1].Day)},
    {"counter 2 settings", "maand", Value(12), FIELD(Counters[1].Month)},
    {"counter 2 settings", "jaar", YearPlus(0), FIELD(Counters[1].Year)},
    {"counter 2 settings", "turn", Value(1), FIELD(Counters[1].Turn)},
    {"counter 2 settings", "title", Value("Christmas"), AsTitle(FIELD(Counters[1].Title))},

    {"counter 3 settings", "dag", Value(1), FIELD(Counters[2].Day)},
    {"counter 3 settings", "maand", Value(1), FIELD(Counters[2].Month)},
    {"counter 3 settings", "jaar", YearPlus(1), FIELD(Counters[2].Year)},
    {"counter 3 settings", "turn", Value(0), FIELD(Counters[2].Turn)},
    {"counter 3 settings", "title", YearPlus(1, "the year "), AsTitle(FIELD(Counters[2].Title))},

    {"traybar settings", "systemtray", Value(1), FIELD(SystemTray)},
    {"traybar settings", "hide birthdays", Value(0), FIELD(HideBirthdays)},
    {"traybar settings", "seconds", Value(0), FIELD(TraySeconds)},
    {"traybar settings", "days", Value(0), FIELD(FlagDays)},
    {"traybar settings", "turn flag on birthday", Value(1), FIELD(TurnFlagOnBirthday)},

    {"styles", "date bold", Value(0), FIELD(DateFont.Bold)},
    {"styles", "date italic", Value(0), FIELD(DateFont.Italic)},
    {"styles", "moon bold", Value(0), FIELD(MoonFont.Bold)},
    {"styles", "moon italic", Value(0), FIELD(MoonFont.Italic)},
    {"styles", "count bold", Value(0), FIELD(CountFont.Bold)},
    {"styles", "count italic", Value(0), FIELD(CountFont.Italic)},
    {"styles", "was bold", Value(0), FIELD(WasFont.Bold)},
    {"styles", "was italic", Value(0), FIELD(WasFont.Italic)},
    {"styles", "is bold", Value(0), FIELD(IsFont.Bold)},
    {"styles", "is italic", Value(0), FIELD(IsFont.Italic)},
    {"styles", "will bold", Value(0), FIELD(WillFont.Bold)},
    {"styles", "will italic", Value(0), FIELD(WillFont.Italic)},

    {"sizes", "date size", Value(10), FIELD(DateFont.Size)},
    {"sizes", "moon size", Value(10), FIELD(MoonFont.Size)},
    {"sizes", "count size", Value(10), FIELD(CountFont.Size)},
    {"sizes", "was size", Value(10), FIELD(WasFont.Size)},
    {"sizes", "is size", Value(10), FIELD(IsFont.Size)},
    {"sizes", "will size", Value(10), FIELD(WillFont.Size)},

    {"colors", "date color", Value(0x800000), FIELD(DateFont.Color)},
    {"colors", "moon color", Value(0x800000), FIELD(MoonFont.Color)},
    {"colors", "count color", Value(0x808000), FIELD(CountFont.Color)},
    {"colors", "was color", Value(0x808080), FIELD(WasFont.Color)},
    {"colors", "is color", Value(0x0000FF), FIELD(IsFont.Color)},
    {"colors", "will color", Value(0x800080), FIELD(WillFont.Color)},
    {"colors", "background", Value(ColorBtnFace), FIELD(Background)},
    {"colors", "custom color", Value(ColorNone), FIELD(CustomColor)},

    {"look", "forward", Value(7), FIELD(LookForward)},
    {"look", "back", Value(1), FIELD(LookBack)},
    {"look", "leap day", Value(0), FIELD(LeapDay), !kWriteBack, kOmitDefault},

    {"sound", "enabled", Value(0), FIELD(SoundEnabled)},
    {"sound", "file", Value(""), FIELD(SoundFile)},
};

#undef FIELD

// Sections of earlier versions that a save removes without writing them again.
constexpr const char* kRetiredSections[] = {"counter settings"};

constexpr int kSavedLeftForOffScreen = 400;

int DefaultNumber(const TDefault& def, int year) {
    return def.FromYear ? year + def.Number : def.Number;
}

std::string DefaultText(const TDefault& def, int year) {
    std::string text = def.Text;
    if (def.FromYear)
        text += std::to_string(year + def.Number);
    return text;
}

void LoadKey(const TIniFile& ini, const TKey& key, int year, TSettings& settings) {
    const TDefault& def = key.Default;
    if (const auto* text = std::get_if<TTextField>(&key.Field))
        (*text)(settings) = ini.ReadString(key.Section, key.Name, DefaultText(def, year));
    else if (const auto* title = std::get_if<TTitleField>(&key.Field))
        title->Text(settings) = ControlCharactersToBlanks(
            ini.ReadString(key.Section, key.Name, DefaultText(def, year)));
    else if (const auto* number = std::get_if<TNumberField>(&key.Field))
        (*number)(settings) = ini.ReadInteger(key.Section, key.Name, DefaultNumber(def, year));
    else if (const auto* byte = std::get_if<TByteField>(&key.Field))
        // Held in 8 bits: whatever was read is kept modulo 256.
        (*byte)(settings) = static_cast<std::uint8_t>(
            ini.ReadInteger(key.Section, key.Name, DefaultNumber(def, year)));
    else if (const auto* flag = std::get_if<TBoolField>(&key.Field))
        (*flag)(settings) = ini.ReadBool(key.Section, key.Name, DefaultNumber(def, year) != 0);
    else if (const auto* leap = std::get_if<TLeapDayField>(&key.Field))
        (*leap)(settings) =
            LeapDayFromNumber(ini.ReadInteger(key.Section, key.Name, DefaultNumber(def, year)));
}

// The value of a number or Boolean key as it is written; nullopt for a text.
std::optional<int> WrittenNumber(const TKey& key, TSettings& settings) {
    if (const auto* number = std::get_if<TNumberField>(&key.Field))
        return (*number)(settings);
    if (const auto* byte = std::get_if<TByteField>(&key.Field))
        return (*byte)(settings);
    if (const auto* flag = std::get_if<TBoolField>(&key.Field))
        return (*flag)(settings) ? 1 : 0;
    if (const auto* leap = std::get_if<TLeapDayField>(&key.Field))
        return static_cast<int>((*leap)(settings));
    return std::nullopt;
}

// The reader drops the blanks around a value and one pair of enclosing quotes; a text that
// would lose either is written inside quotes so that it reads back as it was.
std::string QuotedIfNeeded(const std::string& text) {
    if (text.empty())
        return text;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto quote = [](char c) { return c == '"' || c == '\''; };
    const bool enclosed = text.size() >= 2 && quote(text.front()) && text.back() == text.front();
    if (blank(text.front()) || blank(text.back()) || enclosed)
        return '"' + text + '"';
    return text;
}

void SaveKey(TIniFile& ini, const TKey& key, TSettings& settings) {
    if (key.OmitDefault && WrittenNumber(key, settings) == key.Default.Number)
        return;
    if (const auto* text = std::get_if<TTextField>(&key.Field))
        ini.WriteString(key.Section, key.Name, QuotedIfNeeded((*text)(settings)));
    else if (const auto* title = std::get_if<TTitleField>(&key.Field))
        ini.WriteString(key.Section, key.Name,
                        QuotedIfNeeded(ControlCharactersToBlanks(title->Text(settings))));
    else if (const auto* number = std::get_if<TNumberField>(&key.Field))
        ini.WriteInteger(key.Section, key.Name, (*number)(settings));
    else if (const auto* byte = std::get_if<TByteField>(&key.Field))
        ini.WriteInteger(key.Section, key.Name, (*byte)(settings));
    else if (const auto* flag = std::get_if<TBoolField>(&key.Field))
        ini.WriteBool(key.Section, key.Name, (*flag)(settings));
    else if (const auto* leap = std::get_if<TLeapDayField>(&key.Field))
        ini.WriteInteger(key.Section, key.Name, static_cast<int>((*leap)(settings)));
}

// Reads the older settings file the way it was written: marker lines introduce groups, a
// number is the first word after the position (blank lines skipped) and ends its line, a text
// is one whole line. Past the end of the file numbers read as 0 and texts as empty.
class TOldSettingsReader {
public:
    explicit TOldSettingsReader(const std::string& fileName)
        : FFileName(fileName), FText(ReadTextFile(fileName)), FLines(SplitLines(FText)) {}
    // The lines point into FText.
    TOldSettingsReader(const TOldSettingsReader&) = delete;
    TOldSettingsReader& operator=(const TOldSettingsReader&) = delete;

    bool AtEnd() const { return FNext >= FLines.size(); }

    void SkipLine() {
        if (!AtEnd())
            ++FNext;
    }

    // Moves past the next line that equals `marker`, or to the end of the file.
    void FindMarker(std::string_view marker) {
        while (!AtEnd())
            if (FLines[FNext++] == marker)
                return;
    }

    std::string Line() { return AtEnd() ? std::string() : std::string(FLines[FNext++]); }

    int Number() {
        const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
        while (!AtEnd() && FLines[FNext].find_first_not_of(" \t") == std::string_view::npos)
            ++FNext;
        if (AtEnd())
            return 0;
        std::string_view line = FLines[FNext];
        line.remove_prefix(line.find_first_not_of(" \t"));
        std::size_t end = 0;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        const int value = Parse(line.substr(0, end), "number");
        ++FNext;
        return value;
    }

    // A date line "dd.mm.yyyy": day from characters 1-2, month from 4-5, year from 7-10.
    void Date(TCounterSettings& counter) {
        if (AtEnd()) {
            counter.Day = counter.Month = counter.Year = 0;
            return;
        }
        const std::string_view line = FLines[FNext];
        const auto part = [&](std::size_t at, std::size_t count) {
            return at < line.size() ? line.substr(at, count) : std::string_view();
        };
        counter.Day = Parse(part(0, 2), "date");
        counter.Month = Parse(part(3, 2), "date");
        counter.Year = Parse(part(6, 4), "date");
        ++FNext;
    }

private:
    // The number in `text`, a part of the current line; throws, quoting the line, when it
    // holds none.
    int Parse(std::string_view text, const char* what) const {
        const TIntParse parsed = ParseInteger(text);
        if (!parsed.Ok)
            throw std::runtime_error("Invalid " + std::string(what) + " \"" +
                                     std::string(FLines[FNext]) + "\" on line " +
                                     std::to_string(FNext + 1) + " of " + FFileName);
        return parsed.Value;
    }

    std::string FFileName;
    std::string FText;
    std::vector<std::string_view> FLines;
    std::size_t FNext = 0;
};

// The older file names a font's style in words; other words leave the style as it is.
void SetStyle(TFontSettings& font, const std::string& style) {
    struct TStyleName {
        const char* Name;
        bool Bold;
        bool Italic;
    };
    static constexpr TStyleName kStyles[] = {
        {"Regular", false, false},
        {"Bold", true, false},
        {"Italic", false, true},
        {"Italic and Bold", true, true},
    };
    for (const TStyleName& s : kStyles)
        if (style == s.Name) {
            font.Bold = s.Bold;
            font.Italic = s.Italic;
        }
}

} // namespace

int TFontSettings::PixelHeight(int dpi) const {
    // In whole numbers, halves away from zero: no floating point, so `tovan` needs no libm. A
    // negative size counts as its magnitude, and any size gives a height an int holds
    // (1610612736 points at 96 dpi are 2^31 pixels).
    const long long dots = std::llabs(static_cast<long long>(Size) * dpi);
    return static_cast<int>(std::min<long long>((dots + 36) / 72, INT_MAX));
}

int SettingsFileVersion(const std::string& fileName) {
    if (!FileExists(fileName))
        return 0;
    const std::string text = ReadTextFile(fileName);
    const auto lines = SplitLines(text);
    return !lines.empty() && lines.front() == "!inifile version 2.1" ? 1 : 3;
}

void LoadSettings(TSettings& settings, const TDate& today, const std::string& fileName,
                  bool writeBack) {
    TIniFile ini(fileName);
    for (const TKey& key : kKeys) {
        LoadKey(ini, key, today.Year, settings);
        if (writeBack && key.WriteBackOnLoad) {
            SaveKey(ini, key, settings);
            ini.UpdateFile();
        }
    }
}

void SaveSettings(TSettings& settings, const std::string& fileName) {
    TIniFile ini = TIniFile::ForRewrite(fileName);

    for (const char* section : kRetiredSections)
        ini.EraseSection(section);
    for (const TKey& key : kKeys)
        ini.EraseSection(key.Section);

    if (settings.Left == kOffScreenLeft)
        settings.Left = kSavedLeftForOffScreen;

    for (const TKey& key : kKeys)
        SaveKey(ini, key, settings);
    ini.UpdateFile();
}

void ImportOldSettings(TSettings& settings, const TDate& today, const std::string& fileName) {
    const int year = today.Year;
    settings.Counters[1] = {25, 12, year, true, "Christmas"};
    settings.Counters[2] = {1, 1, year + 1, false, "the year " + std::to_string(year + 1)};
    settings.DatabaseFile = "tovan.tvd";
    settings.Background = ColorBtnFace;
    settings.WindowStyle = 3;

    if (!FileExists(fileName))
        return;
    TOldSettingsReader in(fileName);
    in.SkipLine();
    const auto flag = [&in] { return in.Number() == 1; };

    in.FindMarker("*window position and size*");
    settings.Left = in.Number();
    settings.Top = in.Number();
    in.Number(); // width
    in.Number(); // height

    in.FindMarker("*menu visible*");
    settings.ShowMenu = flag();

    in.FindMarker("*counter/date/moon/birthdays/age*");
    settings.ShowCounter[0] = flag();
    settings.ShowDate = flag();
    settings.ShowMoon = flag();
    settings.ShowBirthdays = flag();
    settings.ShowAge = flag();

    in.FindMarker("*counter settings*");
    in.Date(settings.Counters[0]);
    settings.Counters[0].Turn = in.Line() == "Turn on counterdate: yes";
    settings.Counters[0].Title = ControlCharactersToBlanks(in.Line());

    in.FindMarker("*traybar/hide birthdays/seconds/days*");
    settings.SystemTray = flag();
    settings.HideBirthdays = flag();
    in.Number(); // seconds
    in.Number(); // days

    in.FindMarker("*date short/moon short*");
    settings.DateShort = flag();
    settings.MoonShort = flag();

    TFontSettings* const fonts[] = {&settings.DateFont, &settings.MoonFont, &settings.CountFont,
                                    &settings.WasFont,  &settings.IsFont,   &settings.WillFont};
    in.FindMarker("*Styles*");
    for (TFontSettings* font : fonts)
        SetStyle(*font, in.Line());
    in.FindMarker("*Sizes*");
    for (TFontSettings* font : fonts)
        font->Size = in.Number();
    in.FindMarker("*Colors*");
    for (TFontSettings* font : fonts)
        font->Color = in.Number();

    in.FindMarker("*Look Forward*");
    settings.LookForward = in.Number();
    in.FindMarker("*Look Back*");
    settings.LookBack = in.Number();

    in.FindMarker("*Sound*");
    settings.SoundEnabled = in.Line() == "yes";
    settings.SoundFile = in.Line();
}
