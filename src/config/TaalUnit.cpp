// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/TaalUnit.h"

#include <algorithm>
#include <langinfo.h>

#include "base/TextFile.h"
#include "config/IniFile.h"

namespace {

// The section a new texts file starts with, and the language every load falls back to when the
// wanted one is not among the file's sections.
constexpr const char* kDefaultLanguage = "english";

// Keys of the weekday names, in the order of DayNames and of DAY_1..DAY_7, so index 0 is Sunday in
// all three.
constexpr std::array<const char*, 7> kDayKeys = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
// Keys of the month names, in the order of MonthNames and of MON_1..MON_12, so index 0 is January
// in all three.
constexpr std::array<const char*, 12> kMonthKeys = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// One output template: its key inside a language section and its two fallback texts.
struct TTemplate {
    const char* Key;
    const char* Default;        // what a new texts file holds
    const char* MissingDefault; // what a section without the key gives
};

// A template whose new-file text and missing-key text are the same.
constexpr TTemplate SameDefault(const char* key, const char* def) {
    return {key, def, def};
}

// The order is the numbering of TTextNumber less one. GetText(23) returns FTexts[22], which
// LoadFrom fills from kTemplates[22], "countdown future". Inserting or moving an entry shifts
// every later number. "countdown future" is the one entry whose two texts differ: a new file gets
// "%days% days before %event%", a section lacking the key gives "%days% before %event%".
constexpr std::array<TTemplate, 29> kTemplates = {{
    SameDefault("date long", "Today is %weekday%, %monthname% %daynumber%, %fullyear%"),
    SameDefault("date short", "Today is %monthnumber%-%daynumber%-%shortyear%"),
    SameDefault("moon1 short", "new moon"),
    SameDefault("moon2 short", "waxing-crescent moon"),
    SameDefault("moon3 short", "first-quarter moon"),
    SameDefault("moon4 short", "waxing-gibbous moon"),
    SameDefault("moon5 short", "full moon"),
    SameDefault("moon6 short", "waning-gibbous moon"),
    SameDefault("moon7 short", "last-quarter moon"),
    SameDefault("moon8 short", "waning-crescent moon"),
    SameDefault("moon1 long", "The moon is about invisible"),
    SameDefault("moon2 long", "The moon is a little visible again"),
    SameDefault("moon3 long", "The moon is already half full"),
    SameDefault("moon4 long", "The moon is almost full"),
    SameDefault("moon5 long", "The moon is about full ..."),
    SameDefault("moon6 long", "The moon is not full anymore"),
    SameDefault("moon7 long", "The moon is half gone already"),
    SameDefault("moon8 long", "The moon is nearly gone"),
    SameDefault("countdown past", "%days% days ago it was %event%"),
    SameDefault("countdown yesterday", "yesterday it was %event%"),
    SameDefault("countdown today", "today it is %event%"),
    SameDefault("countdown tomorrow", "tomorrow it is %event%"),
    {"countdown future", "%days% days before %event%", "%days% before %event%"},
    SameDefault("birthday past with age", "%day% %month% %name% %age% years"),
    SameDefault("birthday today with age", "%day% %month% %name% %age% years"),
    SameDefault("birthday future with age", "%day% %month% %name% %age% years"),
    SameDefault("birthday past without age", "%day% %month% %name%"),
    SameDefault("birthday today without age", "%day% %month% %name%"),
    SameDefault("birthday future without age", "%day% %month% %name%"),
}};

// Section names as the language list shows them: lines that begin with "[" and end with "]",
// untrimmed, sorted without regard to case, duplicates kept.
std::vector<std::string> LanguagesOf(std::string_view text) {
    std::vector<std::string> languages;
    for (const std::string_view line : SplitLines(text))
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            languages.emplace_back(line.substr(1, line.size() - 2));
    // A stable sort, so sections that differ only in case keep the order in which the file holds
    // them.
    std::stable_sort(
        languages.begin(), languages.end(),
        [](const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); });
    return languages;
}

} // namespace

bool TextsFileExists(const std::string& fileName) {
    return FileExists(fileName);
}

// DAY_1 + i walks the seven weekday items. The locale's bytes go through DecodeText, so a locale
// that does not use UTF-8 still gives UTF-8 names.
std::array<std::string, 7> LocaleDayNames() {
    std::array<std::string, 7> names;
    for (int i = 0; i < 7; ++i)
        names[i] = DecodeText(::nl_langinfo(static_cast<nl_item>(DAY_1 + i)));
    return names;
}

std::array<std::string, 12> LocaleMonthNames() {
    std::array<std::string, 12> names;
    for (int i = 0; i < 12; ++i)
        names[i] = DecodeText(::nl_langinfo(static_cast<nl_item>(MON_1 + i)));
    return names;
}

// The locale names are only starting values: LoadFrom keeps them for any weekday or month key that
// the loaded section lacks.
TTeksten::TTeksten(std::string fileName)
    : DayNames(LocaleDayNames()), MonthNames(LocaleMonthNames()), FFileName(std::move(fileName)) {}

// Fills the default section from the current name tables and the new-file templates. It also
// resets Language to the default, since that is then the only section there is.
void TTeksten::WriteDefaultSection(TIniFile& ini) {
    Language = kDefaultLanguage;
    for (std::size_t i = 0; i < kDayKeys.size(); ++i)
        ini.WriteString(kDefaultLanguage, kDayKeys[i], DayNames[i]);
    for (std::size_t i = 0; i < kMonthKeys.size(); ++i)
        ini.WriteString(kDefaultLanguage, kMonthKeys[i], MonthNames[i]);
    for (const TTemplate& t : kTemplates)
        ini.WriteString(kDefaultLanguage, t.Key, t.Default);
}

void TTeksten::WriteDefaultTexts() {
    // Nothing reaches the disk before UpdateFile; a write failure there throws TFileError out of
    // this method.
    TIniFile ini(FFileName);
    WriteDefaultSection(ini);
    ini.UpdateFile();
}

void TTeksten::LoadLanguage(const std::string& language, bool createFile) {
    Language = language;
    // Both branches for a missing file go through WriteDefaultSection, which sets Language to the
    // default. The language asked for is therefore dropped, and the default section is loaded.
    if (!TextsFileExists(FFileName)) {
        if (createFile) {
            WriteDefaultTexts();
        } else {
            // Read-only callers see what a new file would hold, without creating it.
            TIniFile ini = TIniFile::FromText({}, FFileName);
            WriteDefaultSection(ini);
            // The language list comes from the text that this section would be written as, so
            // LoadFrom sees exactly the default section.
            const std::string text = ini.Text();
            LoadFrom(ini, LanguagesOf(text));
            return;
        }
    }
    // An existing file is read once; the same text feeds both the INI parse and the language list.
    const std::string text = ReadTextFile(FFileName);
    LoadFrom(TIniFile::FromText(text, FFileName), LanguagesOf(text));
}

void TTeksten::LoadFrom(const TIniFile& ini, const std::vector<std::string>& languages) {
    // The match ignores case, so "English" finds the section "[english]". Language keeps the
    // spelling that was passed in, and that spelling is what ReadString is given.
    const std::string wanted = AsciiLower(Language);
    const bool known = std::any_of(languages.begin(), languages.end(),
                                   [&](const std::string& l) { return AsciiLower(l) == wanted; });
    if (!known)
        Language = kDefaultLanguage;

    // Each name falls back to its current value. A section lacking "May" therefore keeps the May
    // of the locale, or of the previous load.
    for (std::size_t i = 0; i < kDayKeys.size(); ++i)
        DayNames[i] = ini.ReadString(Language, kDayKeys[i], DayNames[i]);
    for (std::size_t i = 0; i < kMonthKeys.size(); ++i)
        MonthNames[i] = ini.ReadString(Language, kMonthKeys[i], MonthNames[i]);
    // Templates fall back to their missing-key text and never to the previous load, so every load
    // replaces all 29.
    for (std::size_t i = 0; i < kTemplates.size(); ++i)
        FTexts[i] = ini.ReadString(Language, kTemplates[i].Key, kTemplates[i].MissingDefault);
}

// A number outside 1..29 (0, a negative one, 30) returns a static empty string. A valid number
// returns a reference into FTexts, whose contents the next load overwrites.
const std::string& TTeksten::GetText(int number) const {
    static const std::string empty;
    if (number < 1 || number > static_cast<int>(FTexts.size()))
        return empty;
    return FTexts[static_cast<std::size_t>(number - 1)];
}

// Unlike LoadLanguage, this never creates the file: a missing file gives an empty list.
std::vector<std::string> TTeksten::GetLanguages() const {
    if (!TextsFileExists(FFileName))
        return {};
    return LanguagesOf(ReadTextFile(FFileName));
}
