// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ICalendarWriter.h"

#include "base/TextFile.h"
#include "model/DatabaseClass.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

// A fixed DTSTAMP value keeps the output byte-for-byte repeatable; the tests check that each event
// carries it unchanged.
const std::string kStamp = "20261213T045000Z";

// The events of an export, each as its unfolded "NAME:value" lines.
std::vector<std::map<std::string, std::string>> Events(const std::string& text) {
    // One map per VEVENT, in the order the events appear. Lines before the first BEGIN:VEVENT (the
    // VCALENDAR header) are dropped because no map exists yet.
    std::vector<std::map<std::string, std::string>> events;
    // Folded lines continue after CR LF plus one space. Removing that sequence rejoins each
    // logical line before splitting, so values longer than 75 octets compare whole.
    std::string unfolded = ReplaceAll(text, "\r\n ", "");
    std::istringstream lines(unfolded);
    std::string line;
    while (std::getline(lines, line)) {
        // getline splits on LF only, so each line must still end in CR; the check proves the
        // writer ends every line with CR LF.
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "line without CR LF: " << line;
        line.pop_back();
        if (line == "BEGIN:VEVENT")
            events.emplace_back();
        else if (!events.empty() && line != "END:VEVENT") {
            // The key is everything before the first colon, so parameters stay in it (for example
            // "DTSTART;VALUE=DATE"), and later colons stay in the value.
            const auto colon = line.find(':');
            events.back()[line.substr(0, colon)] = line.substr(colon + 1);
        }
    }
    return events;
}

// AddBirthday takes a 0-based month: (25, 11, 1980) becomes DTSTART 19801225. An all-day event
// ends on the next day, 19801226.
TEST(ICalendarWriter, OneYearlyAllDayEventPerBirthday) {
    TTovanDatabase database;
    database.AddBirthday("Anna", 25, 11, 1980);
    database.AddBirthday("Bert", 7, 2, 0);
    const TICalendar calendar = BirthdaysToICalendar(database, kStamp, "1.2");
    // rfind with position 0 can only match at the start, so this checks the calendar begins with
    // the header carrying the version "1.2" in PRODID.
    EXPECT_EQ(calendar.Text.rfind(
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tovan//Tovan 1.2//EN\r\n", 0),
              0u);
    EXPECT_TRUE(calendar.Text.ends_with("END:VEVENT\r\nEND:VCALENDAR\r\n"));
    // Events counts the VEVENT blocks written; it is checked against the parsed text below.
    ASSERT_EQ(calendar.Events, 2);
    const auto events = Events(calendar.Text);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].at("SUMMARY"), "Anna's birthday");
    EXPECT_EQ(events[0].at("DTSTART;VALUE=DATE"), "19801225");
    EXPECT_EQ(events[0].at("DTEND;VALUE=DATE"), "19801226");
    EXPECT_EQ(events[0].at("RRULE"), "FREQ=YEARLY");
    EXPECT_EQ(events[0].at("DESCRIPTION"), "Born in 1980");
    EXPECT_EQ(events[0].at("DTSTAMP"), kStamp);
    // Without a year: no description, and the series starts in a leap year long past.
    EXPECT_EQ(events[1].at("SUMMARY"), "Bert's birthday");
    // Year 0 means no year is known: Bert (7, month index 2) starts on 7 March 2000.
    EXPECT_EQ(events[1].at("DTSTART;VALUE=DATE"), "20000307");
    EXPECT_EQ(events[1].count("DESCRIPTION"), 0u);
    // Both birthdays yield events, and their UIDs must differ.
    EXPECT_NE(events[0].at("UID"), events[1].at("UID"));

    // The bytes themselves: a comma in a name is escaped, and 1900 is a year of birth.
    database.AddBirthday("Smith, Carl", 1, 0, 1900);
    const std::string text = BirthdaysToICalendar(database, kStamp, "1.2").Text;
    // Searched in the raw text rather than through Events, so the backslash before the comma is
    // seen exactly as written.
    EXPECT_NE(text.find("\r\nSUMMARY:Smith\\, Carl's birthday\r\n"), std::string::npos) << text;
    EXPECT_EQ(Events(text).at(2).at("DTSTART;VALUE=DATE"), "19000101");
}

// Dora has 29 February (29, 1) and Emma 1 March (1, 2). Keep and February28 both give the
// last-day-of-February rule. March1 gives day 60 of the year, which is 1 March in common years and
// 29 February in leap years.
TEST(ICalendarWriter, LeapDayBirthdaysFollowTheLeapDayChoice) {
    constexpr const char* kLastOfFebruary = "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1";
    constexpr const char* kDay60 = "FREQ=YEARLY;BYYEARDAY=60";
    const struct {
        TLeapDay LeapDay;
        int Year;
        const char* Start;
        const char* End;
        const char* Rule;
    } cases[] = {
        {TLeapDay::Keep, 2004, "20040229", "20040301", kLastOfFebruary},
        {TLeapDay::Keep, 0, "20000229", "20000301", kLastOfFebruary},
        // 29 February of a common year, as a hand-written file may hold it.
        {TLeapDay::Keep, 1981, "19810228", "19810301", kLastOfFebruary},
        {TLeapDay::February28, 2004, "20040229", "20040301", kLastOfFebruary},
        {TLeapDay::February28, 1981, "19810228", "19810301", kLastOfFebruary},
        {TLeapDay::March1, 2004, "20040229", "20040301", kDay60},
        {TLeapDay::March1, 0, "20000229", "20000301", kDay60},
        {TLeapDay::March1, 1981, "19810301", "19810302", kDay60},
    };
    for (const auto& c : cases) {
        // The enum is printed as its number, next to the year, so a failing case can be told
        // apart.
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.LeapDay) << ", " << c.Year);
        TTovanDatabase database;
        database.AddBirthday("Dora", 29, 1, c.Year);
        database.AddBirthday("Emma", 1, 2, c.Year);
        const auto events = Events(BirthdaysToICalendar(database, kStamp, "1", c.LeapDay).Text);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].at("DTSTART;VALUE=DATE"), c.Start);
        EXPECT_EQ(events[0].at("DTEND;VALUE=DATE"), c.End);
        EXPECT_EQ(events[0].at("RRULE"), c.Rule);
        // Emma on 1 March keeps the plain yearly rule under every choice.
        EXPECT_EQ(events[1].at("RRULE"), "FREQ=YEARLY") << "1 March itself is a plain date";
    }
}

// A re-export must update a subscribed calendar: the UID depends on the person, not the order.
TEST(ICalendarWriter, UidsAreStableAndIdenticalEntriesGiveOneEvent) {
    TTovanDatabase first;
    first.AddBirthday("Anna", 25, 11, 1980);
    first.AddBirthday("Bert", 7, 2, 0);
    TTovanDatabase second;
    // Entry order: Carl, Bert, Anna, a second Anna exactly like the first, and Anna born in 1981.
    second.AddBirthday("Carl", 1, 0, 0);
    second.AddBirthday("Bert", 7, 2, 0);
    second.AddBirthday("Anna", 25, 11, 1980);
    second.AddBirthday("Anna", 25, 11, 1980);
    second.AddBirthday("Anna", 25, 11, 1981);
    const auto a = Events(BirthdaysToICalendar(first, kStamp, "1").Text);
    // A different DTSTAMP must not change any UID.
    const auto b = Events(BirthdaysToICalendar(second, "20300101T000000Z", "1").Text);
    // Five entries give four events, because the exact duplicate of Anna is written once. That
    // leaves Carl 0, Bert 1, Anna 1980 2 and Anna 1981 3.
    ASSERT_EQ(b.size(), 4u);
    // Anna moved from index 0 to 2 and keeps her UID.
    EXPECT_EQ(a[0].at("UID"), b[2].at("UID"));
    EXPECT_EQ(a[1].at("UID"), b[1].at("UID"));
    EXPECT_NE(b[2].at("UID"), b[3].at("UID")); // another year is another person
    EXPECT_NE(b[0].at("UID"), b[1].at("UID"));
}

// 31 April (31, 3) does not exist, month index 12 is past December, and day 0 is no day; only 30
// April (30, 3) is written.
TEST(ICalendarWriter, SkipsEntriesThatAreNoDate) {
    TTovanDatabase database;
    database.SetFileName("x");
    database.AddBirthday("April", 31, 3, 0);
    database.AddBirthday("Thirteenth", 1, 12, 0);
    database.AddBirthday("Zero", 0, 0, 0);
    database.AddBirthday("Good", 30, 3, 0);
    const TICalendar calendar = BirthdaysToICalendar(database, kStamp, "1");
    EXPECT_EQ(calendar.Events, 1);
    // Skipped keeps the rejected entries in database order: April first, Zero last.
    ASSERT_EQ(calendar.Skipped.size(), 3u);
    EXPECT_EQ(calendar.Skipped[0].Entry.Name, "April");
    EXPECT_EQ(calendar.Skipped[2].Entry.Name, "Zero");
}

// Backslash, semicolon and comma each gain a backslash; LF and CR LF both become the two
// characters "\n"; colon and apostrophe pass through unchanged.
TEST(ICalendarWriter, EscapesText) {
    const struct {
        const char* Text;
        const char* Escaped;
    } cases[] = {
        {"plain", "plain"},
        {"a\\b", "a\\\\b"},
        {"a;b", "a\\;b"},
        {"Smith, Anna", "Smith\\, Anna"},
        {"two\nlines", "two\\nlines"},
        {"cr\r\nlf", "cr\\nlf"},
        {"O'Brien: x", "O'Brien: x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeICalendarText(c.Text), c.Escaped) << c.Text;
}

TEST(ICalendarWriter, FoldsLongLinesAt75OctetsBetweenCharacters) {
    // After "SUMMARY:", 100 characters cycle through é (2 octets), € (3 octets) and x (1 octet),
    // so fold points fall at every offset inside a multi-byte character.
    const std::string accents = [] {
        std::string s = "SUMMARY:";
        for (int i = 0; i < 100; ++i)
            s += i % 3 == 0 ? "é" : i % 3 == 1 ? "€" : "x";
        return s;
    }();
    // 75 and 76 octets straddle the folding limit; the emoji line adds 4-octet characters after an
    // ASCII run.
    for (const std::string& line :
         {std::string("SHORT:x"), std::string(75, 'a'), std::string(76, 'a'), std::string(300, 'b'),
          accents, std::string("X:") + std::string(40, 'a') + "😀😀😀😀😀😀😀😀😀😀",
          // Only two-byte characters after an even and an odd number of octets.
          "SUMMARY:" + ReplaceAll(std::string(100, '.'), ".", "é"),
          "AB:" + ReplaceAll(std::string(100, '.'), ".", "é") + "!"}) {
        SCOPED_TRACE(line);
        const std::string folded = FoldICalendarLine(line);
        ASSERT_TRUE(folded.ends_with("\r\n"));
        // Dropping the final CR LF and every CR LF plus space must give back the input, so folding
        // only inserts breaks.
        EXPECT_EQ(ReplaceAll(folded.substr(0, folded.size() - 2), "\r\n ", ""), line);
        std::size_t start = 0;
        // Each physical line, including the leading space of a continuation, must fit in 75 octets
        // and be valid UTF-8 on its own, so no character is cut across a fold.
        while (start < folded.size()) {
            const std::size_t end = folded.find("\r\n", start);
            const std::string_view physical(folded.data() + start, end - start);
            EXPECT_LE(physical.size(), 75u);
            EXPECT_TRUE(IsValidUtf8(physical)) << physical;
            start = end + 2;
        }
        // A fold appears exactly when the input exceeds 75 octets: 75 'a' stay on one line and 76
        // fold.
        EXPECT_EQ(folded.find("\r\n ") == std::string::npos, line.size() <= 75);
    }
}

} // namespace
