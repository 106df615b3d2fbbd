// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

// One birthday. Month is zero-based (0 = January); a Year not above 0 means unknown.
struct TTovane {
    std::string Name;
    int Day = 0;
    int Month = 0;
    int Year = 0;
};

// The birthdays in database order, read from and written to a .tvd file.
// Failures of the file system throw TFileError; malformed lines give a false result.
class TTovanDatabase {
public:
    static constexpr int Capacity = 1000;
    // Longest name, in characters, that AddBirthday and ChangeBirthday take. A file may hold
    // longer ones (written by hand or by another program): they load and are shown cut.
    static constexpr std::size_t MaxNameLength = 100;

    TTovanDatabase() = default;
    TTovanDatabase(const TTovanDatabase&) = delete;
    TTovanDatabase& operator=(const TTovanDatabase&) = delete;

    int Count() const { return static_cast<int>(FEntries.size()); }
    void Clear();
    void SetFileName(const std::string& fileName) { FFileName = fileName; }
    const std::string& GetFileName() const { return FFileName; }
    void SetProgramDir(const std::string& dir) { FProgramDir = dir; }
    const std::string& GetProgramDir() const { return FProgramDir; }

    // Missing file: true, entries unchanged. Otherwise the entries are replaced by the lines
    // before the first malformed one; false when a line is malformed, when text follows a byte 26
    // (see CutAtEndMark), or when the file holds more than Capacity entries (then
    // Count() == Capacity and the rest is not taken). A control character in a line reads as a
    // blank, so names load valid and SaveToFile writes them cleaned.
    bool LoadFromFile();
    // True when the last LoadFromFile stopped at a well-formed entry for want of room, rather
    // than at a malformed line.
    bool LoadOverflowed() const { return FOverflowed; }
    // The earlier versions' "Month,day:name (year),name" format. True when the last line that
    // is not skipped loaded whole (or every line was skipped), no entry was refused (no room, or
    // a name that IsValidNewName refuses) and nothing follows a byte 26. Control characters
    // read as blanks, as in LoadFromFile.
    bool ImportOldFormat();
    // Writes the whole database in one atomic replace.
    void SaveToFile() const;
    // The .tvd text SaveToFile writes.
    std::string FileText() const;

    // True when a name can be stored: it holds no ";" and no control character
    // (HasControlCharacter), since a .tvd line could not carry it back.
    static bool IsValidName(const std::string& name);
    // True when a name can be entered: valid and at most MaxNameLength characters.
    static bool IsValidNewName(const std::string& name);
    // Appends an entry; false (and nothing added) when the database is full or the name is not
    // a valid new name (IsValidNewName).
    bool AddBirthday(const std::string& name, int day, int month, int year);
    // Overwrites the entry at `index`; false (and nothing changed) when there is no such entry
    // or the name is not a valid new name.
    bool ChangeBirthday(int index, const std::string& name, int day, int month, int year);
    bool DeleteBirthday(int index);
    bool GetBirthday(int index, std::string& name, int& day, int& month, int& year) const;
    std::string GetName(int index) const;
    bool HasBirthday(const std::string& name, int day, int month, int year) const;

    // Fixed day number 1..366 of a date (Month one-based) in a leap year.
    static int DayOfYear(int day, int month);
    // DayOfYear of an entry's Day and zero-based Month: the number FindByDayOfYear compares.
    static int EntryDayOfYear(int day, int month);
    // Stores the indexes of the entries on `dayNumber` in `indices` (database order); returns
    // how many.
    int FindByDayOfYear(int dayNumber, std::vector<int>& indices) const;
    // An independent copy of `source`, file name and program folder included.
    void Assign(const TTovanDatabase& source);
    // The entries in database order.
    const std::vector<TTovane>& Entries() const { return FEntries; }
    // Makes this database a view of `entries` as they are, beyond Capacity too: the user's
    // birthdays shown together with the address books'. A view is shown, never saved.
    void ShowEntries(std::vector<TTovane> entries) { FEntries = std::move(entries); }
    static int MonthFromName(const std::string& name);

private:
    // AddBirthday without the length limit: what a .tvd file holds is loaded whole.
    bool Append(const std::string& name, int day, int month, int year);

    std::string FFileName;
    std::string FProgramDir;
    std::vector<TTovane> FEntries;
    bool FOverflowed = false;
};
