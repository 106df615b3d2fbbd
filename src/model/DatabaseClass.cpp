// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DatabaseClass.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/NumberRule.h"
#include "base/TextFile.h"

namespace {

constexpr std::string_view kHeader = "!This file is generated automatically.\r\n"
                                     "!You can add birthdays manually as well though.\r\n"
                                     "!Look at the rest to see how it works\r\n";

// Days before each month in a leap year, so that every date keeps one number in every year.
constexpr int kDaysBefore[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

// The text before the first `separator` (empty when there is none); `rest` loses that text and
// the separator. Without a separator `rest` stays as it is.
std::string_view TakeField(std::string_view& rest, char separator) {
    const auto pos = rest.find(separator);
    if (pos == std::string_view::npos)
        return {};
    const std::string_view field = rest.substr(0, pos);
    rest.remove_prefix(pos + 1);
    return field;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// One line of a .tvd file; false when a field is not a number. A control character (a tab that
// an editor put in, say) reads as a blank, as in countdown titles, so the entry still loads.
bool ParseTvdLine(std::string_view rawLine, TTovane& entry) {
    std::string blanked;
    std::string_view line = rawLine;
    if (HasControlCharacter(rawLine)) {
        blanked = ControlCharactersToBlanks(std::string(rawLine));
        line = blanked;
    }
    const TIntParse month = ParseInteger(TakeField(line, ';'));
    const TIntParse day = ParseInteger(TakeField(line, ';'));
    TIntParse year{true, 0};
    const auto pos = line.find(';');
    std::string_view name = line;
    if (pos != std::string_view::npos) {
        name = line.substr(0, pos);
        const std::string_view rest = line.substr(pos + 1);
        if (!rest.empty())
            year = ParseInteger(rest);
    }
    // The smallest 32-bit month has no zero-based counterpart.
    if (!month.Ok || !day.Ok || !year.Ok || month.Value == INT32_MIN)
        return false;
    // A string of its own size: assigned into the moved-from name of the last entry, it would
    // take twice the room of the short-string buffer.
    entry.Name = std::string(name);
    entry.Day = day.Value;
    entry.Month = month.Value - 1;
    entry.Year = year.Value;
    return true;
}

} // namespace

void TTovanDatabase::Clear() {
    FEntries.clear();
}

bool TTovanDatabase::LoadFromFile() {
    if (!FileExists(FFileName))
        return true;
    const std::string decoded = ReadTextFile(FFileName);
    std::string_view text = decoded;
    const bool whole = CutAtEndMark(text);
    FEntries.clear();
    FOverflowed = false;
    // Room for an entry a line, the lines counted rather than listed (a list of a thousand takes
    // 16 KB); a file of lone CRs grows its entries as it goes.
    text = BeforeEndMark(text);
    const auto lineEnds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    FEntries.reserve(std::min(lineEnds + 1, static_cast<std::size_t>(Capacity)));
    TTovane entry;
    for (TLineReader lines(text); !lines.AtEnd();) {
        const std::string_view line = lines.Take();
        if (line.empty() || line.front() == '!')
            continue;
        // After the first bad line nothing more is taken, so the rest need not be parsed.
        if (!ParseTvdLine(line, entry))
            return false;
        // A parsed name holds neither ";" nor a control character: only room can be missing, and
        // the entry moves in without Append's second look at its name.
        if (Count() >= Capacity) {
            FOverflowed = true;
            return false;
        }
        FEntries.push_back(std::move(entry));
    }
    return whole;
}

bool TTovanDatabase::ImportOldFormat() {
    const std::string decoded = ReadTextFile(FFileName);
    std::string_view text = decoded;
    const bool whole = CutAtEndMark(text);
    FEntries.clear();
    bool success = true;
    bool refused = false;
    for (const std::string_view rawLine : SplitLines(text)) {
        if (rawLine.empty() || rawLine.front() == '!' || rawLine.front() == '\f')
            continue;
        // Control characters read as blanks here too, before the names are trimmed.
        const std::string blanked = ControlCharactersToBlanks(std::string(rawLine));
        std::string_view line = blanked;
        const int month = MonthFromName(std::string(TakeField(line, ',')));
        const TIntParse day = ParseInteger(TakeField(line, ':'));
        success = day.Ok;
        while (!line.empty()) {
            const auto comma = line.find(',');
            std::string_view item = line.substr(0, comma);
            line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);

            std::string name;
            bool yearOk = true;
            int year = 0;
            const auto bracket = item.find('(');
            if (bracket != std::string_view::npos) {
                // Four characters after "(", and "(1965)" as six characters: counted in
                // characters so that no cut splits one.
                const std::size_t yearEnd = Utf8Skip(item, bracket + 1, 4);
                const TIntParse parsed =
                    ParseInteger(item.substr(bracket + 1, yearEnd - bracket - 1));
                yearOk = parsed.Ok;
                year = parsed.Value;
                name.assign(item.substr(0, bracket));
                name.append(item.substr(Utf8Skip(item, bracket, 6)));
            } else {
                name.assign(item);
            }
            success = day.Ok && yearOk;
            // A refused name fails the import wherever it stands, not only as the last one.
            if (success && !AddBirthday(std::string(TrimBlanks(name)), day.Value, month - 1, year))
                refused = true;
        }
    }
    return success && !refused && whole;
}

void TTovanDatabase::SaveToFile() const {
    WriteFileAtomic(FFileName, FileText());
}

std::string TTovanDatabase::FileText() const {
    std::string out(kHeader);
    for (const TTovane& entry : FEntries) {
        // Widened: a month of INT_MAX in memory must not overflow on the way to one-based.
        out += std::to_string(static_cast<std::int64_t>(entry.Month) + 1);
        out += ';';
        out += std::to_string(entry.Day);
        out += ';';
        out += entry.Name;
        if (entry.Year > 0) {
            out += ';';
            out += std::to_string(entry.Year);
        }
        out += "\r\n";
    }
    return out;
}

bool TTovanDatabase::IsValidName(const std::string& name) {
    return name.find(';') == std::string::npos && !HasControlCharacter(name);
}

bool TTovanDatabase::IsValidNewName(const std::string& name) {
    return IsValidName(name) && Utf8Length(name) <= MaxNameLength;
}

bool TTovanDatabase::Append(const std::string& name, int day, int month, int year) {
    if (Count() >= Capacity || !IsValidName(name))
        return false;
    FEntries.push_back(TTovane{name, day, month, year});
    return true;
}

bool TTovanDatabase::AddBirthday(const std::string& name, int day, int month, int year) {
    return IsValidNewName(name) && Append(name, day, month, year);
}

bool TTovanDatabase::ChangeBirthday(int index, const std::string& name, int day, int month,
                                    int year) {
    if (index < 0 || index >= Count() || !IsValidNewName(name))
        return false;
    FEntries[static_cast<std::size_t>(index)] = TTovane{name, day, month, year};
    return true;
}

bool TTovanDatabase::DeleteBirthday(int index) {
    if (index < 0 || index >= Count())
        return false;
    FEntries.erase(FEntries.begin() + index);
    return true;
}

bool TTovanDatabase::GetBirthday(int index, std::string& name, int& day, int& month,
                                 int& year) const {
    if (index < 0 || index >= Count())
        return false;
    const TTovane& entry = FEntries[static_cast<std::size_t>(index)];
    name = entry.Name;
    day = entry.Day;
    month = entry.Month;
    year = entry.Year;
    return true;
}

std::string TTovanDatabase::GetName(int index) const {
    if (index < 0 || index >= Count())
        return {};
    return FEntries[static_cast<std::size_t>(index)].Name;
}

bool TTovanDatabase::HasBirthday(const std::string& name, int day, int month, int year) const {
    return std::any_of(FEntries.begin(), FEntries.end(), [&](const TTovane& entry) {
        return entry.Name == name && entry.Day == day && entry.Month == month && entry.Year == year;
    });
}

int TTovanDatabase::DayOfYear(int day, int month) {
    const int before = kDaysBefore[std::clamp(month, 1, 12) - 1];
    // Day is not checked; only an absurd day near INT_MAX would overflow, so it saturates.
    return day > INT_MAX - before ? INT_MAX : day + before;
}

int TTovanDatabase::EntryDayOfYear(int day, int month) {
    // Any month from December on counts as December, so INT_MAX must not be incremented.
    return DayOfYear(day, std::min(month, 12) + 1);
}

int TTovanDatabase::FindByDayOfYear(int dayNumber, std::vector<int>& indices) const {
    indices.clear();
    for (int i = 0; i < Count(); ++i) {
        const TTovane& entry = FEntries[static_cast<std::size_t>(i)];
        if (EntryDayOfYear(entry.Day, entry.Month) == dayNumber)
            indices.push_back(i);
    }
    return static_cast<int>(indices.size());
}

void TTovanDatabase::Assign(const TTovanDatabase& source) {
    if (&source == this)
        return;
    FFileName = source.FFileName;
    FProgramDir = source.FProgramDir;
    FEntries = source.FEntries;
}

int TTovanDatabase::MonthFromName(const std::string& name) {
    static constexpr struct {
        std::string_view Text;
        int Month;
    } kNames[] = {{"January", 1},   {"Januari", 1},  {"February", 2},  {"Februari", 2},
                  {"March", 3},     {"April", 4},    {"May", 5},       {"June", 6},
                  {"July", 7},      {"August", 8},   {"September", 9}, {"October", 10},
                  {"November", 11}, {"December", 12}};
    for (const auto& row : kNames)
        if (row.Text == name)
            return row.Month;
    return 0;
}
