// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/IniFile.h"

#include "base/NumberRule.h"
#include "base/TextFile.h"

namespace {

// ReadString cuts longer values to this many characters, counting UTF-8 lead bytes and not bytes.
constexpr std::size_t kMaxValueChars = 2047;

// Only spaces and tabs are trimmed; a line of nothing else becomes empty.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// The section name of a header line, or false when the line is no header.
bool HeaderName(std::string_view line, std::string_view& name) {
    // For "[ Dates ] ; note" the name is "Dates", and anything after ']' is ignored. A '[' without
    // a ']' is an ordinary line.
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

// A line break inside a value would split the entry and a byte 26 would end the file when it
// is read back: each is written as a blank.
std::string OneLine(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\x1A')
            c = ' ';
    return out;
}

} // namespace

// A missing file reads as empty; a failing read throws from ReadTextFile.
TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {
    if (FileExists(FFileName))
        Parse(ReadTextFile(FFileName));
    else
        Parse({});
}

TIniFile TIniFile::FromText(std::string_view text, std::string fileName) {
    TIniFile ini;
    ini.FFileName = std::move(fileName);
    ini.Parse(text);
    return ini;
}

// FSections[0] holds the lines before the first header. It has no header, and Reindex skips it, so
// no name finds it. Lines without '=' keep an empty key and are written back unchanged by Text.
void TIniFile::Parse(std::string_view text) {
    FSections.clear();
    FSections.emplace_back();
    for (const std::string_view line : SplitLines(text)) {
        std::string_view name;
        if (HeaderName(line, name)) {
            TSection section;
            section.Header = std::string(line);
            section.NameLower = AsciiLower(name);
            FSections.push_back(std::move(section));
            continue;
        }
        TLine entry{std::string(line), {}};
        const auto eq = line.find('=');
        if (eq != std::string_view::npos)
            entry.KeyLower = AsciiLower(Trim(line.substr(0, eq)));
        FSections.back().Lines.push_back(std::move(entry));
    }
    for (auto& section : FSections)
        IndexKeys(section);
    Reindex();
}

void TIniFile::IndexKeys(TSection& section) {
    section.Keys.clear();
    for (std::size_t i = 0; i < section.Lines.size(); ++i)
        if (!section.Lines[i].KeyLower.empty())
            section.Keys.emplace(section.Lines[i].KeyLower, i);
}

// FIndex stores positions in FSections, so it must be rebuilt whenever sections move. When two
// sections share a name, the first is the one indexed.
void TIniFile::Reindex() {
    FIndex.clear();
    for (std::size_t i = 1; i < FSections.size(); ++i)
        FIndex.emplace(FSections[i].NameLower, i);
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FIndex.count(AsciiLower(Trim(section))) != 0;
}

const TIniFile::TLine* TIniFile::FindLine(std::string_view section, std::string_view key) const {
    const auto s = FIndex.find(AsciiLower(Trim(section)));
    if (s == FIndex.end())
        return nullptr;
    const TSection& sec = FSections[s->second];
    const auto k = sec.Keys.find(AsciiLower(Trim(key)));
    return k == sec.Keys.end() ? nullptr : &sec.Lines[k->second];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    const TLine* line = FindLine(section, key);
    if (line == nullptr)
        return std::string(def);
    // The value starts after the first '=' and is trimmed. A matching pair of quotes around it is
    // removed, so "\"a b\"" reads as "a b", while "\"a b'" keeps both quotes.
    std::string_view value = Trim(std::string_view(line->Raw).substr(line->Raw.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > kMaxValueChars) {
        // Cut after 2047 characters, never inside one.
        std::size_t chars = 0, i = 0;
        for (; i < value.size(); ++i) {
            // The loop breaks on the lead byte of character 2048, so i is where that character
            // starts.
            if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 && chars++ == kMaxValueChars)
                break;
        }
        value = value.substr(0, i);
    }
    return std::string(value);
}

// Accepted forms are "0x1F", "$1F", "42" and "-12". A lone "-", a lone "0x" and "-0x10" give
// `def`, as does any text ParseInteger refuses, such as an overflow.
std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
    const std::string value = ReadString(section, key, {});
    const bool hex = value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    const bool dollar = !value.empty() && value[0] == '$';
    // Decimal means digits only after the optional "-": "-0x10" is no number here.
    const std::size_t digitAt = !value.empty() && value[0] == '-' ? 1 : 0;
    const bool decimal = value.size() > digitAt &&
                         value.find_first_not_of("0123456789", digitAt) == std::string::npos;
    if (!hex && !dollar && !decimal)
        return def;
    const TIntParse parsed = ParseInteger(value);
    return parsed.Ok ? parsed.Value : def;
}

// Any nonzero number is true; text such as "true" is no number and gives `def`.
bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// The key keeps the case it is given, and lookups ignore case. A missing section is added at the
// end under the trimmed name as given.
void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string keyName(Trim(key));
    const std::string keyLower = AsciiLower(keyName);
    TLine entry{keyName + "=" + OneLine(value), keyLower};

    const std::string sectionLower = AsciiLower(Trim(section));
    auto s = FIndex.find(sectionLower);
    if (s == FIndex.end()) {
        TSection added;
        added.Header = "[" + std::string(Trim(section)) + "]";
        added.NameLower = sectionLower;
        FSections.push_back(std::move(added));
        s = FIndex.emplace(sectionLower, FSections.size() - 1).first;
    }
    TSection& sec = FSections[s->second];
    const auto k = sec.Keys.find(keyLower);
    // An existing key is replaced in place, so the key keeps its position in the file.
    if (k != sec.Keys.end()) {
        sec.Lines[k->second] = std::move(entry);
        return;
    }
    // After the section's last non-blank line, so blank lines keep separating sections.
    std::size_t at = sec.Lines.size();
    while (at > 0 && Trim(sec.Lines[at - 1].Raw).empty())
        --at;
    sec.Lines.insert(sec.Lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    // Appending at the end shifts no line, so one new index is enough. An insertion before blank
    // lines moves their positions, so the keys are rebuilt.
    if (at + 1 == sec.Lines.size())
        sec.Keys.emplace(keyLower, at);
    else
        IndexKeys(sec);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseSection(std::string_view section) {
    const std::string lower = AsciiLower(Trim(section));
    if (FIndex.count(lower) == 0)
        return;
    // Every section of that name is removed, never the headerless part before the first header.
    std::erase_if(FSections,
                  [&](const TSection& s) { return !s.Header.empty() && s.NameLower == lower; });
    Reindex();
}

// Lines end in CRLF. Blank and non-key lines come back exactly as they were read.
std::string TIniFile::Text() const {
    std::string out;
    for (const TSection& section : FSections) {
        if (!section.Header.empty())
            out.append(section.Header).append("\r\n");
        for (const TLine& line : section.Lines)
            out.append(line.Raw).append("\r\n");
    }
    return out;
}

TIniFile TIniFile::ForRewrite(const std::string& fileName) {
    try {
        return TIniFile(fileName);
    } catch (const TFileError& e) {
        throw TFileError("Unable to write to " + fileName, e.Reason());
    }
}

// WriteFileAtomic replaces the whole file with Text() in one step.
void TIniFile::UpdateFile() const {
    WriteFileAtomic(FFileName, Text());
}
