#pragma once

#include <cstdio>
#include <string_view>

// Writes one line of a message and its line end. Every message of tovan goes out here: the
// names, reasons and file names in it may come from files, so its control characters are shown
// as U+FFFD (ControlCharactersVisible) and no file can retitle, clear or recolour the terminal.
void PrintMessage(std::FILE* stream, std::string_view line);

// "tovan: <message>" on standard error, through PrintMessage.
void PrintError(std::string_view message);
