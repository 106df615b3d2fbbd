// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NoticeLog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/TextFile.h"

namespace {

// Far beyond what a day's notices of a full database take.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;
constexpr std::size_t kMaxKeyLength = 1024;

std::string DayText(const TDate& day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.Year, day.Month, day.Day);
    return text;
}

bool Storable(std::string_view key) {
    return !key.empty() && key.size() <= kMaxKeyLength && !HasControlCharacter(key);
}

} // namespace

std::set<std::string> ReadNoticeLog(const std::string& fileName, const TDate& today) {
    std::set<std::string> keys;
    // The size first: a huge file is not read at all, and anything but a regular file (a FIFO
    // would block) has none.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    if (error || size > kMaxFileSize)
        return keys;
    std::string text;
    try {
        text = ReadTextFile(fileName);
    } catch (const TFileError&) {
        return keys;
    }
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty() || lines.front() != DayText(today))
        return keys;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (Storable(lines[i]))
            keys.emplace(lines[i]);
    return keys;
}

void WriteNoticeLog(const std::string& fileName, const TDate& today,
                    const std::set<std::string>& keys) {
    std::string text = DayText(today) + "\r\n";
    for (const std::string& key : keys)
        if (Storable(key))
            text += key + "\r\n";
    WriteFileAtomic(fileName, text);
}
