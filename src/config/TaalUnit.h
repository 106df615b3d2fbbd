// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

class TIniFile;

inline constexpr const char* kTextsFileName = "TovanTexts.tvt";

// Numbers of the 29 templates.
enum TTextNumber {
    txDateLong = 1,
    txDateShort = 2,
    txMoon1Short = 3, // .. txMoon1Short + 7
    txMoon1Long = 11, // .. txMoon1Long + 7
    txCountdownPast = 19,
    txCountdownYesterday = 20,
    txCountdownToday = 21,
    txCountdownTomorrow = 22,
    txCountdownFuture = 23,
    txBirthdayPastWithAge = 24,
    txBirthdayTodayWithAge = 25,
    txBirthdayFutureWithAge = 26,
    txBirthdayPastWithoutAge = 27,
    txBirthdayTodayWithoutAge = 28,
    txBirthdayFutureWithoutAge = 29,
};

// True when the texts file exists.
bool TextsFileExists(const std::string& fileName = kTextsFileName);

// The long weekday (Sunday first) and month names of the user's locale (LC_TIME).
std::array<std::string, 7> LocaleDayNames();
std::array<std::string, 12> LocaleMonthNames();

// The output templates of one language from the texts file, and the weekday and month name
// tables that loading a language overwrites.
class TTeksten {
public:
    explicit TTeksten(std::string fileName = kTextsFileName);

    std::string Language;
    std::array<std::string, 7> DayNames;    // [0] = Sunday
    std::array<std::string, 12> MonthNames; // [0] = January

    const std::string& FileName() const { return FFileName; }

    // Language = "english"; writes the built-in section into the texts file.
    // Throws TFileError("Unable to write to <file>") when it cannot.
    void WriteDefaultTexts();
    // Makes `language` current (or "english" when the file lacks it) and loads its names and
    // templates. A missing file is created first when `createFile`; otherwise the texts that
    // a new file would hold are used and nothing is written.
    void LoadLanguage(const std::string& language, bool createFile = true);
    // Template 1..29 of the last load; empty for any other number.
    const std::string& GetText(int number) const;
    // The section names of the texts file, sorted without regard to case.
    std::vector<std::string> GetLanguages() const;

private:
    void WriteDefaultSection(TIniFile& ini);
    void LoadFrom(const TIniFile& ini, const std::vector<std::string>& languages);

    std::string FFileName;
    std::array<std::string, 29> FTexts;
};
