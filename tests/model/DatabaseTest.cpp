// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DatabaseClass.h"

#include <chrono>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestData.h"
#include "base/TextFile.h"

// Lets gtest compare and print entries (found by argument lookup, so not in a namespace).
static bool operator==(const TTovane& a, const TTovane& b) {
    // Compares all four fields, so that EXPECT_EQ can compare whole vectors of entries.
    return a.Name == b.Name && a.Day == b.Day && a.Month == b.Month && a.Year == b.Year;
}

static void PrintTo(const TTovane& e, std::ostream* os) {
    *os << "{\"" << e.Name << "\", " << e.Day << ", " << e.Month << ", " << e.Year << "}";
}

namespace {

// Reads every index below Count through GetBirthday. The EXPECT inside flags any index the
// database refuses even though it lies in range.
std::vector<TTovane> Entries(const TTovanDatabase& db) {
    std::vector<TTovane> out;
    for (int i = 0; i < db.Count(); ++i) {
        TTovane e;
        EXPECT_TRUE(db.GetBirthday(i, e.Name, e.Day, e.Month, e.Year));
        out.push_back(e);
    }
    return out;
}

// `count` times "é": each character two bytes in UTF-8.
std::string TwoByteName(int count) {
    std::string name;
    for (int i = 0; i < count; ++i)
        name += "\xC3\xA9";
    return name;
}

// Test data files are read in place from kTestDataDir.
std::string DataFile(const std::string& name) {
    return std::string(kTestDataDir) + "/" + name;
}

// These are the lines SaveToFile writes before the data. Tests put them in front of a line so the
// load sees the shape of a real file.
constexpr const char* kHeader = "!This file is generated automatically.\r\n"
                                "!You can add birthdays manually as well though.\r\n"
                                "!Look at the rest to see how it works\r\n";

// Each test gets a new temporary folder and database. LoadText and ImportText rewrite the same
// file name each time, so calls inside a loop replace the previous file's contents.
class DatabaseTest : public ::testing::Test {
protected:
    TTempDir Dir;
    TTovanDatabase Db;

    // Loads `bytes` as a .tvd file.
    bool LoadText(const std::string& bytes) {
        Dir.Write("test.tvd", bytes);
        Db.SetFileName(Dir.File("test.tvd"));
        return Db.LoadFromFile();
    }
    bool ImportText(const std::string& bytes) {
        Dir.Write("test.lst", bytes);
        Db.SetFileName(Dir.File("test.lst"));
        return Db.ImportOldFormat();
    }
};

TEST_F(DatabaseTest, SaveWritesHeaderAndOneLinePerEntryAndLoadsBackIdentically) {
    Db.AddBirthday("Anna", 25, 11, 1980);
    Db.AddBirthday("Bert", 7, 2, 0);
    // Neither range is checked. The month is saved one higher, so -1 is written as 0. A negative
    // year is not written, which is why it reads back as 0.
    Db.AddBirthday("Neg", -4, -1, -7); // nothing is checked; the year stays unknown
    Db.SetFileName(Dir.File("tovan.tvd"));
    Db.SaveToFile();

    // A line holds month+1, day, name, and the year only when it is above 0. For example, month
    // index 11 is written as "12".
    const std::string expected =
        std::string(kHeader) + "12;25;Anna;1980\r\n3;7;Bert\r\n0;-4;Neg\r\n";
    const std::string first = Dir.Read("tovan.tvd");
    EXPECT_EQ(first, expected);
    // FileText yields exactly the bytes SaveToFile puts in the file.
    EXPECT_EQ(Db.FileText(), expected);

    TTovanDatabase again;
    again.SetFileName(Dir.File("tovan.tvd"));
    ASSERT_TRUE(again.LoadFromFile());
    EXPECT_EQ(Entries(again), (std::vector<TTovane>{
                                  {"Anna", 25, 11, 1980}, {"Bert", 7, 2, 0}, {"Neg", -4, -1, 0}}));
    again.SaveToFile();
    // Saving a file that was just loaded gives the same bytes, so a load-save round trip is
    // stable.
    EXPECT_EQ(Dir.Read("tovan.tvd"), first);
}

// One data line after the header: how each field form loads.
TEST_F(DatabaseTest, LineFieldsFollowTheIntegerRule) {
    struct Row {
        const char* Label;
        std::string Line;
        bool Ok;
        TTovane Entry; // when Ok
    };
    // The month field is one-based in the file and zero-based in an entry, so "12" is stored as
    // 11. Numbers may have leading blanks, a sign, leading zeros, or "$" or "0x" for hexadecimal:
    // "$C" is 12, "0x1F" is 31 and "0x7BC" is 1980. A trailing blank fails, and so does a value
    // outside 32 bits. The month INT_MIN fails because one less would overflow.
    const Row rows[] = {
        {"year", "12;25;Anna;1980", true, {"Anna", 25, 11, 1980}},
        {"no year", "3;7;Bert", true, {"Bert", 7, 2, 0}},
        {"final semicolon", "3;7;Bert;", true, {"Bert", 7, 2, 0}},
        {"year zero", "3;7;Bert;0", true, {"Bert", 7, 2, 0}},
        {"leading zeros, blank before name", "03;07; Bert;1980", true, {" Bert", 7, 2, 1980}},
        {"leading blanks before numbers", "  3;  7;B;  1980", true, {"B", 7, 2, 1980}},
        {"signs", "+3;-7;B;-1980", true, {"B", -7, 2, -1980}},
        {"hexadecimal", "$C;0x1F;Hex;0x7BC", true, {"Hex", 31, 11, 1980}},
        {"no range check", "13;40;X", true, {"X", 40, 12, 0}},
        {"month 0", "0;1;X", true, {"X", 1, -1, 0}},
        {"empty name", "1;2;", true, {"", 2, 0, 0}},
        {"blanks kept in name", "1;2;  two  words ", true, {"  two  words ", 2, 0, 0}},
        {"int max",
         "2147483647;2147483647;X;2147483647",
         true,
         {"X", INT_MAX, INT_MAX - 1, INT_MAX}},
        {"4-byte characters",
         "1;2;\xF0\x9F\x8E\x82 Cake",
         true,
         {"\xF0\x9F\x8E\x82 Cake", 2, 0, 0}},

        {"blank after year", "3;7;Bert;1980 ", false, {}},
        {"blank after month", "3 ;7;Bert", false, {}},
        {"letters in month", "x;5;Carl", false, {}},
        {"one semicolon", "3;7", false, {}},
        {"no semicolon", "Anna", false, {}},
        {"empty day", "3;;Bert", false, {}},
        {"year with more fields", "3;7;Bert;1980;x", false, {}},
        {"month beyond 32 bits", "2147483648;1;X", false, {}},
        {"day beyond 32 bits", "1;-2147483649;X", false, {}},
        {"smallest month has no zero-based value", "-2147483648;1;X", false, {}},
    };
    // Each row is the only data line, so a failing row leaves the database empty.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        EXPECT_EQ(LoadText(std::string(kHeader) + row.Line + "\r\n"), row.Ok);
        if (row.Ok)
            EXPECT_EQ(Entries(Db), std::vector<TTovane>{row.Entry});
        else
            EXPECT_EQ(Db.Count(), 0);
    }
}

// A hand-edited file may hold a tab or another control character: it reads as a blank, the
// entry and the lines after it load, and the next save writes the cleaned line.
TEST_F(DatabaseTest, ControlCharactersInALineReadAsBlanks) {
    struct Row {
        const char* Label;
        std::string Line;
        bool Ok;
        TTovane Entry;       // when Ok
        const char* Written; // the line as SaveToFile writes it, when Ok
    };
    // Each control character, including NUL and DEL, becomes one blank. A tab before a number
    // counts as a leading blank and is dropped. After the year it counts as a trailing blank and
    // fails the line.
    const Row rows[] = {
        {"tab", "12;25;Anna\tSmit;1980", true, {"Anna Smit", 25, 11, 1980}, "12;25;Anna Smit;1980"},
        {"ESC",
         "12;25;\x1B[31mAnna;1980",
         true,
         {" [31mAnna", 25, 11, 1980},
         "12;25; [31mAnna;1980"},
        {"BEL", "12;25;Anna\x07;1980", true, {"Anna ", 25, 11, 1980}, "12;25;Anna ;1980"},
        {"DEL", "12;25;An\x7Fna;1980", true, {"An na", 25, 11, 1980}, "12;25;An na;1980"},
        {"NUL", std::string("3;7;B\0ert", 9), true, {"B ert", 7, 2, 0}, "3;7;B ert"},
        {"tab before the day",
         "12;\t25;Anna;1980",
         true,
         {"Anna", 25, 11, 1980},
         "12;25;Anna;1980"},
        // A blank after the year fails a line, and so does a tab there.
        {"tab after the year", "12;25;Anna;1980\t", false, {}, ""},
    };
    const TTovane bert = {"Bert", 7, 2, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        // The second line shows that loading goes on past a cleaned line.
        EXPECT_EQ(LoadText(kHeader + row.Line + "\r\n3;7;Bert\r\n"), row.Ok);
        if (!row.Ok) {
            EXPECT_EQ(Db.Count(), 0);
            continue;
        }
        EXPECT_EQ(Entries(Db), (std::vector<TTovane>{row.Entry, bert}));
        // The save writes the cleaned name, so the control character is gone from the file.
        Db.SaveToFile();
        EXPECT_EQ(Dir.Read("test.tvd"), kHeader + std::string(row.Written) + "\r\n3;7;Bert\r\n");
    }
}

// Whole files: line ends, encodings, comments, and what a bad line does to the rest.
TEST_F(DatabaseTest, FixtureFilesLoad) {
    const std::vector<TTovane> annaBert = {{"Anna", 25, 11, 1980}, {"Bert", 7, 2, 0}};
    struct Row {
        const char* File;
        bool Ok;
        std::vector<TTovane> Entries;
    };
    // The files cover LF and CR-only line ends, a trailing Ctrl-Z, Windows-1252, a UTF-8 BOM and
    // mixed encodings. Bytes that are not UTF-8 come back as UTF-8: 0xEB becomes "ë" and 0x80
    // becomes "€". A bad line stops the load, and the lines before it stay loaded.
    const Row rows[] = {
        {"tvd-comments.tvd", true, {{"New Year", 1, 0, 0}}},
        {"tvd-unix-lines.tvd", true, annaBert},
        {"tvd-cr-only.tvd", true, annaBert},
        // The earlier versions' end-of-file mark.
        {"tvd-ctrl-z-at-end.tvd", true, annaBert},
        {"tvd-windows-1252.tvd",
         true,
         {{"Zo\xC3\xAB", 7, 2, 0}, {"\xE2\x82\xAC Fund", 1, 3, 1999}}},
        {"tvd-utf8-bom.tvd", true, {{"J\xC3\xBCrgen", 6, 4, 1970}}},
        // Only the line with a Windows-1252 byte is read as Windows-1252.
        {"tvd-mixed-encodings.tvd",
         true,
         {{"Zo\xC3\xAB", 7, 2, 0},
          {"Ren\xC3\xA9"
           "e",
           1, 3, 1999},
          {"\xC5\x81ucja", 2, 4, 1980}}},
        // The third line is valid but comes after the bad one.
        {"tvd-broken-second-line.tvd", false, {{"Anna", 25, 11, 1980}}},
        {"tvd-no-semicolons.txt", false, {}},
        // NUL in a name reads as a blank; a line whose month is no number still ends the load.
        {"tvd-nul-bytes.tvd", false, {{"A B", 2, 0, 0}}},
        // Text after the mark is not dropped unseen.
        {"tvd-ctrl-z-then-text.tvd", false, annaBert},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.File);
        // This entry is added before every load, yet no expected list contains it. A load
        // therefore replaces the earlier entries, even when it fails part way.
        Db.AddBirthday("left over from before", 1, 1, 0);
        Db.SetFileName(DataFile(row.File));
        EXPECT_EQ(Db.LoadFromFile(), row.Ok);
        EXPECT_EQ(Entries(Db), row.Entries);
    }
}

// A byte 26 ends the file; anything but blanks and line ends after it means the file was cut
// there or a name held the byte, and the load must say so instead of dropping the rest.
TEST_F(DatabaseTest, CtrlZEndsTheFileOnlyWhenNothingFollows) {
    const TTovane anna = {"Anna", 25, 11, 1980};
    const TTovane bert = {"Bert", 7, 2, 0};
    struct Row {
        const char* Label;
        std::string Lines; // after the header
        bool Ok;
        std::vector<TTovane> Entries;
    };
    // Only blanks, CR and LF may follow a Ctrl-Z byte. Any other text, or a second mark, fails the
    // load, and the lines before the mark stay loaded.
    const Row rows[] = {
        {"at the end", "12;25;Anna;1980\r\n3;7;Bert\r\n\x1A", true, {anna, bert}},
        {"right after the last line", "12;25;Anna;1980\r\n3;7;Bert\x1A", true, {anna, bert}},
        {"followed by CR LF and blanks", "3;7;Bert\r\n\x1A\r\n  \r\n\t\n", true, {bert}},

        {"followed by a line", "3;7;Bert\r\n\x1A\r\n12;25;Anna;1980\r\n", false, {bert}},
        {"followed by one letter", "3;7;Bert\r\n\032x", false, {bert}},
        {"followed by a second mark", "3;7;Bert\r\n\x1A\x1A", false, {bert}},
        // The line that holds the mark is cut, so it is not taken either.
        {"inside a name", "12;25;Anna;1980\r\n3;7;Be\032rt\r\n4;4;Carl\r\n", false, {anna}},
        {"inside the first line", "3;7;Be\032rt", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        EXPECT_EQ(LoadText(kHeader + row.Lines), row.Ok);
        EXPECT_EQ(Entries(Db), row.Entries);
    }
}

// A name must come back from the file as it went in: no ";" and no control character.
TEST_F(DatabaseTest, AddAndChangeRefuseNamesALineCannotCarry) {
    struct Row {
        const char* Label;
        std::string Name;
        bool Ok;
    };
    // IsValidName refuses ";", every C0 control character and DEL, but allows C1 characters such
    // as U+0081. The empty name is allowed.
    const Row rows[] = {
        {"plain", "Anna", true},
        {"empty", "", true},
        {"blanks", "  two  words ", true},
        {"commas, colons", "Smit, J.: Jan", true},
        {"accents", "Zo\xC3\xAB", true},
        {"4-byte character", "\xF0\x9F\x8E\x82", true},
        {"C1 character from Windows-1252", "\xC2\x81", true},

        {"line break", "Anna\nBert", false},
        {"CR", "Anna\r", false},
        {"CR LF", "Anna\r\nBert", false},
        {"tab", "Anna\tBert", false},
        {"Ctrl-Z", "Be\032rt", false},
        {"NUL", std::string("A\0B", 3), false},
        {"unit separator", "\x1F", false},
        {"DEL", "Anna\x7F", false},
        {"semicolon", "An;na", false},
    };
    Db.SetFileName(Dir.File("tovan.tvd"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        EXPECT_EQ(TTovanDatabase::IsValidName(row.Name), row.Ok);
        // The list is rebuilt for every row so each starts with one entry at index 0. AddBirthday
        // appends at index 1 and ChangeBirthday rewrites index 0, which is why the reloaded order
        // is the changed entry first, then the added one.
        Db.Clear();
        EXPECT_TRUE(Db.AddBirthday("Before", 1, 0, 0));
        EXPECT_EQ(Db.AddBirthday(row.Name, 2, 1, 1990), row.Ok);
        EXPECT_EQ(Db.ChangeBirthday(0, row.Name, 3, 2, 0), row.Ok);
        // A refused name leaves the list as it was: both the add and the change fail.
        if (!row.Ok) {
            EXPECT_EQ(Entries(Db), (std::vector<TTovane>{{"Before", 1, 0, 0}}));
            continue;
        }
        // What was taken reads back the same.
        Db.SaveToFile();
        TTovanDatabase again;
        again.SetFileName(Dir.File("tovan.tvd"));
        EXPECT_TRUE(again.LoadFromFile());
        EXPECT_EQ(Entries(again),
                  (std::vector<TTovane>{{row.Name, 3, 2, 0}, {row.Name, 2, 1, 1990}}));
    }
}

// A missing file is a successful load that keeps the current entries. The read check shows that
// the load does not create the file either.
TEST_F(DatabaseTest, MissingFileLoadsAsSuccessAndKeepsEntries) {
    Db.AddBirthday("Anna", 25, 11, 1980);
    Db.SetFileName(Dir.File("absent.tvd"));
    EXPECT_TRUE(Db.LoadFromFile());
    EXPECT_EQ(Entries(Db), (std::vector<TTovane>{{"Anna", 25, 11, 1980}}));
    EXPECT_EQ(Dir.Read("absent.tvd"), "<missing>");
}

// Read and write failures throw TFileError with a message naming the path and a reason from the
// system. The list stays as it was.
TEST_F(DatabaseTest, FileSystemErrorsThrowWithTheSystemReason) {
    Db.AddBirthday("Anna", 25, 11, 1980);
    // Exists, but reading it fails (EIO) even for root.
    Db.SetFileName("/proc/self/mem");
    try {
        Db.LoadFromFile();
        ADD_FAILURE() << "no error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Message(), "Unable to read /proc/self/mem");
        EXPECT_FALSE(e.Reason().empty());
    }
    EXPECT_EQ(Db.Count(), 1) << "a failed read keeps the entries";

    // Unlike LoadFromFile, ImportOldFormat treats a missing file as an error.
    Db.SetFileName(Dir.File("absent.lst"));
    EXPECT_THROW(Db.ImportOldFormat(), TFileError);
    EXPECT_EQ(Db.Count(), 1);

    Db.SetFileName(Dir.File("no-such-folder/tovan.tvd"));
    try {
        Db.SaveToFile();
        ADD_FAILURE() << "no error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + Dir.File("no-such-folder/tovan.tvd"));
        // This is the system text for ENOENT, since the folder does not exist.
        EXPECT_EQ(e.Reason(), "No such file or directory");
    }
}

// P999 at index Capacity-1 with names counted from P0 puts Capacity at 1000. Loading or importing
// one entry more fails, and the database stays filled up to Capacity.
TEST_F(DatabaseTest, CapacityRefusesTheThousandAndFirst) {
    std::string file;
    for (int i = 0; i < TTovanDatabase::Capacity; ++i)
        file += "1;1;P" + std::to_string(i) + "\r\n";
    EXPECT_TRUE(LoadText(file));
    EXPECT_EQ(Db.Count(), TTovanDatabase::Capacity);

    EXPECT_FALSE(Db.AddBirthday("one too many", 1, 0, 0));
    EXPECT_EQ(Db.Count(), TTovanDatabase::Capacity);
    // A refused add leaves the last entry in place, so nothing was overwritten.
    EXPECT_EQ(Db.GetName(TTovanDatabase::Capacity - 1), "P999");

    EXPECT_FALSE(LoadText(file + "2;2;P1000\r\n"));
    EXPECT_EQ(Db.Count(), TTovanDatabase::Capacity) << "a full database tells the caller why";
    // The line past Capacity is not taken.
    EXPECT_FALSE(Db.HasBirthday("P1000", 2, 1, 0));

    std::string old = "January,1:";
    for (int i = 0; i <= TTovanDatabase::Capacity; ++i)
        old += "P" + std::to_string(i) + ",";
    EXPECT_FALSE(ImportText(old));
    EXPECT_EQ(Db.Count(), TTovanDatabase::Capacity);
}

TEST_F(DatabaseTest, IndexOperationsRefuseOutOfRange) {
    Db.AddBirthday("Anna", 25, 11, 1980);
    Db.AddBirthday("Bert", 7, 2, 0);
    Db.AddBirthday("Carl", 1, 0, 1999);

    std::string name = "unchanged";
    int day = -1, month = -1, year = -1;
    // The bad indexes are below zero, equal to Count, and INT_MAX. Getters leave their
    // out-parameters untouched and GetName returns "". Delete and change return false and remove
    // nothing.
    for (const int bad : {-1, 3, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Db.GetBirthday(bad, name, day, month, year));
        EXPECT_EQ(name, "unchanged");
        EXPECT_EQ(day, -1);
        EXPECT_EQ(Db.GetName(bad), "");
        EXPECT_FALSE(Db.DeleteBirthday(bad));
        EXPECT_FALSE(Db.ChangeBirthday(bad, "X", 1, 1, 1));
        EXPECT_EQ(Db.Count(), 3);
    }

    EXPECT_TRUE(Db.ChangeBirthday(1, "Berta", 8, 3, 1990));
    // Deleting index 0 shifts the later entries down, so the changed entry is now first.
    EXPECT_TRUE(Db.DeleteBirthday(0));
    EXPECT_EQ(Entries(Db), (std::vector<TTovane>{{"Berta", 8, 3, 1990}, {"Carl", 1, 0, 1999}}));
    EXPECT_TRUE(Db.DeleteBirthday(1));
    EXPECT_TRUE(Db.DeleteBirthday(0));
    EXPECT_EQ(Db.Count(), 0);
    EXPECT_FALSE(Db.DeleteBirthday(0));
}

// Every field is compared exactly: case, trailing blanks, day, month and year all count, and year
// 0 does not match a known year.
TEST_F(DatabaseTest, HasBirthdayComparesEveryFieldExactly) {
    Db.AddBirthday("Anna", 25, 11, 1980);
    EXPECT_TRUE(Db.HasBirthday("Anna", 25, 11, 1980));
    EXPECT_FALSE(Db.HasBirthday("anna", 25, 11, 1980));
    EXPECT_FALSE(Db.HasBirthday("Anna ", 25, 11, 1980));
    EXPECT_FALSE(Db.HasBirthday("Anna", 24, 11, 1980));
    EXPECT_FALSE(Db.HasBirthday("Anna", 25, 10, 1980));
    EXPECT_FALSE(Db.HasBirthday("Anna", 25, 11, 0));
}

// Assign copies the file name, the program folder and every entry, replacing what the target held.
// Later changes to the copy leave the source alone.
TEST_F(DatabaseTest, AssignMakesAnIndependentCopy) {
    Db.SetFileName("a.tvd");
    Db.SetProgramDir("/opt/tovan/");
    Db.AddBirthday("Anna", 25, 11, 1980);
    Db.AddBirthday("Anna", 25, 11, 1980); // duplicates are kept
    Db.AddBirthday("Bert", 7, 2, 0);

    TTovanDatabase copy;
    copy.AddBirthday("replaced", 1, 1, 1);
    copy.Assign(Db);
    EXPECT_EQ(copy.GetFileName(), "a.tvd");
    EXPECT_EQ(copy.GetProgramDir(), "/opt/tovan/");
    EXPECT_EQ(Entries(copy), Entries(Db));

    copy.DeleteBirthday(0);
    copy.ChangeBirthday(0, "Changed", 1, 1, 1);
    EXPECT_EQ(Db.Count(), 3);
    EXPECT_EQ(Db.GetName(0), "Anna");
    EXPECT_EQ(Db.GetName(1), "Anna");

    // Assigning a database to itself must not empty it.
    Db.Assign(Db);
    EXPECT_EQ(Db.Count(), 3) << "assigning to itself keeps the entries";

    // Clear drops only the entries, so the file name and program folder stay.
    Db.Clear();
    EXPECT_EQ(Db.Count(), 0);
    EXPECT_EQ(Db.GetFileName(), "a.tvd");
    EXPECT_EQ(Db.GetProgramDir(), "/opt/tovan/");
}

// Days are counted in a leap-year calendar every year: 29 February is 60, 1 March is 61 and 31
// December is 366. A month below 1 counts as January and one above 12 as December, so day 5 of
// month 13 is 335 + 5 = 340. Days are not checked: day -3 of March is 60 - 3 = 57. Day INT_MAX in
// December comes out as INT_MAX, not as an overflowed value.
TEST(DayOfYearTest, FixedLeapYearNumbers) {
    struct Row {
        int Day, Month, Expected;
    };
    const Row rows[] = {
        {1, 1, 1},
        {31, 1, 31},
        {1, 2, 32},
        {28, 2, 59},
        {29, 2, 60},
        {30, 2, 61},
        {1, 3, 61},
        {1, 4, 92},
        {1, 5, 122},
        {1, 6, 153},
        {1, 7, 183},
        {1, 8, 214},
        {1, 9, 245},
        {1, 10, 275},
        {1, 11, 306},
        {1, 12, 336},
        {31, 12, 366},
        {5, 0, 5},
        {5, -9, 5},
        {5, 13, 340},
        {0, 1, 0},
        {-3, 3, 57},
        {INT_MAX, 12, INT_MAX},
        {INT_MIN, 1, INT_MIN},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TTovanDatabase::DayOfYear(r.Day, r.Month), r.Expected) << r.Day << "." << r.Month;
    // Entries carry zero-based months; out of range they count as January or December.
    EXPECT_EQ(TTovanDatabase::EntryDayOfYear(29, 1), 60);
    EXPECT_EQ(TTovanDatabase::EntryDayOfYear(1, -1), 1);
    // Month INT_MAX counts as December, so 1 December gives 336.
    EXPECT_EQ(TTovanDatabase::EntryDayOfYear(1, INT_MAX), 336);
}

// The last entry's month index 12 counts as December, so it matches 366 along with both 31
// December entries.
TEST_F(DatabaseTest, FindByDayOfYearReturnsIndexesInDatabaseOrder) {
    Db.AddBirthday("Dec31 a", 31, 11, 0);
    Db.AddBirthday("Feb28", 28, 1, 0);
    Db.AddBirthday("Feb29", 29, 1, 2000);
    Db.AddBirthday("Mar1", 1, 2, 0);
    Db.AddBirthday("Dec31 b", 31, 11, 1950);
    Db.AddBirthday("month 13", 31, 12, 0);

    std::vector<int> indices = {42, 43, 44}; // stale contents are dropped
    // The vector is cleared and then filled with matching indexes in database order, and the
    // return value is their count.
    EXPECT_EQ(Db.FindByDayOfYear(366, indices), 3);
    EXPECT_EQ(indices, (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(Db.FindByDayOfYear(60, indices), 1);
    EXPECT_EQ(indices, std::vector<int>{2});
    EXPECT_EQ(Db.FindByDayOfYear(1, indices), 0);
    EXPECT_TRUE(indices.empty());
}

// Importing replaces the entries that were there. An unknown month name becomes month index -1,
// and so does an empty name between two commas. The success result follows the file's last line.
TEST_F(DatabaseTest, ImportsTheEarlierFormat) {
    Db.AddBirthday("left over", 1, 1, 0);
    Db.SetFileName(DataFile("old-format.lst"));
    EXPECT_TRUE(Db.ImportOldFormat()) << "the last line decides";
    EXPECT_EQ(Entries(Db), (std::vector<TTovane>{
                               {"John", 5, 0, 1965},
                               {"Mary", 5, 0, 1970},
                               {"Dovu", 5, 0, 0},
                               {"Eva", 29, 1, 0},
                               {"Zed", 3, -1, 0}, // unknown month name
                               {"", 3, -1, 0},    // between two commas
                               {"Last", 31, 11, 2001},
                           }));
}

TEST_F(DatabaseTest, EarlierFormatLines) {
    struct Row {
        const char* Label;
        std::string Text;
        bool Ok;
        std::vector<TTovane> Entries;
    };
    // A line reads "Month,day:name,name" with an optional "(yyyy)" after a name. A bad year drops
    // only that name, and the result follows the last name and the last line. Cutting out "(1965)"
    // leaves the blanks on both sides, which is why "Ann (1965) Jr" becomes "Ann  Jr". A name of
    // 101 characters, or one holding ";", fails the import.
    const Row rows[] = {
        {"all lines skipped", "!only a comment\r\n\f\r\n", true, {}},
        {"no names", "March,3:", true, {}},
        {"bad day, no names", "March,x:", false, {}},
        {"no colon", "March,3 Ann", false, {}},
        {"bad day drops the names", "March,3x:Ann,Bob", false, {}},
        {"month name must match exactly", "march,3:Ann", true, {{"Ann", 3, -1, 0}}},
        {"no comma at all", "3:Ann", true, {{"Ann", 3, -1, 0}}},
        {"bad year, last name fine", "April,1:Ann (19x5),Bob", true, {{"Bob", 1, 3, 0}}},
        {"last name with bad year", "April,1:Ann,Bob (19x5)", false, {{"Ann", 1, 3, 0}}},
        {"short year", "April,1:Ann (65)", false, {}},
        {"text after the year", "April,1:Ann (1965) Jr", true, {{"Ann  Jr", 1, 3, 1965}}},
        {"blanks and tabs trimmed", "April,1: \tAnn B\t ", true, {{"Ann B", 1, 3, 0}}},
        {"one character after the year", "April,1:Bo(1965)x", true, {{"Box", 1, 3, 1965}}},
        {"bad line before a good one", "April,x:Ann\r\nMay,2:Bob", true, {{"Bob", 2, 4, 0}}},
        {"good line before a bad one", "May,2:Bob\r\nApril,x:Ann", false, {{"Bob", 2, 4, 0}}},
        // Control characters read as blanks, before the blanks around a name are trimmed.
        {"tab inside a name", "May,2:Bo\tb,Ann", true, {{"Bo b", 2, 4, 0}, {"Ann", 2, 4, 0}}},
        {"escape before a name", "May,2:\x1B Bob\x07", true, {{"Bob", 2, 4, 0}}},
        // A name the .tvd file could not carry fails the import, also when it is not the last.
        {"semicolon in a name", "May,2:Ann;Bob", false, {}},
        {"semicolon before a year", "May,2:Bo;b (1970),Ann", false, {{"Ann", 2, 4, 0}}},
        // "(1970)" is cut as six characters; a wide closing bracket is not cut in half.
        {"wide closing bracket",
         "May,2:Zo\xC3\xAB (1970\xEF\xBC\x89",
         true,
         {{"Zo\xC3\xAB", 2, 4, 1970}}},
        {"letter after the year", "May,2:Bo (1970\xC3\xA9x", true, {{"Bo x", 2, 4, 1970}}},
        {"name of 100 characters",
         "May,2:" + std::string(100, 'n'),
         true,
         {{std::string(100, 'n'), 2, 4, 0}}},
        {"name of 100 two-byte characters",
         "May,2:" + TwoByteName(100),
         true,
         {{TwoByteName(100), 2, 4, 0}}},
        {"name of 101 characters",
         "May,2:" + std::string(101, 'n') + ",Ann",
         false,
         {{"Ann", 2, 4, 0}}},
        {"Ctrl-Z at the end", "May,2:Bob\r\n\x1A\r\n", true, {{"Bob", 2, 4, 0}}},
        {"Ctrl-Z inside a name", "May,2:Bob\r\nMay,3:Ca\032rl,Dora\r\n", false, {{"Bob", 2, 4, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        EXPECT_EQ(ImportText(row.Text), row.Ok);
        EXPECT_EQ(Entries(Db), row.Entries);
        // What the import took is what its saved file reads back.
        Db.SetFileName(Dir.File("imported.tvd"));
        Db.SaveToFile();
        TTovanDatabase saved;
        saved.SetFileName(Dir.File("imported.tvd"));
        EXPECT_TRUE(saved.LoadFromFile());
        EXPECT_EQ(Entries(saved), row.Entries);
    }
}

// Names typed or copied are limited in characters; a file may hold longer ones, which load.
TEST_F(DatabaseTest, NewNamesHaveALengthLimitLoadedOnesDoNot) {
    // The limit counts characters, not bytes. Here 100 two-byte characters fit, and one more
    // character is refused.
    const std::string e = "\xC3\xA9"; // one character, two bytes
    std::string fits, tooLong;
    for (std::size_t i = 0; i < TTovanDatabase::MaxNameLength; ++i)
        fits += e;
    tooLong = fits + "x";
    ASSERT_EQ(TTovanDatabase::MaxNameLength, 100u);

    EXPECT_TRUE(Db.AddBirthday(fits, 1, 0, 0));
    EXPECT_FALSE(Db.AddBirthday(tooLong, 1, 0, 0));
    EXPECT_FALSE(Db.ChangeBirthday(0, tooLong, 2, 1, 0));
    EXPECT_TRUE(Db.ChangeBirthday(0, "Ann", 2, 1, 0));
    EXPECT_EQ(Entries(Db), (std::vector<TTovane>{{"Ann", 2, 1, 0}}));

    // A loaded file is not held to the limit, so the longer name loads as it stands.
    EXPECT_TRUE(LoadText("1;1;" + tooLong + "\r\n"));
    EXPECT_EQ(Db.GetName(0), tooLong);
}

TEST(MonthFromNameTest, ExactNamesOnly) {
    // Only exact, case-sensitive names match, in either spelling for January and February.
    // Anything else, including added blanks, gives 0.
    const std::pair<const char*, int> rows[] = {
        {"January", 1},   {"Januari", 1},  {"February", 2},  {"Februari", 2},  {"March", 3},
        {"April", 4},     {"May", 5},      {"June", 6},      {"July", 7},      {"August", 8},
        {"September", 9}, {"October", 10}, {"November", 11}, {"December", 12}, {"january", 0},
        {" May", 0},      {"May ", 0},     {"", 0},          {"Maart", 0},
    };
    for (const auto& [name, month] : rows)
        EXPECT_EQ(TTovanDatabase::MonthFromName(name), month) << '"' << name << '"';
}

// A quadratic reader (erasing from the front of a string per field or per line) takes minutes
// here; a linear one well under a second.
TEST_F(DatabaseTest, TenMegabyteFilesLoadInLinearTime) {
    using Clock = std::chrono::steady_clock;
    // About 10 MiB of comment lines precede a data line whose name is 10 MiB long, so both long
    // runs of lines and a long field are covered.
    const std::size_t size = 10 * 1024 * 1024;

    std::string tvd;
    tvd.reserve(size + 64);
    while (tvd.size() < size)
        tvd += "!a comment line that only takes room in the file\r\n";
    tvd += "2;29;Dora;2000\r\n1;1;" + std::string(size, 'n') + "\r\n";
    auto start = Clock::now();
    EXPECT_TRUE(LoadText(tvd));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(Db.Count(), 2);
    EXPECT_EQ(Db.GetName(1).size(), size);

    // Five million names on one line: the names after the capacity are still read.
    std::string old = "May,1:";
    old.reserve(size + 16);
    while (old.size() < size)
        old += "x,";
    old += "y (1965)";
    start = Clock::now();
    EXPECT_FALSE(ImportText(old));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(Db.Count(), TTovanDatabase::Capacity);
}

} // namespace
