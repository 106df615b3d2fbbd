// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

struct TDisplay;
struct TFontSettings;
struct TSettings;

// How `tovan --print` writes the window's lines.
enum class TColorChoice { Auto, Always, Never };
enum class TPrintFormat { Text, Json };

struct TPrintOptions {
    TColorChoice Color = TColorChoice::Auto;
    TPrintFormat Format = TPrintFormat::Text;
};

enum class TOptionResult { NotMine, Taken, Invalid };

// Reads "--color WHEN", "--color=WHEN", "--format FORMAT" or "--format=FORMAT" at argv[i],
// moving i past a separate value. Invalid sets `error` to a one-line message that quotes the
// value as given (PrintError shows it safely).
TOptionResult TakePrintOption(int argc, char** argv, int& i, TPrintOptions& options,
                              std::string& error);

// Whether the text gets colours. Auto colours a terminal unless NO_COLOR is set and not empty
// (the no-color.org convention) or TERM is "dumb"; `noColor` and `term` may be null.
bool ColorWanted(TColorChoice choice, bool toTerminal, const char* noColor, const char* term);

// The same for standard output and this process's environment.
bool ColorWantedOnStdout(TColorChoice choice);

// The parameters of the escape sequence that gives a line its font's colour and style, or
// empty when the terminal's own look stands for it.
std::string SgrParameters(const TFontSettings& font);

// The lines as the window shows them, one per output line, control characters shown as
// U+FFFD. In colour each line that has an escape ends with a reset.
std::string TextLines(const TDisplay& display, const TSettings& settings, bool color);

// One JSON object per line (JSON Lines): kind and text, the countdown's number, a birthday's
// name, date, month, day, age and distance in days. A birthday whose month is not 1..12 or whose
// day is not 1..31 has a null date, month and day.
std::string JsonLines(const TDisplay& display);

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped, each invalid
// byte sequence replaced by U+FFFD, so that the output is valid UTF-8 and plain ASCII escapes.
std::string JsonString(std::string_view text);
