// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/NumberRule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

// One row of the table: the text given to ParseInteger, whether it must be accepted, and the Value
// expected either way. Value is compared on every row, so a rejected row also fixes how far
// reading got. Hex text fills all 32 bits and wraps: "$FFFFFFFF" must give -1. Decimal text has no
// such wrap, so "2147483648" is rejected.
struct TIntCase {
    const char* Label;
    std::string_view Text;
    bool Ok;
    std::int32_t Value; // the number, or the value of the digits read so far
};

// Accepted texts first, then rejected ones with the value of the digits read before the fault.
constexpr TIntCase kIntCases[] = {
    {"zero", "0", true, 0},
    {"decimal", "42", true, 42},
    {"leading zeros", "007", true, 7},
    {"plus sign", "+7", true, 7},
    {"minus sign", "-7", true, -7},
    {"leading blanks", "   12", true, 12},
    {"dollar hex", "$1F", true, 31},
    {"x hex", "x1f", true, 31},
    {"X hex", "X10", true, 16},
    {"0x hex", "0x10", true, 16},
    {"0X hex mixed case digits", "0XfF", true, 255},
    {"negative hex", "-$10", true, -16},
    {"blanks, sign and hex", "  -0x1", true, -1},
    {"largest", "2147483647", true, 2147483647},
    {"smallest", "-2147483648", true, INT32_MIN},
    {"hex fills 32 bits", "$FFFFFFFF", true, -1},
    {"hex high bit", "0x80000000", true, INT32_MIN},

    {"empty", "", false, 0},
    {"blanks only", "   ", false, 0},
    {"sign only", "+", false, 0},
    {"minus only", "-", false, 0},
    {"dollar only", "$", false, 0},
    {"0x only", "0x", false, 0},
    {"trailing blank", "12 ", false, 12},
    {"inner blank", "1 2", false, 1},
    {"letter after digits", "12a", false, 12},
    {"negative then letter", "-34x", false, -34},
    {"decimal point", "1.5", false, 1},
    {"trailing minus", "5-", false, 5},
    {"bad hex digit", "$1G", false, 1},
    {"two signs", "+-5", false, 0},
    {"blank after sign", "- 5", false, 0},
    {"sign after dollar", "$-5", false, 0},
    {"tab is no blank", "\t5", false, 0},
    {"word", "yes", false, 0},

    {"overflow by one", "2147483648", false, 214748364},
    {"negative overflow by one", "-2147483649", false, -214748364},
    {"long overflow", "99999999999", false, 999999999},
    {"hex overflow", "$100000000", false, 0x10000000},
};

// Each row is checked three ways: Ok, Value, and that IsInteger agrees with Ok, so the two entry
// points cannot drift apart. The overflow rows keep the last value that still fit. For
// "2147483648", 214748364 times 10 plus 8 passes 2147483647, so 214748364 is what Value holds.
TEST(NumberRuleTest, ParsesByTheIntegerRule) {
    for (const TIntCase& c : kIntCases) {
        // The row's label goes into any failure message, because every row runs the same loop
        // body.
        SCOPED_TRACE(c.Label);
        const TIntParse parsed = ParseInteger(c.Text);
        EXPECT_EQ(parsed.Ok, c.Ok);
        EXPECT_EQ(parsed.Value, c.Value);
        EXPECT_EQ(IsInteger(c.Text), c.Ok);
    }
}

} // namespace
