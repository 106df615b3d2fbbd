// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"

struct TFontSettings;
struct TSettings;
class TTeksten;
class TTovanDatabase;

enum class TLineKind { Date, Moon, Countdown, Birthday };

// What a birthday line stands for, for readers that want more than its text.
struct TBirthdayFacts {
    std::string Name; // as the line shows it: a name too long is cut
    int Day = 0;
    int Month = 0;                   // 0 = January, as in the database
    int Year = 0;                    // the calendar year in which this birthday falls
    std::optional<std::int64_t> Age; // set when the year of birth is known
    int Distance = 0;                // in the window's day numbers; negative in the past
    // The day it falls on in that year, 29 February moved as the settings say; not a valid
    // date when it has none (29 February kept in a common year, a nonsense day).
    TDate Date;
};

// One line of the main window, top to bottom.
struct TDisplayLine {
    TLineKind Kind = TLineKind::Date;
    std::string ComponentName; // "Datum", "Maan", "Aftellen1".., "TovanLijst1"..
    int Tag = 0;               // 1 date, 2 moon, the countdown's number, the entry's index
    int When = 0;              // birthdays: -1 past, 0 today, +1 future
    std::string Text;
    TBirthdayFacts Birthday = {}; // birthday lines only
};

// What a build of the window shows and asks for.
struct TDisplay {
    std::vector<TDisplayLine> Lines;
    bool FlagTurns = false;     // a countdown of today with "turn", or a birthday near enough
    bool BirthdayToday = false; // a birthday of today made the flag turn
    int BirthdayCount = 0;      // birthday lines
    std::optional<std::string> ToolTip; // set when birthday lines are enabled
};

inline constexpr int kMaxBirthdayLines = 50;

// The lines of the main window for `today`: which exist for the settings, their order, tags
// and texts, whether the flag turns, and the tray tool tip. `turningAllowed` is false after
// "Stop turning". The texts must have a language loaded.
TDisplay ComposeDisplay(const TSettings& settings, const TTeksten& texts,
                        const TTovanDatabase& database, const TDate& today, bool turningAllowed);

// The font of a line of this kind; birthdays by `when`: past, today or coming.
const TFontSettings& LineFont(const TSettings& settings, TLineKind kind, int when);
