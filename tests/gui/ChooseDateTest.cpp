// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/choosedate.h"

#include "config/SettingsUnit.h"
#include "dialogs/SelectBD.h"
#include "dialogs/UpDown.h"
#include "model/DatabaseClass.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print a failing QString comparison as its UTF-8 text between double quotes.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// What GetCounter hands back, in one comparable value.
struct TCounter {
    int Day = 0;
    // One-based month as GetCounter hands it back; the cases expect 0 whenever no month is chosen
    // in the combo box.
    int Month = 0;
    int Year = 0;
    std::string Title;
    // State of the "Turn flag on this day" check box.
    bool Turn = false;
    // The defaulted comparison checks all five members, so one EXPECT_EQ on a whole counter fails
    // if any single output differs.
    bool operator==(const TCounter&) const = default;
};

// Prints day-month-year, the quoted title and "turn" or "still", so both sides of a failed counter
// comparison can be read.
void PrintTo(const TCounter& c, std::ostream* os) {
    *os << c.Day << '-' << c.Month << '-' << c.Year << " \"" << c.Title << "\" "
        << (c.Turn ? "turn" : "still");
}

// Each test builds its form through Open. The fake platform's Desktop.Modal hook stands in for
// every modal dialog the form runs. Pickers keeps what each birthday picker showed, across all
// Opens of one test.
class ChooseDateTest : public ::testing::Test {
protected:
    TFakePlatform Fake;
    // Birthdays the picker lists; tests fill it before Open, and the form reads it through
    // SetDatabase.
    TTovanDatabase Database;
    // Replaced by every Open, so each loop iteration starts on a fresh form and the previous one
    // is destroyed.
    std::unique_ptr<TChooseDateForm> Form;
    QStringList Pickers; // the picker's rows each time it opened

    // Installs a rejecting Modal hook, so a PickRow set up before Open is overwritten; PickRow
    // must therefore follow Open.
    void Open() {
        Form = std::make_unique<TChooseDateForm>(Fake.Platform());
        Form->SetDatabase(Database);
        // A picker that a test did not expect is recorded and cancelled, never left waiting.
        Fake.Desktop.Modal = [this](QDialog&) {
            Pickers << QStringLiteral("<unexpected>");
            return int(QDialog::Rejected);
        };
        Form->show();
    }

    // A missing child is reported with its object name as a non-fatal failure, and null is
    // returned.
    template <class T = QWidget> T* Find(const char* name) {
        T* child = Form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    QComboBox* Month() { return Find<QComboBox>("MonthCB"); }
    TUpDown* Spin(const char* name) { return Find<TUpDown>(name); }

    // Reads all five outputs of GetCounter into a fresh TCounter, so a comparison covers them
    // together.
    TCounter Counter() const {
        TCounter c;
        Form->GetCounter(c.Day, c.Month, c.Year, c.Title, c.Turn);
        return c;
    }
    // Clears the field and then sends real keystrokes, so the text passes through the field's
    // maximum length and key handling rather than being set directly.
    void Type(const char* name, const QString& text) {
        Edit(name)->clear();
        QTest::keyClicks(Edit(name), text);
    }
    // A month picked by the user; zero-based.
    void Choose(int month) {
        Month()->setCurrentIndex(month);
        Q_EMIT Month()->activated(month);
    }
    // Presses the picker's Ok on `row` (-1: without touching the list), or Cancel.
    void PickRow(int row, bool ok = true) {
        Fake.Desktop.Modal = [this, row, ok](QDialog& dialog) {
            // The reference cast throws std::bad_cast if the modal dialog is not a TSelectBDForm,
            // so any other dialog fails the test.
            auto& picker = dynamic_cast<TSelectBDForm&>(dialog);
            auto* list = picker.findChild<QListWidget*>(QStringLiteral("TovanListBox"));
            QStringList rows;
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
            Pickers << rows.join('|');
            // With -1 the list keeps whatever current row the picker gave it.
            if (row >= 0)
                list->setCurrentRow(row);
            if (ok)
                picker.OkbutClick();
            else
                picker.reject();
            return picker.result();
        };
        QTest::mouseClick(Find<QPushButton>("SelectBDBut"), Qt::LeftButton);
    }
};

// Checks the captions, the bold labels, the month names, the field limits and the counter of a
// fresh form.
TEST_F(ChooseDateTest, OpensWithItsCaptionsAndLimits) {
    Open();
    EXPECT_EQ(Form->windowTitle(), "Choose date");
    EXPECT_EQ(Find<QLabel>("Label4")->text(), "Choose a date you want Tovan to count down to");
    EXPECT_TRUE(Find<QLabel>("Label4")->wordWrap());
    EXPECT_EQ(Find<QPushButton>("SelectBDBut")->text(), "Select persons birthday");
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Day:"}, {"Label2", "Month:"}, {"Label3", "Year:"}, {"Label5", "Title:"}};
    for (const auto& [name, text] : labels) {
        EXPECT_EQ(Find<QLabel>(name)->text(), text);
        EXPECT_TRUE(Find<QLabel>(name)->font().bold()) << name;
    }
    EXPECT_EQ(Find<QCheckBox>("CTurnOnCounterDate")->text(), "Turn flag on this day");
    EXPECT_TRUE(Find<QCheckBox>("CTurnOnCounterDate")->font().bold());
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), "OK");
    // OK is the default button once the focus leaves the birthday button.
    QApplication::setActiveWindow(Form.get());
    Edit("TitleEdit")->setFocus();
    EXPECT_TRUE(Find<QPushButton>("BitBtn1")->isDefault());
    EXPECT_EQ(Find<QPushButton>("BitBtn2")->text(), "Cancel");

    // The month names are compared exactly, with the spellings the form itself uses.
    const QStringList months = {"Januari",   "Februari", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
    QStringList items;
    for (int i = 0; i < Month()->count(); ++i)
        items << Month()->itemText(i);
    EXPECT_EQ(items, months);
    EXPECT_FALSE(Month()->isEditable());
    EXPECT_EQ(Month()->currentIndex(), -1);

    // Day starts at 1 and Year at 0, the lowest positions of spins 1..31 and 0..9999. The maximum
    // lengths 2 and 4 match the digit counts of 31 and 9999.
    EXPECT_EQ(Edit("DayEdit")->text(), "1");
    EXPECT_EQ(Edit("DayEdit")->maxLength(), 2);
    EXPECT_EQ(Edit("YearEdit")->text(), "0");
    EXPECT_EQ(Edit("YearEdit")->maxLength(), 4);
    EXPECT_EQ(Spin("DayUD")->minimum(), 1);
    EXPECT_EQ(Spin("DayUD")->maximum(), 31);
    EXPECT_EQ(Spin("YearUD")->minimum(), 0);
    EXPECT_EQ(Spin("YearUD")->maximum(), 9999);
    // Without wrapping, a step past either end stays at that end, as the spin cases below expect.
    EXPECT_FALSE(Spin("DayUD")->wrapping());
    EXPECT_FALSE(Spin("YearUD")->wrapping());
    EXPECT_EQ(Counter(), (TCounter{1, 0, 0, "", false}));
}

TEST_F(ChooseDateTest, TabGoesFromTheBirthdayButtonThroughTheFields) {
    Open();
    QApplication::setActiveWindow(Form.get());
    ASSERT_NE(Form->focusWidget(), nullptr);
    // Focus starts on the birthday button, which is also why Enter there opens the picker in the
    // close test.
    EXPECT_EQ(Form->focusWidget()->objectName(), "SelectBDBut");
    for (const char* next :
         {"DayEdit", "MonthCB", "YearEdit", "TitleEdit", "CTurnOnCounterDate", "BitBtn1"}) {
        // Each Tab goes to whichever widget holds focus now, so every press continues from the
        // previous one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }
}

TEST_F(ChooseDateTest, SetCounterShowsTheValuesAndGetCounterReadsThemBack) {
    // `in` goes to SetCounter; day, monthIndex, year and title are what the fields then show;
    // `out` is what GetCounter returns.
    struct {
        const char* label;
        TCounter in;
        QString day;
        int monthIndex;
        QString year;
        QString title;
        TCounter out;
    } const cases[] = {
        {"a countdown",
         {25, 12, 2026, "Christmas", true},
         "25",
         11,
         "2026",
         "Christmas",
         {25, 12, 2026, "Christmas", true}},
        {"month 0 chooses none",
         {1, 0, 2027, "x", false},
         "1",
         -1,
         "2027",
         "x",
         {1, 0, 2027, "x", false}},
        {"month 13 chooses none",
         {1, 13, 2027, "x", false},
         "1",
         -1,
         "2027",
         "x",
         {1, 0, 2027, "x", false}},
        {"month -1 chooses none",
         {1, -1, 2027, "x", false},
         "1",
         -1,
         "2027",
         "x",
         {1, 0, 2027, "x", false}},
        {"day and year above the spins",
         {45, 1, 12345, "x", false},
         "31",
         0,
         "9999",
         "x",
         {31, 1, 9999, "x", false}},
        {"day and year below the spins",
         {0, 1, -3, "x", false},
         "1",
         0,
         "0",
         "x",
         {1, 1, 0, "x", false}},
        // The caller's date is shown as it stands; only the user's changes are fitted.
        {"31 February from the file",
         {31, 2, 2027, "x", false},
         "31",
         1,
         "2027",
         "x",
         {31, 2, 2027, "x", false}},
        {"control characters become blanks",
         {1, 1, 2027,
          "a\tb\x01"
          "c\x7f",
          false},
         "1",
         0,
         "2027",
         "a b c ",
         {1, 1, 2027, "a b c ", false}},
        {"UTF-8 title",
         {1, 1, 2027, "Zo\xc3\xab`s birthday", false},
         "1",
         0,
         "2027",
         QString::fromUtf8("Zoë`s birthday"),
         {1, 1, 2027, "Zo\xc3\xab`s birthday", false}},
    };
    // Every case opens a fresh form, so no value carries over from the previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open();
        // For example, month 13 shows index -1 and reads back as month 0. Day 45 and year 12345
        // show "31" and "9999", held at the spin maxima. Day 0 and year -3 show "1" and "0".
        Form->SetCounter(c.in.Day, c.in.Month, c.in.Year, c.in.Title, c.in.Turn);
        EXPECT_EQ(Edit("DayEdit")->text(), c.day);
        EXPECT_EQ(Month()->currentIndex(), c.monthIndex);
        EXPECT_EQ(Edit("YearEdit")->text(), c.year);
        EXPECT_EQ(Edit("TitleEdit")->text(), c.title);
        // The check box simply follows the given flag in every case.
        EXPECT_EQ(Find<QCheckBox>("CTurnOnCounterDate")->isChecked(), c.in.Turn);
        EXPECT_EQ(Counter(), c.out);
    }

    // A second SetCounter does not fit its day into the month of the first.
    Open();
    // Februari from the first call must not cap the 31 given for March in the second call.
    Form->SetCounter(1, 2, 2027, "x", false);
    Form->SetCounter(31, 3, 2027, "y", true);
    EXPECT_EQ(Counter(), (TCounter{31, 3, 2027, "y", true}));

    // A field emptied by the user reads as no digits: the lowest position of its spin.
    Edit("DayEdit")->clear();
    Edit("YearEdit")->clear();
    // An emptied day reads as 1 and an emptied year as 0, while month, title and flag stay as they
    // were.
    EXPECT_EQ(Counter(), (TCounter{1, 3, 0, "y", true}));
}

TEST_F(ChooseDateTest, TheDayIsKeptInsideTheChosenMonth) {
    // Month chosen first (-1: none), then the day typed, then the month chosen again (-1: not).
    struct {
        const char* label;
        int monthBefore;
        QString typed;
        int monthAfter;
        QString shown;
        int day;
    } const cases[] = {
        {"31 typed in Februari", 1, "31", -1, "29", 29},
        {"30 typed in Februari", 1, "30", -1, "29", 29},
        {"29 February in every year", 1, "29", -1, "29", 29},
        {"31 typed in April", 3, "31", -1, "30", 30},
        {"31 typed in December stays", 11, "31", -1, "31", 31},
        {"April chosen on the 31st", -1, "31", 3, "30", 30},
        {"Februari chosen on the 30th", -1, "30", 1, "29", 29},
        {"January chosen on the 31st", 3, "3", 0, "3", 3},
        {"31 without a month stays", -1, "31", -1, "31", 31},
        // Typed text stays as typed; the spin holds it within 1..31.
        {"45 without a month", -1, "45", -1, "45", 31},
        {"45 typed in April", 3, "45", -1, "30", 30},
        {"45 then April", -1, "45", 3, "30", 30},
        {"0 is read as the lowest day", 3, "0", -1, "0", 1},
        {"a letter reads as 0", 3, "x", -1, "x", 1},
        {"a digit and a letter reads the digit", 3, "7x", -1, "7x", 7},
        {"only two characters", -1, "123", -1, "12", 12},
    };
    // Trace of "45 typed in April": index 3 is chosen and "45" is typed. April holds 30 days, so
    // the field shows "30" and the day reads 30. Without a month, "45" stays shown while the day
    // reads 31.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open();
        if (c.monthBefore >= 0)
            Choose(c.monthBefore);
        // Typing keystroke by keystroke makes "123" stop at "12", because the field takes only two
        // characters.
        Type("DayEdit", c.typed);
        if (c.monthAfter >= 0)
            Choose(c.monthAfter);
        EXPECT_EQ(Edit("DayEdit")->text(), c.shown);
        EXPECT_EQ(Counter().Day, c.day);
    }
}

TEST_F(ChooseDateTest, SpinButtonsStepTheFieldWithinTheRangeAndTheMonth) {
    // Group separators would show in a locale that has them, were the year formatted by it.
    const QLocale before;
    // German groups thousands with '.', so a year formatted by the locale would read "1.000". The
    // "year up without separator" case expects "1000".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct {
        const char* label;
        const char* field;
        const char* spin;
        int month;
        QString typed;
        int steps;
        QString shown;
    } const cases[] = {
        {"day up", "DayEdit", "DayUD", -1, "5", 1, "6"},
        {"day down", "DayEdit", "DayUD", -1, "5", -1, "4"},
        {"day stops at 31", "DayEdit", "DayUD", -1, "31", 1, "31"},
        {"day stops at 1", "DayEdit", "DayUD", -1, "1", -1, "1"},
        {"up from 29 in Februari", "DayEdit", "DayUD", 1, "29", 1, "29"},
        {"up from 30 in April", "DayEdit", "DayUD", 3, "29", 2, "30"},
        {"up from a typed 45 stays at 31", "DayEdit", "DayUD", -1, "45", 1, "45"},
        {"down from a typed 45", "DayEdit", "DayUD", -1, "45", -1, "30"},
        {"year up without separator", "YearEdit", "YearUD", -1, "999", 1, "1000"},
        {"year stops at 9999", "YearEdit", "YearUD", -1, "9999", 1, "9999"},
        {"year stops at 0", "YearEdit", "YearUD", -1, "0", -1, "0"},
        {"year down from 2027", "YearEdit", "YearUD", -1, "2027", -2, "2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open();
        if (c.month >= 0)
            Choose(c.month);
        Type(c.field, c.typed);
        // stepBy takes the number of steps, negative for down. "down from a typed 45": the spin
        // holds 31, one step down gives "30" although the field showed "45".
        Spin(c.spin)->stepBy(c.steps);
        EXPECT_EQ(Edit(c.field)->text(), c.shown);
    }

    // The Up and Down keys in a field step it as the buttons do.
    Open();
    Type("YearEdit", "2026");
    // Up in the year field takes 2026 to 2027, as one press of the up button would.
    QTest::keyClick(Edit("YearEdit"), Qt::Key_Up);
    EXPECT_EQ(Edit("YearEdit")->text(), "2027");
    QTest::keyClick(Edit("DayEdit"), Qt::Key_Down);
    // The day field still holds its initial 1, so Down stays at the lower end.
    EXPECT_EQ(Edit("DayEdit")->text(), "1");
    Choose(1);
    Type("DayEdit", "28");
    QTest::keyClick(Edit("DayEdit"), Qt::Key_Up);
    QTest::keyClick(Edit("DayEdit"), Qt::Key_Up);
    // With Februari chosen, 28 goes up once to 29, and the second press is held at 29.
    EXPECT_EQ(Edit("DayEdit")->text(), "29");
    QLocale::setDefault(before);
}

// Pastes "\tx\ny\r" at position 2 of "Party". Each of tab, newline and carriage return becomes a
// blank, so " x y " (5 characters) goes in: the text is "Pa x y rty" and the cursor ends at 2 + 5
// = 7.
TEST_F(ChooseDateTest, TitleTakesNoControlCharacters) {
    Open();
    Type("TitleEdit", "Party");
    QLineEdit* title = Edit("TitleEdit");
    title->setCursorPosition(2);
    QApplication::clipboard()->setText(QStringLiteral("\tx\ny\r"));
    title->paste();
    EXPECT_EQ(title->text(), "Pa x y rty");
    EXPECT_EQ(title->cursorPosition(), 7);
    EXPECT_EQ(Counter().Title, "Pa x y rty");
}

// A title never loses a character without a word: the field says how long a title may be, a
// picked birthday's title fits whole, and a longer title from the settings file is kept.
TEST_F(ChooseDateTest, TitlesAreKeptWholeAndTheLimitIsShownWhereTheUserTypes) {
    Open();
    QLineEdit* title = Edit("TitleEdit");
    const QLabel* limit = Find<QLabel>("TitleLimit");
    EXPECT_TRUE(limit->isVisible());
    EXPECT_EQ(limit->text(), QStringLiteral("At most %1 characters").arg(kMaxTitleLength));
    // A paste beyond the limit stops at it, beside the text that says so.
    title->setText(QString(3000, QLatin1Char('a')));
    EXPECT_EQ(Counter().Title, std::string(kMaxTitleLength, 'a'));

    // The longest allowed name plus "`s birthday" (11 more characters) must come back whole, so
    // the test relies on the title limit holding at least that many.
    const std::string longestName(TTovanDatabase::MaxNameLength, 'n');
    Database.AddBirthday(longestName, 3, 4, 1980);
    Open();
    PickRow(0);
    EXPECT_EQ(Counter().Title, longestName + "`s birthday");

    // Thirty-three characters beyond the limit: SetCounter keeps them all, and a key typed at the
    // end adds nothing.
    const std::string stored = std::string(kMaxTitleLength + 30, 'b') + "end";
    Open();
    Form->SetCounter(10, 2, 2030, stored, false);
    EXPECT_EQ(Counter().Title, stored);
    QTest::keyClick(Edit("TitleEdit"), Qt::Key_End);
    QTest::keyClick(Edit("TitleEdit"), Qt::Key_X);
    EXPECT_EQ(Counter().Title, stored) << "no character beyond what it holds";
}

TEST_F(ChooseDateTest, OkAndCancelCloseWithTheirResults) {
    // Each way of closing is paired with the action that performs it on the form.
    const std::pair<const char*, std::function<void(TChooseDateForm&)>> ways[] = {
        {"OK",
         [](TChooseDateForm& f) {
             QTest::mouseClick(f.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
         }},
        {"Enter in the title",
         [](TChooseDateForm& f) {
             QApplication::setActiveWindow(&f);
             auto* title = f.findChild<QLineEdit*>("TitleEdit");
             title->setFocus();
             QTest::keyClick(title, Qt::Key_Return);
         }},
        {"Cancel",
         [](TChooseDateForm& f) {
             QTest::mouseClick(f.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
         }},
        {"Escape",
         [](TChooseDateForm& f) {
             QTest::keyClick(f.findChild<QLineEdit*>("TitleEdit"), Qt::Key_Escape);
         }},
        {"close box", [](TChooseDateForm& f) { f.close(); }},
    };
    for (const auto& [label, close] : ways) {
        SCOPED_TRACE(label);
        Open();
        close(*Form);
        EXPECT_FALSE(Form->isVisible());
        // Only OK and Enter in the title accept the form; Cancel, Escape and the close box reject
        // it.
        const bool ok = std::string(label) == "OK" || std::string(label) == "Enter in the title";
        EXPECT_EQ(Form->result(), ok ? QDialog::Accepted : QDialog::Rejected);
        // Pickers is never cleared in this loop, so staying empty shows that no way of closing
        // opened the picker.
        EXPECT_TRUE(Pickers.isEmpty());
    }

    // Enter on the birthday button, where the form opens, opens the picker.
    Open();
    QApplication::setActiveWindow(Form.get());
    // The hook left by Open answers the picker, records "<unexpected>" and cancels it, so the form
    // stays open.
    QTest::keyClick(Find<QPushButton>("SelectBDBut"), Qt::Key_Return);
    EXPECT_EQ(Pickers, QStringList{"<unexpected>"});
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(ChooseDateTest, PickingABirthdayCountsToItsNextOccurrence) {
    // The clock stands on 10 June 2026.
    Fake.Clock.Time = QDateTime(QDate(2026, 6, 10), QTime(23, 59));
    struct {
        const char* label;
        int day;
        // Passed to AddBirthday as stored; the month combo box shows the same index.
        int month; // 0..11
        int birthYear;
        QString year;
    } const cases[] = {
        {"yesterday: next year", 9, 5, 1980, "2027"},
        {"today: this year", 10, 5, 1980, "2026"},
        {"tomorrow: this year", 11, 5, 0, "2026"},
        {"last month: next year", 31, 4, 1980, "2027"},
        {"next month: this year", 1, 6, 1980, "2026"},
        {"January: next year", 1, 0, 2030, "2027"},
        {"December: this year", 31, 11, 1900, "2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared each case, so Anna is the only entry and row 0 of the picker.
        Database.Clear();
        Database.AddBirthday("Anna", c.day, c.month, c.birthYear);
        Open();
        // With the clock on 10 June, a birthday on 9 June gives 2027 and one on 10 June gives
        // 2026. Birth years such as 0 or 2030 play no part.
        PickRow(0);
        EXPECT_EQ(Edit("DayEdit")->text(), QString::number(c.day));
        EXPECT_EQ(Month()->currentIndex(), c.month);
        EXPECT_EQ(Edit("YearEdit")->text(), c.year);
    }

    // 29 February around the end of February, and the turn of the year.
    struct {
        QDate today;
        int day;
        int month;
        int year;
    } const around[] = {
        {QDate(2027, 2, 28), 29, 1, 2027}, {QDate(2027, 3, 1), 29, 1, 2028},
        {QDate(2028, 2, 29), 29, 1, 2028}, {QDate(2028, 2, 29), 28, 1, 2029},
        {QDate(2026, 12, 31), 1, 0, 2027}, {QDate(2026, 12, 31), 31, 11, 2026},
        {QDate(2027, 1, 1), 31, 11, 2027},
    };
    for (const auto& a : around) {
        SCOPED_TRACE(a.today.toString(Qt::ISODate).toStdString() + " for " + std::to_string(a.day) +
                     "-" + std::to_string(a.month + 1));
        // NextOccurrenceYear takes a one-based month, hence month + 1. On 28 February 2027, the 29
        // February case gives 2027; on 1 March 2027 it gives 2028. On 31 December 2026, 31
        // December itself still counts as this year.
        EXPECT_EQ(TChooseDateForm::NextOccurrenceYear(a.day, a.month + 1, a.today), a.year);
    }
}

TEST_F(ChooseDateTest, PickingSetsDayMonthAndTitleTogetherAndKeepsTheFlag) {
    Fake.Clock.Time = QDateTime(QDate(2026, 1, 15), QTime(8, 0));
    Database.AddBirthday("Carl", 1, 0, 0);
    // Inserted as Carl, Bert, anna, yet listed "anna|Bert|Carl": the picker sorts without regard
    // to case.
    Database.AddBirthday("Bert", 31, 2, 1970);
    Database.AddBirthday("anna", 25, 11, 1980);
    for (const bool turn : {false, true}) {
        SCOPED_TRACE(turn);
        Open();
        // The flag is set before picking, and the pick must leave it as it was.
        Form->SetCounter(10, 2, 2030, "Old", turn);
        // Bert is the second row; his 31 March is not fitted into Februari.
        PickRow(1);
        EXPECT_EQ(Pickers.last(), "anna|Bert|Carl");
        // Bert's month index 2 reads as March (3). The clock's 15 January 2026 lies before 31
        // March, so the year is 2026.
        EXPECT_EQ(Counter(), (TCounter{31, 3, 2026, "Bert`s birthday", turn}));
        EXPECT_EQ(Edit("DayEdit")->text(), "31");
        EXPECT_EQ(Month()->currentText(), "March");
    }

    // Ok without touching the list takes the first name.
    Open();
    // No SetCounter on this form, so the flag stays false. The first row, anna's 25 December
    // (index 11), gives 25-12-2026.
    PickRow(-1);
    EXPECT_EQ(Counter(), (TCounter{25, 12, 2026, "anna`s birthday", false}));
}

TEST_F(ChooseDateTest, CancelInThePickerChangesNothing) {
    Database.AddBirthday("Anna", 3, 4, 1980);
    Open();
    Form->SetCounter(10, 2, 2030, "Old", true);
    PickRow(0, false);
    // Cancel closes the one picker without a second attempt.
    EXPECT_EQ(Pickers.size(), 1);
    EXPECT_EQ(Counter(), (TCounter{10, 2, 2030, "Old", true}));

    // A database without names: Ok cannot close the picker, so nothing is taken.
    Database.Clear();
    Open();
    Form->SetCounter(10, 2, 2030, "Old", true);
    PickRow(-1);
    // An empty list joins to an empty string.
    EXPECT_EQ(Pickers.last(), "");
    EXPECT_EQ(Counter(), (TCounter{10, 2, 2030, "Old", true}));
}

} // namespace
