// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TovanLijstClass.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <tuple>

#include "ModelTexts.h"
#include "model/DatabaseClass.h"

// EXPECT_EQ on TLines compares elements with this; all five fields must match.
static bool operator==(const TSelectedBirthday& a, const TSelectedBirthday& b) {
    return std::tie(a.Index, a.Distance, a.When, a.Year, a.Offset) ==
           std::tie(b.Index, b.Distance, b.When, b.Year, b.Offset);
}

// The GoogleTest printer hook, so that a failing comparison lists the fields instead of raw bytes.
static void PrintTo(const TSelectedBirthday& s, std::ostream* os) {
    *os << "{index " << s.Index << ", distance " << s.Distance << ", when " << s.When << ", year "
        << s.Year << ", offset " << s.Offset << "}";
}

namespace {

using TLines = std::vector<TSelectedBirthday>;

// The selection as described, one FindByDayOfYear per day number of the window.
TLines SelectByDay(const TTovanDatabase& db, int day, int month, int back, int forward) {
    // Day numbers come from a 366-day table in which 29 February always has number 60 and 31
    // December 366.
    TLines lines;
    const int today = TTovanDatabase::DayOfYear(day, month);
    std::vector<int> found;
    // An empty range (forward below -back) runs no iteration and yields no lines.
    for (int k = today - back; k <= today + forward; ++k) {
        // k below 1 lies in last year and above 366 in next year; subtracting 366 * offset maps it
        // back into the table. For example, k = 0 on 1 January looks up 366, which is 31 December.
        const int offset = k < 1 ? -1 : (k > 366 ? 1 : 0);
        db.FindByDayOfYear(k - 366 * offset, found);
        for (const int index : found) {
            std::string name;
            int d, m, year;
            db.GetBirthday(index, name, d, m, year);
            // Distance is k minus today and When its sign. A positive year is shifted by minus
            // offset, so 31 December 1990 reached from last year becomes 1991 and the current year
            // minus Year gives the age. A zero or negative year stays as it is. Rows that omit
            // Offset get 0.
            lines.push_back({index, k - today, k < today ? -1 : (k > today ? 1 : 0),
                             year > 0 ? year - offset : year, offset});
        }
    }
    return lines;
}

TEST(SelectBirthdaysTest, WindowAroundToday) {
    TTovanDatabase db;
    db.AddBirthday("Dec31", 31, 11, 1990); // 0
    db.AddBirthday("Jan2", 2, 0, 2000);    // 1
    db.AddBirthday("Feb28", 28, 1, 0);     // 2
    db.AddBirthday("Feb29", 29, 1, 2000);  // 3
    db.AddBirthday("Mar1", 1, 2, 1999);    // 4
    // A year of -5 is not positive, so it stays -5 even when reached in the next year.
    db.AddBirthday("Jan1", 1, 0, -5);      // 5: no year, kept as it is
    db.AddBirthday("Dec30", 30, 11, 1980); // 6

    struct Row {
        const char* Label;
        int Day, Month, Back, Forward;
        TLines Lines;
    };
    // Unlike AddBirthday, these rows give 1-based months: (30, 12) is 30 December.
    const Row rows[] = {
        {"1 Jan looking back a day into the old year",
         1,
         1,
         1,
         0,
         {{0, -1, -1, 1991, -1}, {5, 0, 0, -5}}},
        {"30 Dec looking into the new year",
         30,
         12,
         0,
         5,
         {{6, 0, 0, 1980}, {0, 1, 1, 1990}, {5, 2, 1, -5, 1}, {1, 3, 1, 1999, 1}}},
        {"28 Feb: 29 Feb is tomorrow", 28, 2, 0, 1, {{2, 0, 0, 0}, {3, 1, 1, 2000}}},
        {"1 Mar: 29 Feb was yesterday", 1, 3, 1, 0, {{3, -1, -1, 2000}, {4, 0, 0, 1999}}},
        {"29 Feb is today", 29, 2, 0, 0, {{3, 0, 0, 2000}}},
        {"28 Feb to 1 Mar is two numbers",
         28,
         2,
         0,
         2,
         {{2, 0, 0, 0}, {3, 1, 1, 2000}, {4, 2, 1, 1999}}},
        {"only today", 2, 1, 0, 0, {{1, 0, 0, 2000}}},
        {"nothing in the window", 1, 6, 10, 10, {}},
        {"negative forward within back", 1, 3, 2, -1, {{2, -2, -1, 0}, {3, -1, -1, 2000}}},
        {"empty window", 1, 3, 0, -1, {}},
        {"whole year from 31 Dec",
         31,
         12,
         0,
         365,
         {{0, 0, 0, 1990},
          {5, 1, 1, -5, 1},
          {1, 2, 1, 1999, 1},
          {2, 59, 1, 0, 1},
          {3, 60, 1, 1999, 1},
          {4, 61, 1, 1998, 1},
          {6, 365, 1, 1979, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        // Each row must match both the expected lines and the day-by-day reference.
        const TLines lines = SelectBirthdays(db, row.Day, row.Month, row.Back, row.Forward);
        EXPECT_EQ(lines, row.Lines);
        EXPECT_EQ(lines, SelectByDay(db, row.Day, row.Month, row.Back, row.Forward));
    }

    const TTovanDatabase empty;
    // An empty database gives no lines, even for a wide window.
    EXPECT_TRUE(SelectBirthdays(empty, 1, 1, 99, 99).empty());
}

// Today is 5 May. Sorting is by distance, and entries on one day keep insertion order (C, A, B by
// index), not name order: 3 May (3), then 1, 2, 4, then 7 May (0).
TEST(SelectBirthdaysTest, SameDayKeepsDatabaseOrder) {
    TTovanDatabase db;
    db.AddBirthday("later day first", 7, 4, 0);
    db.AddBirthday("C", 5, 4, 0);
    db.AddBirthday("A", 5, 4, 0);
    db.AddBirthday("earlier day", 3, 4, 0);
    db.AddBirthday("B", 5, 4, 0);
    std::vector<int> order;
    for (const TSelectedBirthday& line : SelectBirthdays(db, 5, 5, 5, 5))
        order.push_back(line.Index);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 4, 0}));
}

// Odd entries (months and days outside the calendar) and windows long enough to visit a day
// number more than once must come out exactly as the day-by-day selection gives them.
TEST(SelectBirthdaysTest, SameAsDayByDaySelection) {
    TTovanDatabase db;
    // Entries include month indices -1 and 12, day 0, days 40 and 500, and negative days.
    const int entries[][3] = {{1, 0, 1990},    {31, 11, 2000}, {29, 1, 0},     {15, 6, 1970},
                              {15, 6, 1971},   {1, 0, 0},      {5, -1, 1960},  {5, 12, 1961},
                              {0, 0, 1950},    {40, 11, 1940}, {-30, 0, 1930}, {-400, 0, 1920},
                              {500, 11, 1910}, {31, 11, 1},    {1, 0, 2},      {32, 0, 3}};
    for (const auto& e : entries)
        db.AddBirthday("p", e[0], e[1], e[2]);

    // 30 February and 0 January are odd todays. Windows wider than 366 reach a day number more
    // than once, and negative backs or forwards shrink the window.
    const int todays[][2] = {{1, 1}, {31, 12}, {29, 2}, {1, 3}, {15, 7}, {30, 2}, {0, 1}};
    const int windows[][2] = {{0, 0},     {1, 1},     {99, 99}, {0, 366}, {366, 0},
                              {400, 400}, {800, 900}, {5, -3},  {-3, 5},  {1200, 1200}};
    for (const auto& today : todays)
        for (const auto& window : windows) {
            SCOPED_TRACE(testing::Message() << today[0] << "." << today[1] << " back " << window[0]
                                            << " forward " << window[1]);
            EXPECT_EQ(SelectBirthdays(db, today[0], today[1], window[0], window[1]),
                      SelectByDay(db, today[0], today[1], window[0], window[1]));
        }
}

// A window of INT_MAX both ways must not be walked day by day.
TEST(SelectBirthdaysTest, HugeWindowFromTheSettingsStaysFast) {
    TTovanDatabase db;
    db.AddBirthday("normal", 15, 6, 1970);
    db.AddBirthday("odd day", -400, 0, 0);
    // Each day number in the table is reached from three places of the window (last year,
    // this year, next year); a number outside the table from one.
    const TLines lines = SelectBirthdays(db, 1, 1, INT_MAX, INT_MAX);
    // Three lines for "normal", from last, this and next year, plus one for the entry whose day
    // number is outside the table.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Index, 1);
    // Years 1971, 1970 and 1969 are 1970 minus offset -1, 0 and 1.
    EXPECT_EQ(lines[1].Year, 1971);
    EXPECT_EQ(lines[2].Year, 1970);
    EXPECT_EQ(lines[3].Year, 1969);
    // INT_MIN for both back and forward makes an empty window.
    EXPECT_TRUE(SelectBirthdays(db, 1, 1, INT_MIN, INT_MIN).empty());
}

// A 29 February birthday around the end of February of a common year (2027) and a leap year
// (2028), with each choice for years without that day: whether it is past, today or coming,
// its distance in day numbers and the age it shows.
TEST(SelectBirthdaysTest, LeapDayBirthdaysFollowTheChosenDay) {
    // Age is the today year minus Year. 37 in 2027 is 2027 - 1990. On 31 December 2028 the
    // birthday falls in 2029, so Year is 1989 and the age is 39.
    TTovanDatabase db;
    db.AddBirthday("Leap", 29, 1, 1990);

    // In a common year, Keep leaves the birthday on day number 60 (27 Feb to it is 2), February28
    // moves it to 59 and March1 to 61. In a leap year all three stay on 60.
    constexpr TLeapDay keep = TLeapDay::Keep;
    constexpr TLeapDay feb28 = TLeapDay::February28;
    constexpr TLeapDay mar1 = TLeapDay::March1;
    struct TRow {
        TDate Today;
        TLeapDay Choice;
        int When;
        int Distance;
        int Age;
    } const rows[] = {
        {{2027, 2, 27}, keep, 1, 2, 37},
        {{2027, 2, 27}, feb28, 1, 1, 37},
        {{2027, 2, 27}, mar1, 1, 3, 37},
        {{2027, 2, 28}, keep, 1, 1, 37},
        {{2027, 2, 28}, feb28, 0, 0, 37},
        {{2027, 2, 28}, mar1, 1, 2, 37},
        {{2027, 3, 1}, keep, -1, -1, 37},
        {{2027, 3, 1}, feb28, -1, -2, 37},
        {{2027, 3, 1}, mar1, 0, 0, 37},
        {{2027, 3, 2}, keep, -1, -2, 37},
        {{2027, 3, 2}, feb28, -1, -3, 37},
        {{2027, 3, 2}, mar1, -1, -1, 37},
        // In a leap year every choice leaves it on its own day.
        {{2028, 2, 27}, keep, 1, 2, 38},
        {{2028, 2, 27}, feb28, 1, 2, 38},
        {{2028, 2, 27}, mar1, 1, 2, 38},
        {{2028, 2, 28}, keep, 1, 1, 38},
        {{2028, 2, 28}, feb28, 1, 1, 38},
        {{2028, 2, 28}, mar1, 1, 1, 38},
        {{2028, 2, 29}, keep, 0, 0, 38},
        {{2028, 2, 29}, feb28, 0, 0, 38},
        {{2028, 2, 29}, mar1, 0, 0, 38},
        {{2028, 3, 1}, keep, -1, -1, 38},
        {{2028, 3, 1}, feb28, -1, -1, 38},
        {{2028, 3, 1}, mar1, -1, -1, 38},
        {{2028, 3, 2}, keep, -1, -2, 38},
        {{2028, 3, 2}, feb28, -1, -2, 38},
        {{2028, 3, 2}, mar1, -1, -2, 38},
        // The year in which the birthday falls decides, not today's: from 31 December of a
        // common year into a leap year, and from a leap year into a common one.
        {{2027, 12, 31}, feb28, 1, 60, 38},
        {{2027, 12, 31}, mar1, 1, 60, 38},
        {{2028, 12, 31}, keep, 1, 60, 39},
        {{2028, 12, 31}, feb28, 1, 59, 39},
        {{2028, 12, 31}, mar1, 1, 61, 39},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.Today.Day << "." << r.Today.Month << "." << r.Today.Year << " choice "
                     << static_cast<int>(r.Choice));
        // Back 3 and forward 70 reach the birthday from every row, including across 31 December.
        const TLines lines = SelectBirthdays(db, r.Today, 3, 70, r.Choice);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].When, r.When);
        EXPECT_EQ(lines[0].Distance, r.Distance);
        EXPECT_EQ(r.Today.Year - lines[0].Year, r.Age);
    }
}

// A moved 29 February birthday joins the birthdays of its day in database order, and leaves
// nothing behind on its own day number.
TEST(SelectBirthdaysTest, MovedLeapDayBirthdaysKeepDatabaseOrder) {
    TTovanDatabase db;
    db.AddBirthday("Feb28 first", 28, 1, 0); // 0
    db.AddBirthday("Leap", 29, 1, 0);        // 1
    db.AddBirthday("Feb28 last", 28, 1, 0);  // 2
    db.AddBirthday("Mar1", 1, 2, 0);         // 3
    const auto indices = [&db](const TDate& today, int back, int forward, TLeapDay choice) {
        std::vector<int> found;
        for (const TSelectedBirthday& line : SelectBirthdays(db, today, back, forward, choice))
            found.push_back(line.Index);
        return found;
    };
    // Moved to 28 February, Leap (index 1) sorts between the two 28 February entries by database
    // order.
    EXPECT_EQ(indices({2027, 2, 28}, 0, 0, TLeapDay::February28), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(indices({2027, 3, 1}, 0, 0, TLeapDay::March1), (std::vector<int>{1, 3}));
    // Moved to 1 March, Leap comes after both 28 February entries and before Mar1. Nothing is left
    // on day number 60, which would have sorted it before 3.
    EXPECT_EQ(indices({2027, 2, 28}, 0, 3, TLeapDay::March1), (std::vector<int>{0, 2, 1, 3}));
    // Keep gives the same order through day number 60, between 28 February and 1 March.
    EXPECT_EQ(indices({2027, 2, 28}, 0, 3, TLeapDay::Keep), (std::vector<int>{0, 2, 1, 3}));
    // In leap year 2028, February28 leaves Leap on its own day 29 February.
    EXPECT_EQ(indices({2028, 2, 28}, 0, 3, TLeapDay::February28), (std::vector<int>{0, 2, 1, 3}));
}

class TovanLijstTest : public ::testing::Test {
protected:
    // Templates that show which one was chosen and keep every placeholder.
    const TModelTexts Custom{{
        {"birthday past with age", "past+ %day%|%month%|%name%|%age%|year%s%"},
        {"birthday today with age", "today+ %day%|%month%|%name%|%age%|year%s%"},
        {"birthday future with age", "future+ %day%|%month%|%name%|%age%|year%s%"},
        {"birthday past without age", "past- %day%|%month%|%name%|%age%|%s%"},
        {"birthday today without age", "today- %day%|%month%|%name%|%age%|%s%"},
        {"birthday future without age", "future- %day%|%month%|%name%|%age%|%s%"},
    }};

    // Widths and the largest day default to 0, which adds no padding. UpdateText fills Text from
    // the template chosen by When and whether an age is shown.
    std::string Line(const TTeksten& texts, const std::string& name, int day, int month, int year,
                     int when, bool showAge, int currentYear, int nameWidth = 0, int monthWidth = 0,
                     int maxDay = 0) {
        TTovanLijst line;
        line.SetShowAge(showAge);
        line.SetWhen(when);
        line.SetBirthday(name, day, month, year);
        line.SetNameWidth(nameWidth);
        line.SetMonthWidth(monthWidth);
        line.SetMaxDay(maxDay);
        line.UpdateText(texts, currentYear);
        return line.Text;
    }
};

TEST_F(TovanLijstTest, TemplateAndAge) {
    struct Row {
        const char* Label;
        int Year, When;
        bool ShowAge;
        int CurrentYear;
        const char* Text;
    };
    // Month index 4 is May. Age 0 shows as "born", and only ages above 1 replace %s% with "s"; -4
    // stays singular. A zero or negative year, or age switched off, selects the without-age
    // template, which leaves %age% empty and %s% literal.
    const Row rows[] = {
        {"born this year", 2026, 0, true, 2026, "today+ 5|May|Ann|born|year"},
        {"one year", 2025, 0, true, 2026, "today+ 5|May|Ann|1|year"},
        {"two years", 2024, -1, true, 2026, "past+ 5|May|Ann|2|years"},
        {"many years", 1926, 1, true, 2026, "future+ 5|May|Ann|100|years"},
        {"born later than the current year", 2030, 1, true, 2026, "future+ 5|May|Ann|-4|year"},
        {"no year", 0, -1, true, 2026, "past- 5|May|Ann||%s%"},
        {"negative year", -1980, 0, true, 2026, "today- 5|May|Ann||%s%"},
        {"age switched off", 1980, 1, false, 2026, "future- 5|May|Ann||%s%"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        EXPECT_EQ(Line(Custom.Texts, "Ann", 5, 4, r.Year, r.When, r.ShowAge, r.CurrentYear),
                  r.Text);
    }
}

TEST_F(TovanLijstTest, ColumnsArePaddedByCharacters) {
    struct Row {
        const char* Label;
        std::string Name;
        int Day, Month, NameWidth, MonthWidth, MaxDay;
        std::string Text;
    };
    // The cake name is three characters, so a width of 5 adds two spaces even though it is nine
    // bytes.
    const std::string cake = "\xF0\x9F\x8E\x82"; // one character, four bytes
    // A one-digit day gets a leading space once the largest day has two digits. Name and month are
    // padded on the right to their widths and never cut. An unknown month shows empty and is
    // padded to its width; negative widths pad nothing.
    const Row rows[] = {
        {"no padding", "Bo", 3, 0, 0, 0, 9, "3|January|Bo"},
        {"day below 10 with a two-digit day shown", "Bo", 3, 0, 0, 0, 10, " 3|January|Bo"},
        {"two-digit day", "Bo", 12, 0, 0, 0, 31, "12|January|Bo"},
        {"padded name and month", "Bo", 3, 4, 4, 9, 0, "3|May      |Bo  "},
        {"long name not cut", "Alexandra", 3, 4, 4, 3, 0, "3|May|Alexandra"},
        {"4-byte characters count once", cake + "a" + cake, 3, 4, 5, 0, 0,
         "3|May|" + cake + "a" + cake + "  "},
        {"month outside the table", "Bo", 3, 12, 2, 4, 0, "3|    |Bo"},
        {"negative month", "Bo", 3, -1, 2, 0, 0, "3||Bo"},
        {"negative widths", "Bo", 3, 4, -5, -5, 0, "3|May|Bo"},
    };
    const TModelTexts texts({{"birthday today without age", "%day%|%month%|%name%"}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        EXPECT_EQ(Line(texts.Texts, r.Name, r.Day, r.Month, 0, 0, false, 2026, r.NameWidth,
                       r.MonthWidth, r.MaxDay),
                  r.Text);
    }
}

// The example of two future lines on 24 December 2025 with the built-in templates.
TEST_F(TovanLijstTest, BuiltInTemplatesLineUp) {
    const TModelTexts english;
    TTovanDatabase db;
    db.AddBirthday("Bo", 3, 0, 0);
    db.AddBirthday("Anna", 25, 11, 1980);
    db.AddBirthday("Outside", 4, 0, 1990);
    // From 24 December, a 10-day window reaches 25 December and 3 January but not 4 January, at
    // distance 11.
    const TLines selected = SelectBirthdays(db, 24, 12, 0, 10);
    ASSERT_EQ(selected.size(), 2u);
    std::vector<std::string> texts;
    for (const TSelectedBirthday& s : selected) {
        std::string name;
        int day, month, year;
        db.GetBirthday(s.Index, name, day, month, year);
        texts.push_back(
            Line(english.Texts, name, day, month, s.Year, s.When, true, 2025, 4, 8, 25));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"25 December Anna 45 years", " 3 January  Bo  "}));
}

TEST(MonthNameTest, LoadedNamesAndEmptyOutsideTheYear) {
    const TModelTexts dutch({{"January", "januari"}});
    // A loaded key replaces the English name; months absent from the file keep the built-in
    // English, and any index outside 0 to 11 gives an empty string.
    EXPECT_EQ(MonthName(dutch.Texts, 0), "januari");
    EXPECT_EQ(MonthName(dutch.Texts, 11), "December");
    EXPECT_EQ(MonthName(dutch.Texts, -1), "");
    EXPECT_EQ(MonthName(dutch.Texts, 12), "");
    EXPECT_EQ(MonthName(dutch.Texts, INT_MIN), "");
}

} // namespace
