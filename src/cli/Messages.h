// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string_view>

// Writes one line of a message and its line end. Every message of tovan goes out here: the
// names, reasons and file names in it may come from files, so its control characters are shown
// as U+FFFD (ControlCharactersVisible) and no file can retitle, clear or recolour the terminal.
void PrintMessage(std::FILE* stream, std::string_view line);

// "tovan: <message>" on standard error, through PrintMessage.
void PrintError(std::string_view message);

// Writes to standard output as it is (a calendar, the printed lines); a failure is kept for
// FinishOutput.
void WriteOutput(std::string_view text);

// Opens /dev/null in place of a standard stream that the caller closed, so that no file the
// program opens takes its number and receives its text. Output to a closed standard output
// still fails at FinishOutput. Call it first thing.
void KeepStandardStreamsOpen();

// Flushes standard output. When anything written there was lost (a full disk, a closed stream)
// says so with the system's reason and returns 1; otherwise `status`.
int FinishOutput(int status);
