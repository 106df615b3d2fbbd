// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/NumberRule.h"

namespace {

// v stays -1 for anything that is not a hex digit; under base 10 the letters a..f give 10..15,
// which is not below base, so they are refused as well.
int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

} // namespace

TIntParse ParseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // "0x" needs two characters, so a lone "0" or "0" followed by a digit stays decimal.
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }

    // Hexadecimal may fill all 32 bits ($FFFFFFFF is -1); decimal must stay in range.
    const std::int64_t limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    TIntParse result;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0)
            break;
        const std::int64_t next = magnitude * base + d;
        // Ok stays false and Value keeps the digits before the overflow: "2147483648" returns
        // 214748364.
        if (next > limit)
            return result; // out of range: not a number, value of the digits before
        magnitude = next;
        ++digits;
        const std::int64_t sofar = negative ? -magnitude : magnitude;
        // The cast through uint32 gives hex its two's-complement meaning: "$FFFFFFFF" yields -1
        // and "$80000000" the lowest int32.
        result.Value = static_cast<std::int32_t>(static_cast<std::uint32_t>(sofar));
    }
    // Ok needs at least one digit and nothing after it: " 12" passes, while "12 ", "-" and "$"
    // fail.
    result.Ok = digits > 0 && i == text.size();
    return result;
}
