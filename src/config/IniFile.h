// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// An INI file held in memory: "[section]" headers and "key=value" entries, names matched
// without regard to ASCII letter case, everything else kept as it stands. Reads and writes
// work on the memory copy; UpdateFile writes it back in one atomic replace.
class TIniFile {
public:
    // An empty file that UpdateFile would create under this name.
    TIniFile() { Parse({}); }
    // Reads the file when it exists (throws TFileError when it exists but cannot be read).
    explicit TIniFile(std::string fileName);
    static TIniFile FromText(std::string_view text, std::string fileName = {});
    // The file read to be changed and written back: a file that cannot be read cannot be
    // rewritten without losing its other sections, so that fault is
    // TFileError("Unable to write to <name>", reason).
    static TIniFile ForRewrite(const std::string& fileName);

    const std::string& FileName() const { return FFileName; }

    bool SectionExists(std::string_view section) const;
    // The value without the blanks around it and one pair of enclosing quotes, at most 2047
    // characters; `def` when the section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // "0x.."/"0X.." and "$.." are hexadecimal, otherwise an optional "-" and decimal digits;
    // anything else gives `def`.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t def) const;
    // Read as an integer with the default 1 or 0; anything but 0 is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Replaces the key's value where it stands, or adds the key at the end of its section; a
    // missing section is added at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // Removes every section of this name with its header line and entries.
    void EraseSection(std::string_view section);

    // The file's text with CR LF line ends.
    std::string Text() const;
    // Writes Text() over the file. Throws TFileError("Unable to write to <name>", reason); the
    // old file is then left whole.
    void UpdateFile() const;

private:
    struct TLine {
        std::string Raw;
        std::string KeyLower; // empty when the line is no entry
    };
    struct TSection {
        std::string Header; // the raw header line; empty for the lines before any section
        std::string NameLower;
        std::vector<TLine> Lines;
        std::unordered_map<std::string, std::size_t> Keys; // first line of each key
    };

    void Parse(std::string_view text);
    void Reindex();
    static void IndexKeys(TSection& section);
    const TLine* FindLine(std::string_view section, std::string_view key) const;

    std::string FFileName;
    std::vector<TSection> FSections; // FSections[0] holds the lines before the first header
    std::unordered_map<std::string, std::size_t> FIndex; // first section of each name
};
