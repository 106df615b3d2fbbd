// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PrintOutput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "base/Date.h"
#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "model/DisplayLines.h"

namespace {

// The sixteen named colours of the font dialog's list are the sixteen basic colours of a
// terminal: those codes follow the terminal's theme, so navy stays readable on a dark one.
struct TBasicColor {
    TColor Color; // 0x00BBGGRR
    int Code;
};
// Only an exact RGB match takes a basic code; any other colour gets a 24-bit escape.
constexpr TBasicColor kBasicColors[] = {
    {0x000000, 30}, // black
    {0x000080, 31}, // maroon
    {0x008000, 32}, // green
    {0x008080, 33}, // olive
    {0x800000, 34}, // navy
    {0x800080, 35}, // purple
    {0x808000, 36}, // teal
    {0xC0C0C0, 37}, // silver
    {0x808080, 90}, // grey
    {0x0000FF, 91}, // red
    {0x00FF00, 92}, // lime
    {0x00FFFF, 93}, // yellow
    {0xFF0000, 94}, // blue
    {0xFF00FF, 95}, // fuchsia
    {0xFFFF00, 96}, // aqua
    {0xFFFFFF, 97}, // white
};

// Masks off the high byte and looks the colour up in the basic list. Otherwise it builds
// "38;2;R;G;B" from the BBGGRR bytes. For example, 0x3366CC gives R=0xCC, G=0x66 and B=0x33, which
// is "38;2;204;102;51".
std::string ColorParameters(TColor color) {
    const auto bits = static_cast<std::uint32_t>(color);
    // System colours name the desktop's palette and "no colour" names none: the terminal's
    // own foreground is their counterpart.
    if (color == ColorNone || (bits & 0xFF000000u) == 0x80000000u)
        return {};
    const auto rgb = static_cast<TColor>(bits & 0x00FFFFFFu);
    for (const TBasicColor& basic : kBasicColors)
        if (basic.Color == rgb)
            return std::to_string(basic.Code);
    return "38;2;" + std::to_string(bits & 0xFF) + ";" + std::to_string((bits >> 8) & 0xFF) + ";" +
           std::to_string((bits >> 16) & 0xFF);
}

// Birthday, and any value outside the enum, falls through to "birthday".
const char* KindName(TLineKind kind) {
    switch (kind) {
    case TLineKind::Date:
        return "date";
    case TLineKind::Moon:
        return "moon";
    case TLineKind::Countdown:
        return "countdown";
    case TLineKind::Birthday:
        break;
    }
    return "birthday";
}

void AppendEscape(std::string& out, char32_t codePoint) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(codePoint));
    out += escape;
}

std::string JsonDate(const TBirthdayFacts& b) {
    const TDate& date = b.Date;
    // A 29 February kept in a common year, or a day that a hand-written file made up, has no
    // date.
    if (date.Year < 1 || date.Year > 9999 || !IsValidDate(date))
        return "null";
    char text[40];
    std::snprintf(text, sizeof text, "\"%04d-%02d-%02d\"", date.Year, date.Month, date.Day);
    return text;
}

} // namespace

// Only the exact option or its "=" form is taken, so "--colors" is NotMine. "--color=" gives an
// empty value, which is reported as invalid. A separate value takes the next argument even when it
// starts with "--". For example, {"tovan", "--format", "json"} with i=1 sets Json and leaves i at
// 2, while "--format" as the last argument gives "--format needs text or json".
TOptionResult TakePrintOption(int argc, char** argv, int& i, TPrintOptions& options,
                              std::string& error) {
    const std::string_view arg = argv[i];
    const bool isColor = arg == "--color" || arg.substr(0, 8) == "--color=";
    const bool isFormat = arg == "--format" || arg.substr(0, 9) == "--format=";
    if (!isColor && !isFormat)
        return TOptionResult::NotMine;
    const std::string_view name = isColor ? "--color" : "--format";
    const std::string_view expected = isColor ? "auto, always or never" : "text or json";
    std::string_view value;
    if (arg.size() > name.size()) {
        value = arg.substr(name.size() + 1);
    } else if (i + 1 < argc) {
        value = argv[++i];
    } else {
        error = std::string(name) + " needs " + std::string(expected);
        return TOptionResult::Invalid;
    }
    if (isColor && value == "auto")
        options.Color = TColorChoice::Auto;
    else if (isColor && value == "always")
        options.Color = TColorChoice::Always;
    else if (isColor && value == "never")
        options.Color = TColorChoice::Never;
    else if (isFormat && value == "text")
        options.Format = TPrintFormat::Text;
    else if (isFormat && value == "json")
        options.Format = TPrintFormat::Json;
    else {
        error = "invalid " + std::string(name) + " value '" + std::string(value) + "', expected " +
                std::string(expected);
        return TOptionResult::Invalid;
    }
    return TOptionResult::Taken;
}

// Always and Never ignore the terminal and the environment. Only Auto looks at them, and an empty
// NO_COLOR counts as unset.
bool ColorWanted(TColorChoice choice, bool toTerminal, const char* noColor, const char* term) {
    switch (choice) {
    case TColorChoice::Always:
        return true;
    case TColorChoice::Never:
        return false;
    case TColorChoice::Auto:
        break;
    }
    const bool noColorSet = noColor != nullptr && noColor[0] != '\0';
    const bool dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
    return toTerminal && !noColorSet && !dumb;
}

bool ColorWantedOnStdout(TColorChoice choice) {
    return ColorWanted(choice, ::isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"),
                       std::getenv("TERM"));
}

// Bold adds "1", italic adds "3", then the colour follows, joined by ';'. For example, bold navy
// gives "1;34". The result is empty when none applies, and TextLines then writes the line without
// any escape.
std::string SgrParameters(const TFontSettings& font) {
    std::string parameters;
    const auto add = [&](const std::string& p) {
        if (p.empty())
            return;
        if (!parameters.empty())
            parameters += ';';
        parameters += p;
    };
    add(font.Bold ? "1" : "");
    add(font.Italic ? "3" : "");
    add(ColorParameters(font.Color));
    return parameters;
}

// The font comes from LineFont for the line's kind and When. The reset is placed before the
// newline so that a colour never carries into the next line.
std::string TextLines(const TDisplay& display, const TSettings& settings, bool color) {
    std::string out;
    for (const TDisplayLine& line : display.Lines) {
        const std::string text = ControlCharactersVisible(line.Text);
        const std::string sgr =
            color ? SgrParameters(LineFont(settings, line.Kind, line.When)) : std::string();
        if (sgr.empty())
            out.append(text);
        else
            out.append("\x1B[").append(sgr).append("m").append(text).append("\x1B[0m");
        out += '\n';
    }
    return out;
}

// The text passes through ControlCharactersVisible before JsonString, so a control character
// arrives as U+FFFD and not as an escape. The countdown's number is its Tag.
std::string JsonLines(const TDisplay& display) {
    std::string out;
    for (const TDisplayLine& line : display.Lines) {
        out.append("{\"kind\":\"").append(KindName(line.Kind)).append("\",\"text\":");
        out.append(JsonString(ControlCharactersVisible(line.Text)));
        if (line.Kind == TLineKind::Countdown)
            out.append(",\"number\":").append(std::to_string(line.Tag));
        if (line.Kind == TLineKind::Birthday) {
            const TBirthdayFacts& b = line.Birthday;
            out.append(",\"name\":").append(JsonString(ControlCharactersVisible(b.Name)));
            // A hand-written line may hold any month and day: shown in the text, but no
            // calendar day for a script.
            const bool calendarDay = b.Month >= 0 && b.Month <= 11 && b.Day >= 1 && b.Day <= 31;
            out.append(",\"date\":").append(calendarDay ? JsonDate(b) : "null");
            // Birthday months are counted 0..11 and written as 1..12.
            out.append(",\"month\":").append(calendarDay ? std::to_string(b.Month + 1) : "null");
            out.append(",\"day\":").append(calendarDay ? std::to_string(b.Day) : "null");
            out.append(",\"age\":").append(b.Age ? std::to_string(*b.Age) : "null");
            out.append(",\"days\":").append(std::to_string(b.Distance));
        }
        out.append("}\n");
    }
    return out;
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    while (!text.empty()) {
        bool valid = false;
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text, valid, codePoint);
        if (!valid)
            out += kReplacementCharacter;
        else if (codePoint == '"' || codePoint == '\\')
            out.append(1, '\\').append(1, static_cast<char>(codePoint));
        // Control characters (C0, DEL, C1) and the two separators that end a line in
        // JavaScript leave as escapes, never as raw bytes.
        else if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) ||
                 codePoint == 0x2028 || codePoint == 0x2029)
            AppendEscape(out, codePoint);
        else
            out.append(text.substr(0, length));
        // The loop advances by the decoded length, so it relies on DecodeUtf8 consuming at least
        // one byte.
        text.remove_prefix(length);
    }
    return out + '"';
}
