// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/VCardReader.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sys/stat.h>

#include "base/Date.h"
#include "base/TextFile.h"

namespace {

// One property of a card with its line unfolded: "item1.BDAY;VALUE=date:1980-03-25" gives the
// name "bday", the parameters and the raw value.
struct TProperty {
    std::string Name; // lower case, group prefix removed
    std::string Params;
    std::string Value;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// UTF-16 text (without its byte-order mark) as UTF-8. A surrogate without its partner and an
// odd last byte become U+FFFD, so a damaged file still reads to its end.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
    };
    const auto isHigh = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLow = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::string out;
    out.reserve(bytes.size() / 2 * 3 + 3);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (isHigh(c) && i + 3 < bytes.size() && isLow(unit(i + 2))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (isHigh(c) || isLow(c)) {
            c = kReplacementCodePoint;
        }
        AppendUtf8(out, c);
    }
    if (i < bytes.size())
        AppendUtf8(out, kReplacementCodePoint);
    return out;
}

// The position of the first `c` outside double quotes, or npos.
std::size_t FindUnquoted(std::string_view text, char c) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == c && !quoted)
            return i;
    }
    return std::string_view::npos;
}

// The parameters as upper-case "KEY=VALUE" items; a 2.1 bare item ("quoted-printable") stays
// as it is.
std::vector<std::string> ParamItems(std::string_view params) {
    std::vector<std::string> items;
    while (!params.empty()) {
        const std::size_t end = std::min(FindUnquoted(params, ';'), params.size());
        std::string item = AsciiLower(Trim(params.substr(0, end)));
        std::erase(item, '"');
        if (!item.empty())
            items.push_back(std::move(item));
        params.remove_prefix(std::min(end + 1, params.size()));
    }
    return items;
}

// The value of parameter `key` ("charset"), or the empty text.
std::string ParamValue(std::string_view params, std::string_view key) {
    for (const std::string& item : ParamItems(params))
        if (item.size() > key.size() && item.compare(0, key.size(), key) == 0 &&
            item[key.size()] == '=')
            return item.substr(key.size() + 1);
    return {};
}

bool IsQuotedPrintable(std::string_view params) {
    for (const std::string& item : ParamItems(params))
        if (item == "quoted-printable" || item == "encoding=quoted-printable")
            return true;
    return false;
}

// Some phones write names with non-ASCII letters in base64.
bool IsBase64(std::string_view params) {
    for (const std::string& item : ParamItems(params))
        if (item == "base64" || item == "encoding=base64" || item == "encoding=b")
            return true;
    return false;
}

// Stops at the first character outside the alphabet ("=" padding included); blanks are skipped.
std::string DecodeBase64(std::string_view value) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : value) {
        int digit;
        if (c >= 'A' && c <= 'Z')
            digit = c - 'A';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            digit = c - '0' + 52;
        else if (c == '+')
            digit = 62;
        else if (c == '/')
            digit = 63;
        else if (IsBlank(c))
            continue;
        else
            break;
        bits = (bits << 6) | static_cast<unsigned>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// Splits "item1.FN;CHARSET=UTF-8" from its value; false when the line has no ":".
bool SplitProperty(std::string_view line, TProperty& property) {
    const std::size_t colon = FindUnquoted(line, ':');
    if (colon == std::string_view::npos)
        return false;
    std::string_view head = line.substr(0, colon);
    const std::size_t semicolon = std::min(head.find(';'), head.size());
    std::string_view name = head.substr(0, semicolon);
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    property.Name = AsciiLower(Trim(name));
    property.Params.assign(head.substr(std::min(semicolon + 1, head.size())));
    property.Value.assign(line.substr(colon + 1));
    return true;
}

// The next property: a line with the lines that continue it. Folded lines continue with a
// blank; a quoted-printable value continues after a "=" at the end of a line (soft break).
bool TakeProperty(TLineReader& lines, TProperty& property) {
    std::string line(lines.Take());
    const bool split = SplitProperty(line, property);
    if (split && IsQuotedPrintable(property.Params)) {
        while (!property.Value.empty() && property.Value.back() == '=' && !lines.AtEnd()) {
            property.Value.pop_back();
            property.Value.append(lines.Take());
        }
        // A soft break on the last line of the file breaks before nothing.
        if (!property.Value.empty() && property.Value.back() == '=')
            property.Value.pop_back();
        return true;
    }
    bool folded = false;
    while (!lines.AtEnd() && !lines.Peek().empty() && IsBlank(lines.Peek().front())) {
        line.append(lines.Take().substr(1));
        folded = true;
    }
    return folded ? SplitProperty(line, property) : split;
}

std::string DecodeQuotedPrintable(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        unsigned byte = 0;
        const char* hex = value.data() + i + 1;
        if (value[i] == '=' && i + 2 < value.size() &&
            std::from_chars(hex, hex + 2, byte, 16).ptr == hex + 2) {
            out += static_cast<char>(byte);
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The value's bytes as UTF-8 text; nullopt when its character set is one Tovan cannot read.
std::optional<std::string> DecodeCharset(const std::string& bytes, const std::string& charset) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return bytes;
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "windows-1252" ||
        charset == "cp1252" || charset == "us-ascii")
        return Windows1252ToUtf8(bytes);
    if (charset.empty() || charset == "utf-8" || charset == "utf8")
        // Unmarked text in another encoding than UTF-8 is most likely that of a Windows phone.
        return IsValidUtf8(bytes) ? bytes : Windows1252ToUtf8(bytes);
    return std::nullopt;
}

// Splits a structured value at unescaped `separator`s, leaving escapes in place.
std::vector<std::string_view> SplitUnescaped(std::string_view value, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\')
            ++i;
        else if (value[i] == separator) {
            parts.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(value.substr(std::min(start, value.size())));
    return parts;
}

// "\n" and "\N" are line breaks; any other escaped character stands for itself.
std::string Unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
            out += value[i] == 'n' || value[i] == 'N' ? '\n' : value[i];
        } else {
            out += value[i];
        }
    }
    return out;
}

// "Family;Given;Additional;Prefix;Suffix" as the name reads: "Prefix Given Additional Family
// Suffix". Several values in one part are separated by commas.
std::string NameFromParts(std::string_view value) {
    const std::vector<std::string_view> parts = SplitUnescaped(value, ';');
    static constexpr std::size_t kOrder[] = {3, 1, 2, 0, 4};
    std::string name;
    for (const std::size_t index : kOrder) {
        if (index >= parts.size())
            continue;
        for (const std::string_view item : SplitUnescaped(parts[index], ',')) {
            const std::string text = Unescape(Trim(item));
            if (Trim(text).empty())
                continue;
            if (!name.empty())
                name += ' ';
            name += Trim(text);
        }
    }
    return name;
}

std::optional<int> Digits(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct TParsedDate {
    int Year = 0; // 0: no year
    int Month = 0;
    int Day = 0;
};

// The date forms of BDAY: 19800325, 1980-03-25, --0325, --03-25, each optionally followed by
// "T" and a time (with or without zone), which a birthday does not need.
std::optional<TParsedDate> ParseBirthday(std::string_view value) {
    value = Trim(value);
    if (const auto t = value.find_first_of("Tt"); t != std::string_view::npos)
        value = value.substr(0, t);
    std::string_view year;
    std::string_view monthDay;
    if (value.substr(0, 2) == "--") {
        monthDay = value.substr(2);
    } else if (value.size() == 8) {
        year = value.substr(0, 4);
        monthDay = value.substr(4);
    } else if (value.size() == 10 && value[4] == '-') {
        year = value.substr(0, 4);
        monthDay = value.substr(5);
    } else {
        return std::nullopt;
    }
    std::string_view month;
    std::string_view day;
    if (monthDay.size() == 4) {
        month = monthDay.substr(0, 2);
        day = monthDay.substr(2);
    } else if (monthDay.size() == 5 && monthDay[2] == '-') {
        month = monthDay.substr(0, 2);
        day = monthDay.substr(3);
    } else {
        return std::nullopt;
    }
    const auto y = year.empty() ? std::optional<int>(0) : Digits(year);
    const auto m = Digits(month);
    const auto d = Digits(day);
    if (!y || !m || !d)
        return std::nullopt;
    return TParsedDate{*y, *m, *d};
}

// The card being read: its first name, first formatted name and first birthday.
struct TCard {
    int Number = 0;
    std::optional<std::string> FormattedName;
    std::optional<std::string> NameParts;
    bool HasBirthday = false;
    bool BirthdayIsText = false;
    std::string Birthday;
    std::string Uid;
    std::string Problem; // a name that could not be decoded
    // A vCard 2.1 AGENT holds a whole card on the lines after it, up to its END:VCARD: the
    // property announced one (AgentFollows), or so many of them are still open (InAgent).
    bool AgentFollows = false;
    int InAgent = 0;
};

// The text of a name property, decoded; empty with `problem` set when it cannot be read.
// `fileIsUnicode`: the file was UTF-16, so a value that is neither quoted-printable nor base64
// is text already, whatever CHARSET= the card had before an editor saved it as Unicode.
std::string DecodeName(const TProperty& property, bool structured, bool fileIsUnicode,
                       std::string& problem) {
    const bool qp = IsQuotedPrintable(property.Params);
    const bool base64 = !qp && IsBase64(property.Params);
    const std::string raw = qp       ? DecodeQuotedPrintable(property.Value)
                            : base64 ? DecodeBase64(property.Value)
                                     : property.Value;
    const std::string charset = ParamValue(property.Params, "charset");
    const std::optional<std::string> text =
        fileIsUnicode && !qp && !base64 ? raw : DecodeCharset(raw, charset);
    if (!text) {
        problem = "character set " + charset + " is not supported";
        return {};
    }
    return structured ? NameFromParts(*text) : std::string(Trim(Unescape(*text)));
}

void FinishCard(const TCard& card, const TDate& today, TVCardContents& out) {
    std::string name = card.FormattedName.value_or(std::string());
    if (Trim(name).empty())
        name = card.NameParts.value_or(std::string());
    const auto refuse = [&](std::string reason) {
        out.Refused.push_back(TVCardRefusal{card.Number, name, std::move(reason)});
    };
    if (!card.HasBirthday || card.BirthdayIsText) {
        ++out.WithoutBirthday;
        return;
    }
    if (!card.Problem.empty())
        return refuse(card.Problem);
    const std::optional<TParsedDate> date = ParseBirthday(card.Birthday);
    if (!date)
        return refuse("birthday \"" + std::string(Trim(card.Birthday)) + "\" is not a date");
    int year = date->Year;
    if (year < kFirstVCardYear)
        year = 0;
    // Without a year the day is checked in a leap year, so that 29 February stays.
    if (!IsValidDate(TDate{year > 0 ? year : 2000, date->Month, date->Day}))
        return refuse("birthday \"" + std::string(Trim(card.Birthday)) + "\" is not a real date");
    // Nobody is born in a year still to come; an age below zero would follow.
    if (year > today.Year)
        return refuse("birthday \"" + std::string(Trim(card.Birthday)) + "\" is in the future");
    if (name.empty())
        return refuse("no name");
    if (name.find(';') != std::string::npos)
        return refuse("the name holds a \";\"");
    if (HasControlCharacter(name))
        return refuse("the name holds a line break or another control character");
    if (Utf8Length(name) > TTovanDatabase::MaxNameLength)
        return refuse("the name is longer than " + std::to_string(TTovanDatabase::MaxNameLength) +
                      " characters");
    out.Birthdays.push_back(TTovane{std::move(name), date->Day, date->Month - 1, year});
    out.Uids.push_back(card.Uid);
}

} // namespace

TVCardContents ReadVCards(std::string_view bytes, const TDate& today) {
    // Windows editors save "Unicode" as UTF-16 with a byte-order mark.
    std::string decoded;
    const bool unicode = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
    if (unicode) {
        decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        bytes = decoded;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    TVCardContents out;
    TLineReader lines(bytes);
    std::optional<TCard> card;
    TProperty property;
    const auto unfinished = [&] {
        out.Refused.push_back(TVCardRefusal{card->Number,
                                            card->FormattedName.value_or(std::string()),
                                            "the card has no END:VCARD"});
    };
    while (!lines.AtEnd()) {
        if (!TakeProperty(lines, property))
            continue;
        const std::string value = AsciiLower(Trim(property.Value));
        const bool begins = property.Name == "begin" && value == "vcard";
        const bool agentFollows = card && card->AgentFollows;
        if (card)
            card->AgentFollows = false;
        if (begins && agentFollows) {
            ++card->InAgent;
            continue;
        }
        if (begins) {
            // A card begun inside another one means the first lost its end.
            if (card)
                unfinished();
            card.emplace();
            card->Number = ++out.Cards;
            continue;
        }
        if (!card)
            continue;
        const bool ends = property.Name == "end" && value == "vcard";
        if (property.Name == "agent") {
            // "AGENT:" with the card on the next lines, or "AGENT:BEGIN:VCARD" and its lines.
            card->AgentFollows = value.empty();
            card->InAgent += value == "begin:vcard" ? 1 : 0;
        } else if (card->InAgent > 0) {
            // The agent's properties are not the contact's.
            card->InAgent -= ends ? 1 : 0;
        } else if (ends) {
            FinishCard(*card, today, out);
            card.reset();
        } else if (property.Name == "fn" && !card->FormattedName) {
            card->FormattedName = DecodeName(property, false, unicode, card->Problem);
        } else if (property.Name == "n" && !card->NameParts) {
            card->NameParts = DecodeName(property, true, unicode, card->Problem);
        } else if (property.Name == "uid" && card->Uid.empty()) {
            card->Uid = Trim(property.Value);
        } else if (property.Name == "bday" && !card->HasBirthday) {
            card->HasBirthday = true;
            card->BirthdayIsText = ParamValue(property.Params, "value") == "text";
            card->Birthday = property.Value;
        }
    }
    if (card)
        unfinished();
    return out;
}

TVCardContents ReadVCardFile(const std::string& fileName, const TDate& today) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) > kMaxVCardFileSize)
        throw TFileError("Unable to read " + fileName,
                         "larger than " + std::to_string(kMaxVCardFileSize >> 20) + " MiB");
    return ReadVCards(ReadFileBytes(fileName), today);
}

bool IsVCardFileName(std::string_view fileName) {
    const std::string lower = AsciiLower(fileName);
    const auto endsWith = [&](std::string_view end) {
        return lower.size() >= end.size() &&
               lower.compare(lower.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith(".vcf") || endsWith(".vcard");
}
