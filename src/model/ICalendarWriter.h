// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "model/DatabaseClass.h"

// A birthday that has no place in a calendar: a day or month that is not a date.
struct TICalendarSkip {
    TTovane Entry;
    std::string Reason;
};

struct TICalendar {
    std::string Text; // the whole .ics file, CR LF line ends
    int Events = 0;
    std::vector<TICalendarSkip> Skipped;
};

// Start year of the series of a birthday whose year is unknown: a leap year, so that 29 February
// starts on its own day, and far enough back that every calendar shows it in every year it opens.
constexpr int kYearlessStartYear = 2000;

// The birthdays as an iCalendar file (RFC 5545): one all-day event per person, every year, named
// "Anna's birthday", with the year of birth in the description when it is known. The UID comes
// from the name and date, so that exporting again updates a subscribed calendar instead of
// doubling it; identical entries give one event. In common years 29 February falls on 1 March
// when `leapDay` says so, otherwise on 28 February (a calendar has no "nowhere"). `stamp` is the
// creation time in UTC, "YYYYMMDDTHHMMSSZ"; `version` goes into PRODID.
TICalendar BirthdaysToICalendar(const TTovanDatabase& database, const std::string& stamp,
                                const std::string& version, TLeapDay leapDay = TLeapDay::Keep);

// The value of an iCalendar TEXT property: "\", ";" and "," escaped, line breaks as "\n".
std::string EscapeICalendarText(std::string_view text);

// A content line folded into lines of at most 75 octets without splitting a UTF-8 character,
// each ended by CR LF; the continuation lines begin with a blank.
std::string FoldICalendarLine(std::string_view line);
