// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/EditBday2.h"

#include "BirthdayListHelpers.h"
#include "TempDir.h"
#include "dialogs/addbd.h"
#include "model/DatabaseClass.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print a failing QString comparison as its UTF-8 text between double quotes.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Each test runs with the working directory moved into a temporary home. Main plays the caller's
// database, and Open builds the dialog against it.
class EditBirthdaysTest : public ::testing::Test {
protected:
    TTempDir Home;
    // Members are built in declaration order, so Home's folder exists before InHome changes into
    // it.
    TChdir InHome{Home.Path()};
    TFakePlatform Fake;
    TTovanDatabase Main;
    std::unique_ptr<TEditBirthdays2> Dialog;

    // The program folder ends in '/', as the GetProgramDir check of the copy expects.
    void SetUp() override {
        Main.SetFileName("tovan.tvd");
        Main.SetProgramDir(Home.Path() + "/");
    }
    void Add(const std::string& name, int day, int month, int year = 0) {
        Main.AddBirthday(name, day, month, year);
    }
    void Open() {
        // The dialog is given a fixed date of 12 December 2026 instead of reading a clock.
        Dialog = std::make_unique<TEditBirthdays2>(Main, Fake.Prompts, Fake.Files, Fake.Desktop,
                                                   TDate{2026, 12, 12});
        TAnswerAddForm::ExpectNoForm(Fake.Desktop);
        Dialog->show();
    }

    template <class T = QWidget> T* Find(const char* name) {
        T* child = Dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QListWidget* List() { return Find<QListWidget>("TovanListBox1"); }
    QLabel* Detail() { return Find<QLabel>("TovaneLabel1"); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }

    // Selects `rows` as a user would (the handler runs); the current row goes to the last one.
    void Select(std::initializer_list<int> rows) {
        List()->clearSelection();
        // QItemSelectionModel::Select adds each row to the selection and makes it current, so rows
        // already selected stay selected.
        for (int row : rows)
            List()->setCurrentRow(row, QItemSelectionModel::Select);
    }
    // Walks the rows top to bottom, so the result is in ascending order whatever order they were
    // selected in.
    QList<int> SelectedRows() {
        QList<int> rows;
        for (int i = 0; i < List()->count(); ++i)
            if (List()->item(i)->isSelected())
                rows << i;
        return rows;
    }
};

TEST_F(EditBirthdaysTest, OpensOnACopyWithNothingSelected) {
    Add("Carl", 1, 0);
    Add("anna", 25, 11, 1980);
    Add("Bert", 7, 2);
    Open();
    EXPECT_EQ(Dialog->windowTitle(), "Advanced Birthday Control");
    // The dialog opens at a width of exactly 241.
    EXPECT_EQ(Dialog->width(), 241);
    EXPECT_EQ(Rows(List()), (QStringList{"anna", "Bert", "Carl"}));
    // Row 0 is current but unselected, so Change and Remove stay disabled and the detail label
    // stays empty.
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_TRUE(SelectedRows().isEmpty());
    EXPECT_FALSE(Button("Change1")->isEnabled());
    EXPECT_FALSE(Button("Remove1")->isEnabled());
    EXPECT_EQ(Detail()->text(), "");
    EXPECT_EQ(Find<QLabel>("PrimLabel")->text(), "Primary Database : tovan.tvd");
    EXPECT_EQ(Find<QLabel>("PrimLabel")->toolTip(), "tovan.tvd");
    // Database1 starts with Main's entries, file name and folder; the add test shows it is changed
    // apart from Main.
    EXPECT_EQ(Entries(*Dialog->Database1()), Entries(Main));
    EXPECT_EQ(Dialog->Database1()->GetFileName(), "tovan.tvd");
    EXPECT_EQ(Dialog->Database1()->GetProgramDir(), Home.Path() + "/");
    EXPECT_FALSE(Dialog->SecondOpen());
    // Side 2 and its buttons wait for a second database.
    for (const char* name : {"TovanListBox2", "TovaneLabel2", "SecLabel", "Add2", "Change2",
                             "Remove2", "Add1to2", "Add2to1", "Save2But"})
        EXPECT_FALSE(Find(name)->isVisible()) << name;
    EXPECT_TRUE(Button("NewDatabaseBut")->isVisible());
    EXPECT_EQ(Button("OpenBut")->text(), "Open &2nd");
}

TEST_F(EditBirthdaysTest, SortsByLowerCasedNameKeepingDatabaseOrderForEqualOnes) {
    struct {
        const char* label;
        std::vector<std::string> stored;
        QStringList rows;
    } const cases[] = {
        {"capitals first when stored first", {"ANNA", "anna", "Bert"}, {"ANNA", "anna", "Bert"}},
        {"small letters first when stored first",
         {"anna", "ANNA", "Bert"},
         {"anna", "ANNA", "Bert"}},
        {"later entry sorts in between",
         {"Dirk", "Bert", "carl", "ANNA"},
         {"ANNA", "Bert", "carl", "Dirk"}},
        {"accented capitals lower-case beyond ASCII",
         {"émile", "ÉMILE", "Zoë"},
         {"Zoë", "émile", "ÉMILE"}},
        {"accented capitals stored first", {"ÉMILE", "émile"}, {"ÉMILE", "émile"}},
        {"accents sort by their lower-cased UTF-8 bytes",
         {"Émile", "zoe", "Emma"},
         {"Emma", "zoe", "Émile"}},
        {"a prefix sorts first", {"Annabel", "Anna"}, {"Anna", "Annabel"}},
        {"blanks sort before letters", {"Anna", " Zed"}, {" Zed", "Anna"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from an empty database holding only its own names.
        Main.Clear();
        for (const std::string& name : c.stored)
            Add(name, 1, 0);
        Open();
        ASSERT_EQ(Rows(List()), c.rows);
        // Each row shows the entry the row map points at.
        for (int row = 0; row < List()->count(); ++row) {
            Select({row});
            // Every entry is stored as day 1, month 0, which the detail shows one-based as "1-1".
            EXPECT_EQ(Detail()->text(), List()->item(row)->text() + ", 1-1");
        }
    }
}

TEST_F(EditBirthdaysTest, ClickingARowShowsItsDetails) {
    Add("Anna", 25, 11, 1980);
    Add("Bert", 7, 2);
    Add("Carla Christina van der Berg", 5, 2, 1970);
    Add("Dora Dominique van Berg", 15, 10);
    Add("Dora Dominique van Bergh", 15, 10);
    Open();
    // The detail label holds at most 30 characters: "Dora Dominique van Berg, 15-11" is exactly 30
    // and stays whole. A 31-character text keeps its first 28 characters plus "..". The year shows
    // only when it is non-zero.
    struct {
        int row;
        QString full;
        QString shown;
    } const cases[] = {
        {0, "Anna, 25-12-1980", "Anna, 25-12-1980"},
        {1, "Bert, 7-3", "Bert, 7-3"},
        {2, "Carla Christina van der Berg, 5-3-1970", "Carla Christina van der Berg.."},
        {3, "Dora Dominique van Berg, 15-11", "Dora Dominique van Berg, 15-11"},  // 30: whole
        {4, "Dora Dominique van Bergh, 15-11", "Dora Dominique van Bergh, 15.."}, // 31: cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full.toStdString());
        Select({c.row});
        EXPECT_EQ(Detail()->text(), c.shown);
        EXPECT_EQ(Detail()->toolTip(), c.full);
        EXPECT_EQ(List()->toolTip(), c.full);
        EXPECT_TRUE(Button("Change1")->isEnabled());
        EXPECT_TRUE(Button("Remove1")->isEnabled());
    }

    // Moving the current row off the selection disables Change and Remove and empties the label.
    Select({0});
    // NoUpdate moves the current row without selecting it.
    List()->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    EXPECT_FALSE(Button("Change1")->isEnabled());
    EXPECT_FALSE(Button("Remove1")->isEnabled());
    EXPECT_EQ(Detail()->text(), "");
}

TEST_F(EditBirthdaysTest, MouseClicksSelectAndCtrlClicksAddToTheSelection) {
    Add("Anna", 1, 0);
    Add("Bert", 2, 1);
    Add("Carl", 3, 2);
    Open();
    QListWidget* list = List();
    const auto click = [list](int row, Qt::KeyboardModifiers modifiers = {}) {
        // Clicks the centre of the row's rectangle in the viewport, where a real mouse click
        // lands.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    };
    click(1);
    EXPECT_EQ(SelectedRows(), (QList<int>{1}));
    EXPECT_EQ(Detail()->text(), "Bert, 2-2");
    // The Ctrl click adds Carl to the selection, and the detail follows the row clicked last.
    click(2, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (QList<int>{1, 2}));
    EXPECT_EQ(Detail()->text(), "Carl, 3-3");
    EXPECT_TRUE(Button("Remove1")->isEnabled());
}

TEST_F(EditBirthdaysTest, AddPutsTheNewNameInItsSortedPlace) {
    Add("Carl", 1, 0);
    Add("Anna", 2, 0);
    Open();
    Select({1});
    {
        TAnswerAddForm answer(Fake.Desktop, Typing("Bert", 7, 2, "1975"));
        QTest::mouseClick(Button("Add1"), Qt::LeftButton);
        ASSERT_TRUE(answer.Opened());
        EXPECT_EQ(answer.OpenedWith(), "||-1|");
    }
    // The new entry is appended at the end of the database, while the list shows it in sorted
    // order.
    EXPECT_EQ(Entries(*Dialog->Database1()),
              (QStringList{"Carl;1;0;0", "Anna;2;0;0", "Bert;7;2;1975"}));
    EXPECT_EQ(Rows(List()), (QStringList{"Anna", "Bert", "Carl"}));
    // After an add, the selection is cleared and row 0 becomes current.
    EXPECT_TRUE(SelectedRows().isEmpty());
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_FALSE(Button("Change1")->isEnabled());
    EXPECT_FALSE(Button("Remove1")->isEnabled());
    EXPECT_EQ(Detail()->text(), "");
    // The caller's database waits for OK.
    EXPECT_EQ(Main.Count(), 2);

    // A form closed without OK adds nothing.
    {
        // Closing the form with reject adds nothing, so the count stays 3.
        TAnswerAddForm answer(Fake.Desktop, [](TAddBirthdayForm& form) { form.reject(); });
        Dialog->Add1Click();
        ASSERT_TRUE(answer.Opened());
    }
    EXPECT_EQ(Dialog->Database1()->Count(), 3);
}

TEST_F(EditBirthdaysTest, AddWorksOnAnEmptyDatabase) {
    Open();
    EXPECT_EQ(List()->count(), 0);
    EXPECT_FALSE(Button("Change1")->isEnabled());
    EXPECT_FALSE(Button("Remove1")->isEnabled());
    {
        TAnswerAddForm answer(Fake.Desktop, Typing("Anna", 1, 0));
        Dialog->Add1Click();
        ASSERT_TRUE(answer.Opened());
    }
    EXPECT_EQ(Rows(List()), QStringList{"Anna"});
}

TEST_F(EditBirthdaysTest, ChangeOpensPresetAndKeepsTheRowNumber) {
    Add("Anna", 30, 3, 1980);
    Add("Bert", 7, 2);
    Add("Carl", 1, 0);
    Open();
    Select({0});
    {
        TAnswerAddForm answer(Fake.Desktop, Typing("Zed", 4, 4, "1981"));
        QTest::mouseClick(Button("Change1"), Qt::LeftButton);
        ASSERT_TRUE(answer.Opened());
        // Change opens the form on Anna's stored values, with her month still zero-based.
        EXPECT_EQ(answer.OpenedWith(), "Anna|30|3|1980");
    }
    // The entry keeps its place in the database; the list re-sorts, the row number stays.
    EXPECT_EQ(Entries(*Dialog->Database1()),
              (QStringList{"Zed;4;4;1981", "Bert;7;2;0", "Carl;1;0;0"}));
    EXPECT_EQ(Rows(List()), (QStringList{"Bert", "Carl", "Zed"}));
    // Row 0 is now Bert: the number of the current row is kept, not the entry it showed.
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(List()->toolTip(), "Bert, 7-3");
    EXPECT_TRUE(SelectedRows().isEmpty());
    EXPECT_FALSE(Button("Change1")->isEnabled());

    // Changing the last row, answered with Cancel, changes nothing and keeps the row.
    Select({2});
    {
        TAnswerAddForm answer(Fake.Desktop, [](TAddBirthdayForm& form) {
            QTest::mouseClick(form.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        });
        Dialog->Change1Click();
        ASSERT_TRUE(answer.Opened());
        EXPECT_EQ(answer.OpenedWith(), "Zed|4|4|1981");
    }
    // Zed is unchanged, and row 2 stays current.
    EXPECT_EQ(Dialog->Database1()->GetName(0), "Zed");
    EXPECT_EQ(List()->currentRow(), 2);
}

TEST_F(EditBirthdaysTest, RemoveAsksForEverySelectedRowTopToBottom) {
    // Database order differs from the list's, and the entries to delete (Anna at 1, Carl at 3)
    // come in rising order: each must still reach its own entry.
    Add("Dora", 4, 0);
    Add("Anna", 1, 0);
    Add("Eva", 5, 0);
    Add("Carl", 3, 0);
    Add("Bert", 2, 0);
    Open();
    // Rows 0..2 are Anna, Bert and Carl, held at database positions 1, 4 and 3. The answers Yes,
    // No, Yes remove Anna and Carl.
    Select({0, 1, 2}); // Anna, Bert, Carl
    Fake.Prompts.Answers << TAnswer::Yes << TAnswer::No << TAnswer::Yes;
    QTest::mouseClick(Button("Remove1"), Qt::LeftButton);
    // One Yes/No question is asked per selected row, in list order.
    EXPECT_EQ(Fake.Prompts.Texts(), (QStringList{"Are you sure you want to delete Anna",
                                                 "Are you sure you want to delete Bert",
                                                 "Are you sure you want to delete Carl"}));
    for (const auto& asked : Fake.Prompts.Asked)
        EXPECT_EQ(asked.Buttons, TPromptButtons::YesNo);
    // The remaining entries keep their database order: Dora, Eva, Bert.
    EXPECT_EQ(Entries(*Dialog->Database1()),
              (QStringList{"Dora;4;0;0", "Eva;5;0;0", "Bert;2;0;0"}));
    EXPECT_EQ(Rows(List()), (QStringList{"Bert", "Dora", "Eva"}));
    EXPECT_TRUE(SelectedRows().isEmpty());
    EXPECT_FALSE(Button("Remove1")->isEnabled());

    // Every question answered No removes nothing.
    Fake.Prompts.Asked.clear();
    Select({0, 2});
    Fake.Prompts.Answers << TAnswer::No << TAnswer::No;
    Dialog->Remove1Click();
    // Both questions are asked, and the count stays 3.
    EXPECT_EQ(Fake.Prompts.Asked.size(), 2);
    EXPECT_EQ(Dialog->Database1()->Count(), 3);
}

TEST_F(EditBirthdaysTest, CancelLeavesDatabaseAndFileAloneAndOkCommitsAll) {
    Add("Anna", 1, 0);
    Add("Bert", 2, 1);
    Add("Carl", 3, 2);
    // The file is saved first, so the test can show that neither Cancel nor OK rewrites it.
    Main.SaveToFile();
    const std::string file = Home.Read("tovan.tvd");
    const QStringList before = Entries(Main);
    // Adds Dora, then renames row 0 (Anna) to Ann, then removes row 2. After the add the rows are
    // Ann, Bert, Carl, Dora, so row 2 is Carl, which leaves Ann, Bert, Dora.
    const auto edit = [this] {
        {
            TAnswerAddForm answer(Fake.Desktop, Typing("Dora", 4, 3));
            Dialog->Add1Click();
        }
        Select({0});
        {
            TAnswerAddForm answer(Fake.Desktop, Typing("Ann", 1, 0));
            Dialog->Change1Click();
        }
        Select({2});
        Fake.Prompts.Answers << TAnswer::Yes;
        Dialog->Remove1Click();
    };

    Open();
    edit();
    ASSERT_EQ(Entries(*Dialog->Database1()),
              (QStringList{"Ann;1;0;0", "Bert;2;1;0", "Dora;4;3;0"}));
    QTest::mouseClick(Button("CancBut"), Qt::LeftButton);
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Entries(Main), before);
    EXPECT_EQ(Home.Read("tovan.tvd"), file);

    Open();
    edit();
    // Escape rejects and hides the dialog just as Cancel does.
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Entries(Main), before);

    Open();
    edit();
    QTest::mouseClick(Button("Okbut"), Qt::LeftButton);
    ASSERT_EQ(Dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Home.Read("tovan.tvd"), file); // the dialog writes nothing itself
    // CommitTo moves the edited database into Main, leaving Database1 null.
    Dialog->CommitTo(Main);
    EXPECT_EQ(Dialog->Database1(), nullptr);
    EXPECT_EQ(Entries(Main), (QStringList{"Ann;1;0;0", "Bert;2;1;0", "Dora;4;3;0"}));
    EXPECT_EQ(Main.GetFileName(), "tovan.tvd");
    Main.SaveToFile();
    // Main keeps its file name, so saving writes the committed entries.
    EXPECT_EQ(Home.Read("tovan.tvd"), Main.FileText());
}

TEST_F(EditBirthdaysTest, AFullDatabaseRefusesAdd) {
    // Days cycle through 1..28 and months through 0..11, so every entry is a valid date.
    for (int i = 0; i < TTovanDatabase::Capacity; ++i)
        Add("Person " + std::to_string(i), 1 + i % 28, i % 12);
    Open();
    {
        TAnswerAddForm answer(Fake.Desktop, Typing("One too many", 1, 0));
        Dialog->Add1Click();
        // At capacity the add form never opens; a message says how many birthdays the database
        // holds.
        EXPECT_FALSE(answer.Opened());
    }
    EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"The database is full: it holds 1000 birthdays."});
    EXPECT_EQ(Dialog->Database1()->Count(), TTovanDatabase::Capacity);
    EXPECT_EQ(List()->count(), TTovanDatabase::Capacity);

    // One place free: the add goes through.
    Main.DeleteBirthday(0);
    Fake.Prompts.Asked.clear();
    Open();
    {
        TAnswerAddForm answer(Fake.Desktop, Typing("The last one", 1, 0));
        Dialog->Add1Click();
        EXPECT_TRUE(answer.Opened());
    }
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());
    // The add fills the one free place, bringing the database back to capacity.
    EXPECT_EQ(Dialog->Database1()->Count(), TTovanDatabase::Capacity);
}

TEST_F(EditBirthdaysTest, NamesShowAsPlainText) {
    Add("<b>Bold</b> & <i>Co</i>", 1, 0);
    Open();
    EXPECT_EQ(List()->item(0)->text(), "<b>Bold</b> & <i>Co</i>");
    Select({0});
    // Plain text keeps the angle brackets and ampersand of the name as typed.
    EXPECT_EQ(Detail()->textFormat(), Qt::PlainText);
    EXPECT_EQ(Detail()->text(), "<b>Bold</b> & <i>Co</i>, 1-1");
    // A tool tip that looks like markup is shown as rich text: it must read as the name.
    for (const QString& tip : {Detail()->toolTip(), List()->toolTip()}) {
        QTextDocument shown;
        shown.setHtml(tip);
        EXPECT_EQ(shown.toPlainText(), "<b>Bold</b> & <i>Co</i>, 1-1");
    }
    EXPECT_EQ(Find<QLabel>("PrimLabel")->textFormat(), Qt::PlainText);
}

// Cases given in characters. A 23-character path stays whole; the accented one stays whole too,
// although its UTF-8 bytes are more. A 32-character path becomes "/home/someo.../tovan.tvd", 24
// characters. A file part of 20 or more keeps no folder, only ".../" before it.
TEST(EditBirthdays, ShortensPathsForTheLabels) {
    struct {
        const char* label;
        QString path;
        QString shown;
    } const cases[] = {
        {"bare file name", "tovan.tvd", "tovan.tvd"},
        {"23 characters whole", "/home/ab/cd/e/tovan.tvd", "/home/ab/cd/e/tovan.tvd"},
        {"32 characters, 9 in the file part", "/home/someone/tovan/db/tovan.tvd",
         "/home/someo.../tovan.tvd"},
        {"file part of 20 keeps no folder", "/home/someone/abcdefghijklmnop.tvd",
         ".../abcdefghijklmnop.tvd"},
        {"long bare file name", "abcdefghijklmnopqrstuvwx.tvd", ".../abcdefghijklmnopqrstuvwx.tvd"},
        {"characters, not bytes", "/hömé/sömeöne/tövan.tvd", "/hömé/sömeöne/tövan.tvd"},
        {"characters, not bytes, cut", "/hömé/sömeöne/tövän/tövan.tvd", "/hömé/sömeö.../tövan.tvd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TEditBirthdays2::ShortenPath(c.path), c.shown);
    }
}

} // namespace
