// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Date.h"

inline constexpr const char* kSettingsFileName = "tovan.ini";

// Colours are 0x00BBGGRR, 0x80000000 + n for system colour n, or ColorNone.
using TColor = std::int32_t;
inline constexpr TColor ColorNone = 0x1FFFFFFF;
inline constexpr TColor ColorBtnFace = static_cast<TColor>(0x8000000F);

// A font as the settings hold it; the window turns it into a toolkit font.
struct TFontSettings {
    std::string Name = "Courier New";
    int Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    TColor Color = 0;

    // Pixel height of the point size at `dpi` dots per inch, rounded; a negative size counts
    // as its magnitude. Any size is allowed, so the result is at most INT_MAX.
    int PixelHeight(int dpi = 96) const;
};

// Longest countdown title, in characters, that the date chooser lets the user type (and says
// so beside the field): room for the longest name with "`s birthday", which its birthday
// button makes. A longer title from the file is kept, and shown cut in the window.
inline constexpr std::size_t kMaxTitleLength = 120;

struct TCounterSettings {
    int Day = 0;
    int Month = 0; // 1..12
    int Year = 0;
    bool Turn = false;
    // Never holds a control character: loading and saving turn each into a blank, and a dialog
    // that takes a title refuses one (HasControlCharacter in config/TextFile.h).
    std::string Title;
};

// Every user preference; the fields mirror the keys of tovan.ini.
struct TSettings {
    std::uint8_t WindowStyle = 0;
    int Left = 0;
    int Top = 0;
    int LookForward = 0;
    int LookBack = 0;
    int FlagDays = 0;
    int TraySeconds = 0;
    bool ShowMenu = false;
    bool ShowMoon = false;
    bool ShowDate = false;
    bool HideBirthdays = false;
    bool ShowBirthdays = false;
    bool ShowAge = false;
    bool MoonShort = false;
    bool DateShort = false;
    bool SystemTray = false;
    bool SoundEnabled = false;
    std::array<bool, 3> ShowCounter{}; // countdowns 1..3 at [0..2]
    bool TurnFlagOnBirthday = false;
    std::string SoundFile;
    bool CloseIfNoBirthdays = false;
    std::array<TCounterSettings, 3> Counters{};
    TFontSettings DateFont, MoonFont, CountFont, WasFont, IsFont, WillFont;
    TColor Background = 0;
    TColor CustomColor = 0;
    std::string DatabaseFile;
    std::string Language;
    // Later additions; the file holds them only when they differ from these defaults, which
    // an object made for the older format's import keeps as well.
    TLeapDay LeapDay = TLeapDay::Keep;
    bool Notify = true; // desktop notifications of today's and coming birthdays
};

// 0: no settings file; 1: the older format ("!inifile version 2.1"); 3: the current format.
// Throws TFileError when the file exists but cannot be read.
int SettingsFileVersion(const std::string& fileName = kSettingsFileName);

// Fills every field from the file, with the defaults for what is missing; `today` gives the
// countdowns' default years. With `writeBack` the value of "close if no birthdays" is written
// back at once (creating the file); without it nothing is written.
// Throws TFileError when the file cannot be read or written.
void LoadSettings(TSettings& settings, const TDate& today,
                  const std::string& fileName = kSettingsFileName, bool writeBack = true);

// The left edge of a window that starts hidden, off the screen; never stored.
inline constexpr int kOffScreenLeft = -5000;

// Writes every field in one atomic replace; Left = kOffScreenLeft becomes 400 first.
// Throws TFileError("Unable to write to <file>") and leaves the old file whole.
void SaveSettings(TSettings& settings, const std::string& fileName = kSettingsFileName);

// Fills the fields from a settings file in the older format. Throws TFileError when it cannot
// be read, and std::runtime_error when a number field holds no number; the fields read so far
// keep their values.
void ImportOldSettings(TSettings& settings, const TDate& today,
                       const std::string& fileName = kSettingsFileName);
