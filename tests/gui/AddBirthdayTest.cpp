// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/addbd.h"

#include "support/FakePlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print QString values in failure messages as quoted UTF-8 text.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Fixture whose form is rebuilt by each Open or OpenPreset, which drops the previous form. Prompts
// outlives every form that reports to it.
class AddBirthdayTest : public ::testing::Test {
protected:
    TFakePrompts Prompts;
    std::unique_ptr<TAddBirthdayForm> Form;

    void Open() {
        Form = std::make_unique<TAddBirthdayForm>(Prompts);
        Form->show();
    }
    // The month is zero-based: 3 shows April. 12 matches no item and leaves the choice empty. Day
    // 0 and a year of 0 or below are shown as empty fields.
    void OpenPreset(const std::string& name, int day, int month, int year) {
        Form = std::make_unique<TAddBirthdayForm>(Prompts, name, day, month, year);
        Form->show();
    }

    template <class T> T* Find(const char* name) {
        T* child = Form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    QComboBox* Month() { return Find<QComboBox>("MonthEdit"); }

    // Clears the field, then types the text character by character, as a user would.
    void Type(const char* name, const QString& text) {
        QLineEdit* edit = Edit(name);
        edit->clear();
        // QTest types ASCII keys only; other characters arrive as text without a key code.
        for (const QChar c : text) {
            // Below 128 a real key is clicked. Anything else is sent as a key event that carries
            // only its text.
            if (c.unicode() < 128)
                QTest::keyClick(edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    // A month picked by the user (-1 leaves the choice alone).
    void Choose(int month) {
        if (month < 0)
            return;
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted by hand to act as that choice.
        Month()->setCurrentIndex(month);
        Q_EMIT Month()->activated(month);
    }
    void ClickOk() { QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton); }
};

TEST_F(AddBirthdayTest, OpensEmptyOrWithTheEntryToChange) {
    Open();
    EXPECT_EQ(Form->windowTitle(), "Add birthday");
    EXPECT_EQ(Edit("NameEdit")->text(), "");
    EXPECT_EQ(Edit("DayEdit")->text(), "");
    EXPECT_EQ(Month()->currentIndex(), -1);
    EXPECT_EQ(Edit("YearEdit")->text(), "");
    // With no month chosen, the largest day allowed is 31.
    EXPECT_EQ(Form->MaxDay(), 31);
    EXPECT_FALSE(Form->Accepted());
    EXPECT_EQ(Month()->count(), 12);
    EXPECT_EQ(Month()->itemText(0), "January");
    EXPECT_EQ(Month()->itemText(11), "December");
    EXPECT_FALSE(Month()->isEditable());
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), "OK");
    EXPECT_TRUE(Find<QPushButton>("BitBtn1")->isDefault());
    EXPECT_EQ(Find<QLabel>("Label4")->text(), "if you don't know the year just leave it empty");

    OpenPreset("Anna Zoë", 30, 3, 1980);
    EXPECT_EQ(Edit("NameEdit")->text(), "Anna Zoë");
    EXPECT_EQ(Edit("DayEdit")->text(), "30");
    EXPECT_EQ(Month()->currentText(), "April");
    EXPECT_EQ(Edit("YearEdit")->text(), "1980");
    EXPECT_EQ(Form->MaxDay(), 30);

    // No year, and a month no item stands for (from a hand-edited file).
    OpenPreset("Bert", 7, 12, 0);
    EXPECT_EQ(Edit("YearEdit")->text(), "");
    EXPECT_EQ(Month()->currentIndex(), -1);
    // Month 12 selects nothing, so the limit stays 31 as with no month.
    EXPECT_EQ(Form->MaxDay(), 31);
    // Day 0 and year -5 both open as empty fields.
    OpenPreset("Carl", 0, 1, -5);
    EXPECT_EQ(Edit("DayEdit")->text(), "");
    EXPECT_EQ(Edit("YearEdit")->text(), "");
}

// Choosing a month fits the typed day into it. "31" with April (3) becomes "30". February (1)
// allows 29 in any year. Text that reads as 0 or less becomes "1". "12x" and " 7" are left as they
// are.
TEST_F(AddBirthdayTest, ChoosingAMonthFitsTheDayIntoIt) {
    struct {
        const char* label;
        QString day;
        int month;
        QString dayAfter;
    } const cases[] = {
        {"31 into April", "31", 3, "30"},
        {"30 into February", "30", 1, "29"},
        {"29 February stays in every year", "29", 1, "29"},
        {"empty becomes 1", "", 0, "1"},
        {"letters read as 0 become 1", "abc", 6, "1"},
        {"negative becomes 1", "-3", 6, "1"},
        {"12 and a letter lies inside the month", "12x", 2, "12x"},
        {"leading blank kept", " 7", 4, " 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open();
        Type("DayEdit", c.day);
        Choose(c.month);
        EXPECT_EQ(Edit("DayEdit")->text(), c.dayAfter);
        // After the choice, MaxDay equals the chosen month's length.
        EXPECT_EQ(Form->MaxDay(), TAddBirthdayForm::MonthLength(c.month));
    }
    // February is counted as 29 days, since the year is unknown when the month is chosen.
    const int lengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(TAddBirthdayForm::MonthLength(m), lengths[m]) << m;
    EXPECT_EQ(TAddBirthdayForm::MonthLength(-1), 31);
}

// Each case has one fault, plus faults later in the check order, and expects the first message.
// The order is: empty name, semicolon, more than 100 characters, day not a number, day out of
// range, no month, year not a number.
TEST_F(AddBirthdayTest, OkChecksTheInputInOrder) {
    struct {
        const char* label;
        QString name;
        QString day;
        int month;
        QString year;
        QString message;
    } const cases[] = {
        {"no name", "", "5", 2, "", "Please enter a name"},
        {"no name comes before a bad day", "", "x", -1, "y", "Please enter a name"},
        {"semicolon inside", "An;na", "5", 2, "", "Character: `;` not allowed!"},
        {"semicolon at the end", "Anna;", "5", 2, "", "Character: `;` not allowed!"},
        {"name of 101 characters", QString(101, QChar(0xE9)), "5", 2, "",
         "A name can have at most 100 characters!"},
        {"empty day", "Anna", "", 2, "", "Day should be a number"},
        {"day and a letter", "Anna", "12a", 2, "", "Day should be a number"},
        {"day and a trailing blank", "Anna", "7 ", 2, "", "Day should be a number"},
        {"day 0", "Anna", "0", 2, "", "Day does not exist"},
        {"day 32 without month", "Anna", "32", -1, "", "Day does not exist"},
        {"31 typed after April", "Anna", "31", 3, "", "Day does not exist"},
        {"day up to 31 passes before the month check", "Anna", "31", -1, "",
         "Please choose a month"},
        {"letters as year", "Anna", "5", 2, "abc", "Year should be a number"},
        {"blank as year", "Anna", "5", 2, " ", "Year should be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Prompts.Asked.clear();
        // A fresh form per case, so no earlier input is carried over.
        Open();
        // April is chosen before the day is typed, so the day is not fitted into it.
        Choose(c.month);
        Type("NameEdit", c.name);
        Type("DayEdit", c.day);
        Type("YearEdit", c.year);
        ClickOk();
        // Exactly one prompt per click on OK, with only an OK button.
        ASSERT_EQ(Prompts.Asked.size(), 1);
        EXPECT_EQ(Prompts.Asked[0].Text, c.message);
        EXPECT_EQ(Prompts.Asked[0].Buttons, TPromptButtons::Ok);
        EXPECT_FALSE(Form->Accepted());
        EXPECT_TRUE(Form->isVisible());
        // Everything stays as the user left it.
        EXPECT_EQ(Edit("NameEdit")->text(), c.name);
        EXPECT_EQ(Edit("DayEdit")->text(), c.day);
        EXPECT_EQ(Month()->currentIndex(), c.month);
    }
}

// Accepted values come back unchanged. A leading blank before the day still reads as 7, though a
// trailing blank is refused above. An empty year gives 0. 29 February is accepted in 1971, though
// that year is not a leap year.
TEST_F(AddBirthdayTest, OkHandsBackTheValuesAsTyped) {
    struct {
        const char* label;
        QString name;
        QString day;
        int month;
        QString year;
        std::string resultName;
        int resultDay;
        int resultYear;
    } const cases[] = {
        {"full birthday", "Anna", "25", 11, "1980", "Anna", 25, 1980},
        {"no year", "Bert", "7", 2, "", "Bert", 7, 0},
        {"29 February without leap year", "Dora", "29", 1, "1971", "Dora", 29, 1971},
        {"leading blank before the day", "Eva", " 7", 4, "", "Eva", 7, 0},
        {"year 0", "Fred", "1", 0, "0", "Fred", 1, 0},
        {"negative year", "Gea", "1", 0, "-5", "Gea", 1, -5},
        {"commas, colons, hyphens", "Smit, J.: Jan-Piet", "3", 5, "", "Smit, J.: Jan-Piet", 3, 0},
        {"blanks are not trimmed", "  ", "3", 5, "", "  ", 3, 0},
        {"accents in UTF-8", "Zoë Émile", "3", 5, "", "Zo\xc3\xab \xc3\x89mile", 3, 0},
        {"100 characters", QString(100, QChar(0xE9)), "3", 5, "",
         [] {
             // 100 é characters in UTF-8: two bytes each, 200 bytes in all.
             std::string name;
             for (int i = 0; i < 100; ++i)
                 name += "\xc3\xa9";
             return name;
         }(),
         3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Prompts.Asked.clear();
        Open();
        Type("NameEdit", c.name);
        Type("DayEdit", c.day);
        Choose(c.month);
        Type("YearEdit", c.year);
        ClickOk();
        // On failure, shows every prompt text joined by bars.
        EXPECT_TRUE(Prompts.Asked.isEmpty()) << Prompts.Texts().join('|').toStdString();
        EXPECT_TRUE(Form->Accepted());
        EXPECT_FALSE(Form->isVisible());
        EXPECT_EQ(Form->result(), QDialog::Accepted);
        EXPECT_EQ(Form->ResultName(), c.resultName);
        EXPECT_EQ(Form->ResultDay(), c.resultDay);
        EXPECT_EQ(Form->ResultMonth(), c.month);
        EXPECT_EQ(Form->ResultYear(), c.resultYear);
    }
}

// Keys cannot put a control character into the name (Tab moves on, Ctrl+Z undoes), but the
// clipboard can, and so can a caller's preset.
TEST_F(AddBirthdayTest, ControlCharactersInTheNameAreRefusedAndKeptForCorrection) {
    // The single message expected for any control character, from a tab to DEL.
    const QString refused = "Line breaks, tabs and other control characters not allowed!";
    struct {
        const char* label;
        std::string preset; // the name the form opens with
        QString typed;      // typed after it
        QString pasted;     // then pasted at the end
        QString message;
    } const cases[] = {
        {"pasted line break", "", "Anna", "\nBert", refused},
        {"pasted CR LF", "", "Anna", "\r\nBert\r\n", refused},
        {"pasted tab", "", "Anna", "\tBert", refused},
        {"pasted Ctrl-Z", "", "Anna", "\x1A", refused},
        {"pasted NUL", "", "An", QString(QChar(0)) + "na", refused},
        {"pasted DEL", "", "Anna", "\x7F", refused},
        {"pasted unit separator", "", "", "\x1F", refused},
        {"only a line break", "", "", "\n", refused},
        {"semicolon is named first", "", "A;", "\nB", "Character: `;` not allowed!"},
        {"preset with a line break", "Anna\nBert", "", "", refused},
        {"preset with Ctrl-Z", "Be\x1Art", "", "", refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Prompts.Asked.clear();
        OpenPreset(c.preset, 5, 2, 0);
        QLineEdit* name = Edit("NameEdit");
        QTest::keyClicks(name, c.typed);
        // Pasted with Ctrl+V, because the clipboard is the only way to put these characters into
        // the field.
        if (!c.pasted.isEmpty()) {
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        }
        const QString entered = name->text();
        // The field must hold every character, so the refusal tested is the form's and not the
        // line edit dropping input.
        ASSERT_EQ(entered, QString::fromStdString(c.preset) + c.typed + c.pasted);
        ClickOk();
        // Exactly this one message. With both a semicolon and a line break, the semicolon is
        // reported.
        EXPECT_EQ(Prompts.Texts(), QStringList{c.message});
        EXPECT_FALSE(Form->Accepted());
        EXPECT_TRUE(Form->isVisible());
        EXPECT_EQ(name->text(), entered) << "kept for correction";

        // Corrected in place, the same form accepts it.
        QString corrected = entered;
        // Removes the control characters, DEL and semicolons. If nothing is left, "X" is used
        // instead, since an empty name would get the name prompt instead.
        corrected.remove(QRegularExpression("[\\x00-\\x1F\\x7F;]"));
        name->setText(corrected.isEmpty() ? "X" : corrected);
        ClickOk();
        EXPECT_TRUE(Form->Accepted());
        // The name handed back is the corrected text, in UTF-8.
        EXPECT_EQ(Form->ResultName(), name->text().toStdString());
    }
}

// Day 30 in April is a valid preset, but 31 typed over it is refused. Accepted unchanged, the
// preset returns its own values.
TEST_F(AddBirthdayTest, PresetThirtiethOfAprilRefusesTheThirtyFirst) {
    OpenPreset("Anna", 30, 3, 1980);
    Type("DayEdit", "31");
    ClickOk();
    EXPECT_EQ(Prompts.Texts(), QStringList{"Day does not exist"});
    EXPECT_FALSE(Form->Accepted());

    // The same preset accepted unchanged hands back what it was given.
    OpenPreset("Anna", 30, 3, 1980);
    ClickOk();
    EXPECT_TRUE(Form->Accepted());
    EXPECT_EQ(Form->ResultName(), "Anna");
    EXPECT_EQ(Form->ResultDay(), 30);
    EXPECT_EQ(Form->ResultMonth(), 3);
    EXPECT_EQ(Form->ResultYear(), 1980);
}

// Three ways to leave the form: Cancel, Escape in a field, and closing the window. Each must
// reject with no prompt.
TEST_F(AddBirthdayTest, CancelEscapeAndCloseBoxAcceptNothing) {
    const std::pair<const char*, std::function<void(TAddBirthdayForm&)>> ways[] = {
        {"Cancel",
         [](TAddBirthdayForm& f) {
             QTest::mouseClick(f.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
         }},
        {"Escape",
         [](TAddBirthdayForm& f) {
             QTest::keyClick(f.findChild<QLineEdit*>("NameEdit"), Qt::Key_Escape);
         }},
        {"close box", [](TAddBirthdayForm& f) { f.close(); }},
    };
    // Each way starts from a new form with a valid entry typed, so only the way of closing
    // differs.
    for (const auto& [label, close] : ways) {
        SCOPED_TRACE(label);
        Open();
        Type("NameEdit", "Anna");
        Type("DayEdit", "5");
        Choose(2);
        close(*Form);
        EXPECT_FALSE(Form->isVisible());
        EXPECT_FALSE(Form->Accepted());
        EXPECT_EQ(Form->result(), QDialog::Rejected);
        EXPECT_TRUE(Prompts.Asked.isEmpty());
    }
}

TEST_F(AddBirthdayTest, EnterPressesOkAndTabFollowsTheFields) {
    Open();
    // Keyboard focus is only moved within the active window, so the form is made active before Tab
    // is tested.
    QApplication::setActiveWindow(Form.get());
    Edit("NameEdit")->setFocus();
    const char* order[] = {"DayEdit", "MonthEdit", "YearEdit"};
    // The Tab order expected is name, day, month, year.
    for (const char* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }
    Type("NameEdit", "Anna");
    Type("DayEdit", "5");
    Choose(2);
    // Return in the year field presses the default OK button.
    QTest::keyClick(Edit("YearEdit"), Qt::Key_Return);
    EXPECT_TRUE(Form->Accepted());
    EXPECT_EQ(Form->ResultMonth(), 2);
}

} // namespace
