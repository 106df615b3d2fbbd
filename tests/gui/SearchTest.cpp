// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/search.h"

#include "model/DatabaseClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a database of five birthdays and a shown search form. Month arguments count from
// zero and a year of 0 means no year, so ("JOHAN", 5, 0, 0) lists as "5 January: JOHAN".
class SearchTest : public ::testing::Test {
protected:
    TTovanDatabase Database;
    std::unique_ptr<TSearchForm> Form;

    void SetUp() override {
        // The names share "an" and "jo" in different cases, three birthdays fall on day 5 and
        // three in March, and "Émile" starts with an accented capital, so each case below
        // separates one rule from the others.
        Database.AddBirthday("Anna Smit", 5, 2, 1970);
        Database.AddBirthday("JOHAN", 5, 0, 0);
        Database.AddBirthday("Johanna", 12, 2, 1985);
        Database.AddBirthday("Piet", 5, 2, 0);
        Database.AddBirthday("Émile", 31, 11, 2001);
        Open();
    }
    void Open() {
        // A fresh form per call drops the one before it, so fields, output and the default button
        // start as on a first opening.
        Form = std::make_unique<TSearchForm>(Database);
        Form->show();
    }

    // A child that is not found records a failure naming it, and the null pointer is still
    // returned to the caller.
    template <class T> T* Find(const char* name) {
        T* child = Form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* Name() { return Find<QLineEdit>("NaamEdit"); }
    QLineEdit* Day() { return Find<QLineEdit>("DayEdit"); }
    QComboBox* Month() { return Find<QComboBox>("MonthCB"); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    // Rows are read top to bottom, so every expected list below also fixes the order of the
    // results.
    QStringList Output() {
        QStringList lines;
        auto* list = Find<QListWidget>("OutputLB");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    // The one default button, by name.
    QString DefaultButton() {
        // Every button that reports itself default is collected, so two defaults would read as
        // "SearchName,SearchBD" and fail any comparison with a single name.
        QStringList defaults;
        for (const char* name : {"SearchName", "SearchBD", "CloseButton"})
            if (Button(name)->isDefault())
                defaults << name;
        return defaults.join(',');
    }
    void TypeName(const QString& text) {
        Name()->clear();
        // QTest types ASCII keys only; other characters arrive as text without a key code.
        for (const QChar c : text) {
            // ASCII goes through keyClick; the "é" of "émile" takes the other branch, sent with
            // Qt::Key_unknown and the character as its text.
            if (c.unicode() < 128)
                QTest::keyClick(Name(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, Name(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    void TypeDay(const QString& text) {
        Day()->clear();
        // Typed key by key, so the field's two-character limit applies: "123" ends as "12".
        QTest::keyClicks(Day(), text);
    }
    // A month picked from the list; -1 leaves the month field empty.
    void PickMonth(int month) {
        // Items count from zero, so 2 picks March and 0 January.
        if (month >= 0)
            Month()->setCurrentIndex(month);
    }
};

TEST_F(SearchTest, OpensEmptyWithCloseAsTheDefaultButton) {
    EXPECT_EQ(Form->windowTitle(), "Search");
    EXPECT_EQ(Name()->text(), "");
    EXPECT_EQ(Day()->text(), "");
    EXPECT_EQ(Day()->maxLength(), 2);
    EXPECT_EQ(Month()->currentText(), "");
    EXPECT_EQ(Month()->count(), 12);
    EXPECT_EQ(Month()->itemText(2), "March");
    EXPECT_TRUE(Month()->isEditable());
    EXPECT_FALSE(Find<QCheckBox>("MatchCase")->isChecked());
    EXPECT_TRUE(Output().isEmpty());
    EXPECT_EQ(DefaultButton(), "CloseButton");
    EXPECT_EQ(Find<QGroupBox>("GroupBox1")->title(), "Search input");
    EXPECT_EQ(Find<QGroupBox>("GroupBox2")->title(), "Search for birthday");
    EXPECT_EQ(Find<QGroupBox>("GroupBox3")->title(), "Search for name");
    EXPECT_EQ(Find<QGroupBox>("GroupBox4")->title(), "Search output");
    // This spin box steps the day number from 0 to 31 and does not wrap; a later test shows it
    // writing into the day field.
    auto* spin = Find<QSpinBox>("UpDown1");
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 31);
    EXPECT_FALSE(spin->wrapping());
}

// Names match anywhere in the text. Without MatchCase the comparison ignores case, accented
// letters included, so "émile" finds "Émile". With it, "an" finds only "Johanna", since "Anna"
// holds "An" and "JOHAN" holds "AN". Empty text lists nothing rather than everything.
TEST_F(SearchTest, SearchesNamesAnywhereWithOrWithoutCase) {
    struct {
        const char* label;
        QString text;
        bool matchCase;
        QStringList lines;
    } const cases[] = {
        {"two small letters in any case",
         "an",
         false,
         {"5 March 1970: Anna Smit", "5 January: JOHAN", "12 March 1985: Johanna"}},
        {"two small letters in that case", "an", true, {"12 March 1985: Johanna"}},
        {"capitals in that case", "JO", true, {"5 January: JOHAN"}},
        {"at the end", "MIT", false, {"5 March 1970: Anna Smit"}},
        {"at the start", "pi", false, {"5 March: Piet"}},
        {"accented capitals found by small ones", "émile", false, {"31 December 2001: Émile"}},
        {"accented letters with case", "émile", true, {}},
        {"no match", "xyz", false, {}},
        {"empty text lists nothing", "", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TypeName(c.text);
        // The box is set in every case, so a box checked by the case before does not carry over.
        Find<QCheckBox>("MatchCase")->setChecked(c.matchCase);
        QTest::mouseClick(Button("SearchName"), Qt::LeftButton);
        EXPECT_EQ(Output(), c.lines);
    }
}

// A day of 0 counts as no day, but "00" with March lists nothing where "0" with March lists all
// three March birthdays. A leading blank is accepted (" 5" finds 5 January), while any other
// non-digit matches nothing. Only a month picked as a list item is used; the same name typed in
// finds nothing.
TEST_F(SearchTest, SearchesBirthdaysByDayMonthOrBoth) {
    struct {
        const char* label;
        QString day;
        int month;     // picked item, -1 for an empty field
        QString typed; // text typed into the month field instead
        QStringList lines;
    } const cases[] = {
        {"nothing given", "", -1, "", {}},
        {"day 0 and no month", "0", -1, "", {}},
        {"day 5 of every month",
         "5",
         -1,
         "",
         {"5 March 1970: Anna Smit", "5 January: JOHAN", "5 March: Piet"}},
        {"every March birthday",
         "",
         2,
         "",
         {"5 March 1970: Anna Smit", "12 March 1985: Johanna", "5 March: Piet"}},
        {"day 0 counts as no day",
         "0",
         2,
         "",
         {"5 March 1970: Anna Smit", "12 March 1985: Johanna", "5 March: Piet"}},
        {"5 March only", "5", 2, "", {"5 March 1970: Anna Smit", "5 March: Piet"}},
        {"two zeros read as day 0", "00", -1, "", {}},
        {"two zeros with a month", "00", 2, "", {}},
        {"a day with a leading blank", " 5", 0, "", {"5 January: JOHAN"}},
        {"a day that is not a number", "5x", -1, "", {}},
        {"not a number with a month", "x", 2, "", {}},
        {"a typed month is not an item", "", -1, "March", {}},
        {"a typed month with a day", "5", -1, "Mar", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Reopened per case, so a day or month left by the case before cannot narrow the search.
        Open();
        TypeDay(c.day);
        PickMonth(c.month);
        if (!c.typed.isEmpty()) {
            QTest::keyClicks(Month(), c.typed);
            // This commits the typed text as the combo's current text, as leaving the field would.
            Q_EMIT Month()->lineEdit()->editingFinished(); // as when the field loses focus
        }
        QTest::mouseClick(Button("SearchBD"), Qt::LeftButton);
        EXPECT_EQ(Output(), c.lines);
    }
}

// The month counts only while its text is an item: "Marchx" finds nothing. Arrow keys step from
// the current item, not from the typed text, so Down from March gives April and Up brings back
// March with its three birthdays.
TEST_F(SearchTest, EditingAPickedMonthAwayFromItMatchesNothing) {
    PickMonth(2);
    QTest::mouseClick(Button("SearchBD"), Qt::LeftButton);
    EXPECT_EQ(Output().size(), 3);
    QTest::keyClick(Month(), Qt::Key_End);
    QTest::keyClicks(Month(), "x");
    // Asserted because the steps after it rely on the edited text.
    ASSERT_EQ(Month()->currentText(), "Marchx");
    QTest::mouseClick(Button("SearchBD"), Qt::LeftButton);
    EXPECT_TRUE(Output().isEmpty());
    // Keys on the field pick the next item from the list.
    QTest::keyClick(Month(), Qt::Key_Down);
    EXPECT_EQ(Month()->currentText(), "April");
    QTest::mouseClick(Button("SearchBD"), Qt::LeftButton);
    EXPECT_TRUE(Output().isEmpty()); // no April birthdays
    QTest::keyClick(Month(), Qt::Key_Up);
    QTest::mouseClick(Button("SearchBD"), Qt::LeftButton);
    EXPECT_EQ(Output().size(), 3);
}

TEST_F(SearchTest, ResultLinesUseFixedEnglishMonthNames) {
    // ResultLine takes a month counted from zero and drops a year of 0 or below, so (1, 0, -3)
    // gives "1 January: Carl". MonthName counts from one, 1 to 12, and gives an empty string
    // outside that range.
    EXPECT_EQ(TSearchForm::ResultLine("Anna", 5, 2, 1970), "5 March 1970: Anna");
    EXPECT_EQ(TSearchForm::ResultLine("Bert", 7, 11, 0), "7 December: Bert");
    EXPECT_EQ(TSearchForm::ResultLine("Carl", 1, 0, -3), "1 January: Carl");
    const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(TSearchForm::MonthName(m), names[m - 1]);
    EXPECT_EQ(TSearchForm::MonthName(0), "");
    EXPECT_EQ(TSearchForm::MonthName(13), "");
}

TEST_F(SearchTest, EnterPressesTheSearchLastEdited) {
    QApplication::setActiveWindow(Form.get());
    TypeName("johan");
    // The default button follows the field edited last: typing a name makes it SearchName, so
    // Return runs the name search, here finding "johan" in "JOHAN" and "Johanna" with case
    // ignored.
    EXPECT_EQ(DefaultButton(), "SearchName");
    QTest::keyClick(Name(), Qt::Key_Return);
    EXPECT_EQ(Output(), (QStringList{"5 January: JOHAN", "12 March 1985: Johanna"}));

    // Typing in the day field after a name search makes Enter run the birthday search.
    TypeDay("12");
    EXPECT_EQ(DefaultButton(), "SearchBD");
    QTest::keyClick(Day(), Qt::Key_Return);
    EXPECT_EQ(Output(), QStringList{"12 March 1985: Johanna"});

    // Picking a month counts as editing the birthday fields, and so does typing into the month
    // list after a name.
    TypeName("piet");
    PickMonth(0);
    EXPECT_EQ(DefaultButton(), "SearchBD");
    TypeName("piet");
    QTest::keyClicks(Month(), "x");
    EXPECT_EQ(DefaultButton(), "SearchBD");
}

TEST_F(SearchTest, SpinButtonsWriteTheDayWithinZeroToThirtyOne) {
    auto* spin = Find<QSpinBox>("UpDown1");
    TypeName("a");
    // Stepping from an empty day gives 1 and, like typing a day, makes SearchBD the default.
    spin->stepUp();
    EXPECT_EQ(Day()->text(), "1");
    EXPECT_EQ(DefaultButton(), "SearchBD");
    // They count on from a typed day and stop at the ends.
    TypeDay("30");
    // From a typed 30, up gives 31 and then stays; from a typed 1, down gives 0 and then stays.
    spin->stepUp();
    EXPECT_EQ(Day()->text(), "31");
    spin->stepUp();
    EXPECT_EQ(Day()->text(), "31");
    TypeDay("1");
    spin->stepDown();
    EXPECT_EQ(Day()->text(), "0");
    spin->stepDown();
    EXPECT_EQ(Day()->text(), "0");
    // At most two characters are typed.
    TypeDay("123");
    EXPECT_EQ(Day()->text(), "12");
}

TEST_F(SearchTest, EscapeAndCloseEndTheDialog) {
    // Escape rejects the form and Close hides it as well; neither changes the database, which
    // still holds five birthdays.
    TypeName("an");
    QTest::keyClick(Name(), Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), QDialog::Rejected);

    Open();
    QTest::mouseClick(Button("CloseButton"), Qt::LeftButton);
    EXPECT_FALSE(Form->isVisible());
    // The database is only read.
    EXPECT_EQ(Database.Count(), 5);
}

} // namespace
