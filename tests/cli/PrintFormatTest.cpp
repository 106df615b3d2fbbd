// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PrintOutput.h"

#include <gtest/gtest.h>
#include <vector>

#include "config/SettingsUnit.h"

namespace {

TEST(JsonStringTest, EscapesWhatJsonAndTerminalsNeedAndRepairsBrokenUtf8) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    const struct {
        const char* Label;
        std::string Text;
        std::string Json;
    } cases[] = {
        {"plain", "Anna 45 years", "\"Anna 45 years\""},
        {"empty", "", "\"\""},
        {"quote and backslash", "Jo \"JJ\" \\ Smith", "\"Jo \\\"JJ\\\" \\\\ Smith\""},
        {"line end, tab, escape", "a\nb\tc\x1B[2J", "\"a\\u000ab\\u0009c\\u001b[2J\""},
        {"NUL inside", std::string("a\0b", 3), "\"a\\u0000b\""},
        {"DEL", "a\x7F", "\"a\\u007f\""},
        {"C1 control CSI",
         "\xC2\x9B"
         "1m",
         "\"\\u009b1m\""},
        {"line and paragraph separators", "\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
        {"two, three and four byte characters", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x8E\x82",
         "\"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x8E\x82\""},
        {"no-break space is no control", "\xC2\xA0", "\"\xC2\xA0\""},
        {"lone continuation byte", "a\x80z", "\"a" + r + "z\""},
        {"Windows-1252 byte", "caf\xE9", "\"caf" + r + "\""},
        {"cut three-byte character at the end", "\xE2\x82", "\"" + r + "\""},
        {"cut character before ASCII",
         "\xE2\x82"
         "A",
         "\"" + r + "A\""},
        {"overlong slash", "\xC0\xAF", "\"" + r + r + "\""},
        {"overlong three bytes", "\xE0\x80\xAF", "\"" + r + r + r + "\""},
        {"surrogate", "\xED\xA0\x80", "\"" + r + r + r + "\""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\"" + r + r + r + r + "\""},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},
        {"byte that never starts a character", "\xFF", "\"" + r + "\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonString(c.Text), c.Json) << c.Label;
}

// TColor keeps red in the low byte, so 0x7F3F1F is red 0x1F = 31, green 0x3F = 63 and blue 0x7F =
// 127, written as "38;2;31;63;127". The listed palette colours use the short 30-37 and 90-97 codes
// instead. Bold 1 comes before italic 3, and both come before the colour. ColorNone and system
// colours with the high bit set add no colour parameter.
TEST(PrintColorTest, FontsBecomeEscapeParameters) {
    const auto font = [](TColor color, bool bold = false, bool italic = false) {
        TFontSettings f;
        f.Color = color;
        f.Bold = bold;
        f.Italic = italic;
        return f;
    };
    const struct {
        const char* Label;
        TFontSettings Font;
        const char* Parameters;
    } cases[] = {
        {"navy, date and moon by default", font(0x800000), "34"},
        {"teal, countdowns", font(0x808000), "36"},
        {"grey, past birthdays", font(0x808080), "90"},
        {"red, today's birthdays", font(0x0000FF), "91"},
        {"purple, coming birthdays", font(0x800080), "35"},
        {"black", font(0x000000), "30"},
        {"silver", font(0xC0C0C0), "37"},
        {"white", font(0xFFFFFF), "97"},
        {"any other colour, red in the low byte", font(0x7F3F1F), "38;2;31;63;127"},
        {"orange", font(0x00A5FF), "38;2;255;165;0"},
        {"no colour", font(ColorNone), ""},
        {"button face, a system colour", font(ColorBtnFace), ""},
        {"window text, a system colour", font(static_cast<TColor>(0x80000008)), ""},
        {"bold without colour", font(ColorNone, true), "1"},
        {"bold and italic lime", font(0x00FF00, true, true), "1;3;92"},
        {"italic custom", font(0x010203, false, true), "3;38;2;3;2;1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SgrParameters(c.Font), c.Parameters) << c.Label;
}

// Always and Never decide alone. Auto needs a terminal, NO_COLOR unset or empty, and a TERM other
// than "dumb"; a missing TERM still allows colour.
TEST(PrintColorTest, ChoiceTerminalAndEnvironmentDecide) {
    using C = TColorChoice;
    const struct {
        const char* Label;
        TColorChoice Choice;
        bool Terminal;
        const char* NoColor;
        const char* Term;
        bool Wanted;
    } cases[] = {
        {"auto on a terminal", C::Auto, true, nullptr, "xterm-256color", true},
        {"auto on a terminal without TERM", C::Auto, true, nullptr, nullptr, true},
        {"auto in a pipe", C::Auto, false, nullptr, "xterm", false},
        {"auto, NO_COLOR set", C::Auto, true, "1", "xterm", false},
        {"auto, NO_COLOR set to anything", C::Auto, true, "0", "xterm", false},
        {"auto, NO_COLOR empty counts as unset", C::Auto, true, "", "xterm", true},
        {"auto on a dumb terminal", C::Auto, true, nullptr, "dumb", false},
        {"always in a pipe", C::Always, false, nullptr, nullptr, true},
        {"always beats NO_COLOR", C::Always, true, "1", "dumb", true},
        {"never on a terminal", C::Never, true, nullptr, "xterm", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorWanted(c.Choice, c.Terminal, c.NoColor, c.Term), c.Wanted) << c.Label;
}

// i is the index of the option being read. After Taken, it points at the last argument used, so i
// + 1 is where the next option starts: 1 for "--color=always" and 2 for "--color never". An extra
// "x" is not consumed. NotMine and Invalid leave the options at their defaults, and only Invalid
// sets the error.
TEST(PrintOptionTest, ColorAndFormatInBothForms) {
    using C = TColorChoice;
    using F = TPrintFormat;
    const struct {
        std::vector<std::string> Args;
        TOptionResult Result;
        int Next; // the index after the option
        C Color;
        F Format;
        const char* Error;
    } cases[] = {
        {{"--color=always"}, TOptionResult::Taken, 1, C::Always, F::Text, ""},
        {{"--color", "never"}, TOptionResult::Taken, 2, C::Never, F::Text, ""},
        {{"--color", "auto", "x"}, TOptionResult::Taken, 2, C::Auto, F::Text, ""},
        {{"--format=json"}, TOptionResult::Taken, 1, C::Auto, F::Json, ""},
        {{"--format", "text"}, TOptionResult::Taken, 2, C::Auto, F::Text, ""},
        {{"--print"}, TOptionResult::NotMine, 0, C::Auto, F::Text, ""},
        {{"--colors=always"}, TOptionResult::NotMine, 0, C::Auto, F::Text, ""},
        {{"--color"},
         TOptionResult::Invalid,
         0,
         C::Auto,
         F::Text,
         "--color needs auto, always or never"},
        {{"--format"}, TOptionResult::Invalid, 0, C::Auto, F::Text, "--format needs text or json"},
        {{"--color=Always"},
         TOptionResult::Invalid,
         0,
         C::Auto,
         F::Text,
         "invalid --color value 'Always', expected auto, always or never"},
        {{"--color="},
         TOptionResult::Invalid,
         0,
         C::Auto,
         F::Text,
         "invalid --color value '', expected auto, always or never"},
        {{"--format", "xml"},
         TOptionResult::Invalid,
         0,
         C::Auto,
         F::Text,
         "invalid --format value 'xml', expected text or json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.front() + (c.Args.size() > 1 ? " " + c.Args[1] : ""));
        std::vector<char*> argv;
        for (const std::string& arg : c.Args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        int i = 0;
        TPrintOptions options;
        std::string error;
        EXPECT_EQ(TakePrintOption(static_cast<int>(argv.size()), argv.data(), i, options, error),
                  c.Result);
        if (c.Result == TOptionResult::Taken) {
            // Next is checked only when the option was taken, since i has no set meaning
            // otherwise.
            EXPECT_EQ(i + 1, c.Next);
        }
        EXPECT_EQ(options.Color, c.Color);
        EXPECT_EQ(options.Format, c.Format);
        EXPECT_EQ(error, c.Error);
    }
}

} // namespace
