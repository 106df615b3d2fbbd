// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"

class TTeksten;
class TTovanDatabase;

// One birthday line around today.
class TTovanLijst {
public:
    std::string Name;
    int Day = 0;
    int Month = 0; // 0 = January
    int Year = 0;  // the year the age counts from; not above 0 = unknown
    int When = 0;  // -1 past, 0 today, +1 future
    int NameWidth = 0;
    int MonthWidth = 0;
    int MaxDay = 0;
    bool ShowAge = false;
    int Tag = 0; // the entry's index in the database
    std::string Text;

    void SetBirthday(const std::string& name, int day, int month, int year);
    void SetWhen(int when) { When = when; }
    int GetWhen() const { return When; }
    void SetNameWidth(int width) { NameWidth = width; }
    void SetMonthWidth(int width) { MonthWidth = width; }
    void SetMaxDay(int maxDay) { MaxDay = maxDay; }
    void SetShowAge(bool showAge) { ShowAge = showAge; }
    // Builds the text; `currentYear` is the year of today's date.
    void UpdateText(const TTeksten& texts, int currentYear);
    // The age the line counts when the year is known, whether or not it shows it.
    std::optional<std::int64_t> Age(int currentYear) const;
};

// One birthday chosen for the window around today.
struct TSelectedBirthday {
    int Index = 0;    // in the database
    int Distance = 0; // k - T in fixed day numbers; negative in the past
    int When = 0;     // -1, 0, +1
    int Year = 0;     // the entry's year shifted by the offset of its calendar year
    int Offset = 0;   // the calendar year it falls in: -1 last year, 0 this year, +1 next year
};

// The birthdays from `back` day numbers before today to `forward` after it, in date order and,
// on one day, in database order. Linear in the database's size and the window's length.
// In a calendar year without 29 February, `leapDay` puts the birthdays of that day on the day
// number of 28 February or 1 March, among that day's birthdays in database order.
std::vector<TSelectedBirthday> SelectBirthdays(const TTovanDatabase& database, const TDate& today,
                                               int back, int forward, TLeapDay leapDay);
// The same with the 29 February birthdays kept on their own day number, which needs no year.
std::vector<TSelectedBirthday> SelectBirthdays(const TTovanDatabase& database, int todayDay,
                                               int todayMonth, int back, int forward);

// The day on which a birthday of `day` and `month` (0 = January) falls in `year`: in a year
// without 29 February such a birthday moves as `leapDay` says, or keeps its day, which is then
// no valid date (as is the day of an entry with a nonsense day).
TDate BirthdayDate(int day, int month, int year, TLeapDay leapDay);

// The month name of a zero-based month, or empty outside 0..11.
std::string MonthName(const TTeksten& texts, int month);
