// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SelectBD.h"

#include "BirthdayListHelpers.h"
#include "model/DatabaseClass.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// gtest uses this overload when it prints QString values in failed expectations, so a mismatch
// shows the text in quotes and not as raw bytes.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Each test fills Database before calling Open(). The picker reads the database when it is built,
// so changes made after Open() do not reach the list.
class SelectBirthdayTest : public ::testing::Test {
protected:
    TTovanDatabase Database;
    // Each Open() replaces this pointer, which destroys the dialog from the previous Open().
    std::unique_ptr<TSelectBDForm> Picker;

    // This builds a fresh dialog over the current database contents with no parent and shows it.
    // Tests call it again to start over after Ok or Cancel has hidden the dialog.
    void Open() {
        Picker = std::make_unique<TSelectBDForm>(nullptr, Database);
        Picker->show();
    }
    // The child is found by its objectName. A missing child is recorded as a failure that carries
    // the name, and nullptr is still returned.
    template <class T = QWidget> T* Find(const char* name) {
        T* child = Picker->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QListWidget* List() { return Find<QListWidget>("TovanListBox"); }
    QLabel* Detail() { return Find<QLabel>("TovaneLabel1"); }
    // The out-values start at -1, so any value GetSelection leaves untouched shows as -1. The
    // result is packed as "name;day;month;year", for example "Anna;25;11;1980".
    QString Selection() const {
        std::string name;
        int day = -1;
        int month = -1;
        int year = -1;
        Picker->GetSelection(name, day, month, year);
        return QStringLiteral("%1;%2;%3;%4")
            .arg(QString::fromStdString(name))
            .arg(day)
            .arg(month)
            .arg(year);
    }
    // A click on a row as the user makes it.
    void Click(int row) {
        // This is the row's rectangle in viewport coordinates. Clicking its centre goes through
        // the view's own mouse handling, so the current row and the selection change as they would
        // for a user.
        const QRect place = List()->visualItemRect(List()->item(row));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, place.center());
    }
};

TEST_F(SelectBirthdayTest, ListsTheNamesAsTheEditBirthdaysListDoes) {
    // The month is passed 0-based. Day 1 with month 0 shows in the detail label as "1-1".
    Database.AddBirthday("Carl", 1, 0, 0);
    Database.AddBirthday("ANNA", 2, 1, 0);
    Database.AddBirthday("bert", 3, 2, 0);
    Database.AddBirthday("anna", 4, 3, 0);
    Database.AddBirthday("Émile", 5, 4, 0);
    Open();
    EXPECT_EQ(Picker->windowTitle(), "SelectBDForm");
    EXPECT_EQ(Find<QPushButton>("Okbut")->text(), "Ok");
    EXPECT_TRUE(Find<QPushButton>("Okbut")->isDefault());
    EXPECT_EQ(Find<QPushButton>("CancBut")->text(), "Cancel");
    EXPECT_TRUE(Detail()->font().bold());
    EXPECT_EQ(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Equal lower-cased names keep database order; "É" sorts after the ASCII letters.
    EXPECT_EQ(Rows(List()), (QStringList{"ANNA", "anna", "bert", "Carl", "Émile"}));
    // Opening makes row 0 current but selects nothing, and the detail stays empty until a row is
    // clicked.
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    EXPECT_EQ(Detail()->text(), "");
    // The window has a fixed size of at least 177 by 356.
    EXPECT_EQ(Picker->minimumSize(), Picker->maximumSize());
    EXPECT_GE(Picker->width(), 177);
    EXPECT_GE(Picker->height(), 356);

    // The picker keeps its own copy.
    Database.Clear();
    // Row 3 of the sorted list ANNA, anna, bert, Carl, Émile is Carl. Day 1 and month 0 give
    // "Carl, 1-1", which comes from the picker's copy after Clear().
    Click(3);
    EXPECT_EQ(Detail()->text(), "Carl, 1-1");
}

TEST_F(SelectBirthdayTest, DetailsOfTheCurrentRowAreCutAfter23Characters) {
    struct {
        const char* label;
        std::string name;
        int year;
        QString full;
        QString shown;
    } const lengths[] = {
        // "name, 1-1" adds 5 characters, "-1970" 5 more.
        {"23 characters whole", std::string(18, 'a'), 0, QString(18, 'a') + ", 1-1",
         QString(18, 'a') + ", 1-1"},
        {"24 characters cut to 21", std::string(19, 'a'), 0, QString(19, 'a') + ", 1-1",
         QString(19, 'a') + ", .."},
        {"a year makes it longer", std::string(14, 'b'), 1970, QString(14, 'b') + ", 1-1-1970",
         QString(14, 'b') + ", 1-1-1.."},
        {"short with a year", "Anna", 1970, "Anna, 1-1-1970", "Anna, 1-1-1970"},
        {"a long name", "Carl Alexander Vandenberghe", 1975,
         "Carl Alexander Vandenberghe, 1-1-1975", "Carl Alexander Vanden.."},
        {"no year", "Bert", 0, "Bert, 1-1", "Bert, 1-1"},
        {"year below 0 hidden", "Bert", -4, "Bert, 1-1", "Bert, 1-1"},
        {"characters, not bytes", "Zoë Ëlla Émile Ø", 0, "Zoë Ëlla Émile Ø, 1-1",
         "Zoë Ëlla Émile Ø, 1-1"},
        {"markup shown as typed", "<b>Bo</b> & Co", 0, "<b>Bo</b> & Co, 1-1",
         "<b>Bo</b> & Co, 1-1"},
    };
    // A text longer than 23 characters keeps its first 21 characters and gets "..". For example,
    // 19 a's plus ", 1-1" is 24 characters, so 19 a's plus ", " and then ".." are shown. Years of
    // 0 and below are left out.
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.label);
        Database.Clear();
        // "0 first" sorts ahead of every case's name. That puts the case in row 1, and the click
        // moves the current row off row 0.
        Database.AddBirthday("0 first", 2, 1, 0);
        Database.AddBirthday(c.name, 1, 0, c.year);
        // The dialog is rebuilt for each case because it reads the database only when it is built.
        Open();
        Click(1);
        EXPECT_EQ(Detail()->text(), c.shown);
        // Plain text makes a name such as "<b>Bo</b>" show literally in the label.
        EXPECT_EQ(Detail()->textFormat(), Qt::PlainText);
        // The label is wide enough for what it shows.
        EXPECT_LE(Detail()->fontMetrics().horizontalAdvance(Detail()->text()),
                  Detail()->contentsRect().width());
        // The tool tips carry the whole text, escaped where it would read as markup.
        if (c.full.contains('<'))
            EXPECT_TRUE(Detail()->toolTip().contains("&lt;b&gt;Bo&lt;/b&gt; &amp; Co, 1-1"))
                << Detail()->toolTip().toStdString();
        else
            EXPECT_EQ(Detail()->toolTip(), c.full);
        // The list carries the same tool tip as the label.
        EXPECT_EQ(List()->toolTip(), Detail()->toolTip());
    }
}

TEST_F(SelectBirthdayTest, OkTakesTheCurrentRowSelectedOrNot) {
    Database.AddBirthday("Carl", 1, 0, 0);
    Database.AddBirthday("Anna", 25, 11, 1980);
    Database.AddBirthday("Bert", 31, 2, 1970);

    // Right after opening: the first name of the list.
    Open();
    // Anna sorts first, so she is the current row right after opening even though nothing is
    // selected.
    QTest::mouseClick(Find<QPushButton>("Okbut"), Qt::LeftButton);
    EXPECT_EQ(Picker->result(), QDialog::Accepted);
    EXPECT_FALSE(Picker->isVisible());
    EXPECT_EQ(Selection(), "Anna;25;11;1980");

    // The current row, not the selected one.
    Open();
    Click(2);
    // NoUpdate moves the current row to Bert without changing the selection, so Carl's row stays
    // selected while Bert is current.
    List()->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(List()->item(2)->isSelected());
    Picker->OkbutClick();
    EXPECT_EQ(Selection(), "Bert;31;2;1970");

    // Enter presses Ok.
    Open();
    // Row 2 of Anna, Bert, Carl is Carl. His month 0 comes back unchanged, without the +1 used for
    // display.
    List()->setCurrentRow(2);
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(Picker->result(), QDialog::Accepted);
    EXPECT_EQ(Selection(), "Carl;1;0;0");

    // A double click takes the row clicked.
    Open();
    const QPoint carl = List()->visualItemRect(List()->item(2)).center();
    // As a user's double click arrives: a click, then the second press as a double click.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, carl);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, carl);
    EXPECT_EQ(Picker->result(), QDialog::Accepted);
    EXPECT_EQ(Selection(), "Carl;1;0;0");
}

TEST_F(SelectBirthdayTest, CancelAndAnEmptyDatabaseTakeNothing) {
    Database.AddBirthday("Anna", 25, 11, 1980);
    Open();
    QTest::mouseClick(Find<QPushButton>("CancBut"), Qt::LeftButton);
    EXPECT_EQ(Picker->result(), QDialog::Rejected);
    EXPECT_FALSE(Picker->isVisible());

    Open();
    // Escape rejects the dialog the same way the Cancel button does.
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_EQ(Picker->result(), QDialog::Rejected);
    EXPECT_FALSE(Picker->isVisible());

    Database.Clear();
    Open();
    EXPECT_EQ(List()->count(), 0);
    // With no rows, neither Ok nor Return closes the dialog. The result is checked only as not
    // Accepted.
    QTest::mouseClick(Find<QPushButton>("Okbut"), Qt::LeftButton);
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_TRUE(Picker->isVisible());
    EXPECT_NE(Picker->result(), QDialog::Accepted);
    EXPECT_EQ(Detail()->text(), "");
    QTest::mouseClick(Find<QPushButton>("CancBut"), Qt::LeftButton);
    EXPECT_FALSE(Picker->isVisible());
}

} // namespace
