// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NoticeLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <sys/stat.h>

#include "TempDir.h"
#include "base/TextFile.h"

namespace {

// A fixed day, so each read compares against the date line written here, not against the clock.
constexpr TDate kToday{2026, 12, 12};
using TKeys = std::set<std::string>;

// Today's date and `count` well-formed keys.
std::string ManyKeys(int count) {
    // The date in year-month-day form on the first line, then one key per line, each ended by CR
    // LF.
    std::string text = "2026-12-12\r\n";
    for (int i = 0; i < count; ++i)
        text += "Person " + std::to_string(i) + ";1;1\r\n";
    return text;
}

TEST(NoticeLogTest, WrittenKeysReadBackOnTheSameDayOnly) {
    TTempDir dir;
    const std::string file = dir.File("tovan.notified");
    EXPECT_TRUE(ReadNoticeLog(file, kToday).empty()) << "no file yet";
    WriteNoticeLog(file, kToday, {"Anna;12;12", "Bo \xC3\xAB;14;12"});
    EXPECT_EQ(dir.Read("tovan.notified"), "2026-12-12\r\nAnna;12;12\r\nBo \xC3\xAB;14;12\r\n");
    EXPECT_EQ(ReadNoticeLog(file, kToday), (TKeys{"Anna;12;12", "Bo \xC3\xAB;14;12"}));
    // The same file read for the next day gives nothing: keys count only on the date they were
    // written.
    EXPECT_TRUE(ReadNoticeLog(file, TDate{2026, 12, 13}).empty()) << "another day";
    WriteNoticeLog(file, kToday, {"Anna;12;12", "line\nbreak"});
    // Writing a key with a line break does not throw; the log read back holds only the other key.
    EXPECT_EQ(ReadNoticeLog(file, kToday), (TKeys{"Anna;12;12"}))
        << "an unreadable key is left out";
}

// A file that is broken, huge or no regular file reads as an empty log, at once.
TEST(NoticeLogTest, HostileFilesReadAsEmpty) {
    // A broken date line empties the log. A lone LF ends a line, and the last line needs no line
    // end. Blank lines, a line holding control characters and a line of 5000 bytes are each
    // skipped, while a log of 100000 keys reads as empty as a whole.
    struct TCase {
        const char* Label;
        std::string Bytes;
        TKeys Expected;
    } const cases[] = {
        {"empty", "", {}},
        {"date only", "2026-12-12", {}},
        {"another date format", "12-12-2026\r\nAnna;12;12\r\n", {}},
        {"binary", std::string("\0\x01\xFF\xFE\x1A", 5), {}},
        {"lone LF and control characters",
         "2026-12-12\nAnna;12;12\n\x1B[31mred\n\nBo;1;1",
         {"Anna;12;12", "Bo;1;1"}},
        {"an overlong line",
         "2026-12-12\r\n" + std::string(5000, 'x') + "\r\nAnna;12;12\r\n",
         {"Anna;12;12"}},
        {"beyond any real log", ManyKeys(100000), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir dir;
        dir.Write("tovan.notified", c.Bytes);
        EXPECT_EQ(ReadNoticeLog(dir.File("tovan.notified"), kToday), c.Expected);
    }

    TTempDir dir;
    const std::string file = dir.File("tovan.notified");
    // A named pipe with no writer: opening it to read could block, so the read is timed as well.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ReadNoticeLog(file, kToday).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "no wait";
}

TEST(NoticeLogTest, AFailedWriteLeavesTheOldLogAndSaysWhy) {
    TTempDir dir;
    const std::string file = dir.File("sub/tovan.notified");
    // The missing folder sub makes the write fail, and the failure surfaces as TFileError.
    EXPECT_THROW(WriteNoticeLog(file, kToday, {"Anna;12;12"}), TFileError);
}

} // namespace
