// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "base/Date.h"

class TTeksten;

// The moon phase line, in eight steps, short or long.
class TMaan {
public:
    bool Short = false;
    int Tag = 0;
    std::string Text;

    void SetShort() { Short = true; }
    void SetLong() { Short = false; }
    // Gregorian day count (Month 1..12); differences are exact numbers of days.
    static int DayNumber(int day, int month, int year);
    // Phase 0..7 of a date; below 0 for dates before 1 May 1916 that fall outside the table.
    static int Phase(const TDate& date);
    // The template of `phase` in the current form; empty for a phase outside 0..7.
    std::string PhaseText(const TTeksten& texts, int phase) const;
    void UpdateText(const TTeksten& texts, const TDate& today);
};
