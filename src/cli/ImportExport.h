// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// tovan --import FILE [--dry-run]: adds the birthdays of a vCard file that the database of the
// data folder does not hold yet, in one atomic save, and prints what it added, skipped and
// refused. Status 1, with nothing written, when the file or the database cannot be read, the
// window is running, or the database would pass its capacity. Without `dryRun` it holds the
// window's single-instance lock for its whole run, so a window started meanwhile is refused.
int ImportVCardFile(const std::string& fileName, bool dryRun);

// tovan --export-ics FILE: writes the database of the data folder as an iCalendar file, in one
// atomic replace; "-" writes it to standard output. Writes nothing else.
int ExportICalendarFile(const std::string& fileName);
