// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// The integer rule shared by every file format of the program: optional leading blanks, an
// optional "+" or "-", then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X", and nothing else, within the signed 32-bit range.
struct TIntParse {
    bool Ok = false;        // the whole text is a number
    std::int32_t Value = 0; // the number, or the value of the digits read before the fault
};

TIntParse ParseInteger(std::string_view text);

// True when `text` is a number by the rule above.
inline bool IsInteger(std::string_view text) {
    return ParseInteger(text).Ok;
}
