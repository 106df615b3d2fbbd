// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/EditBday2.h"

#include "BirthdayListHelpers.h"
#include "TempDir.h"
#include "TestData.h"
#include "base/TextFile.h"
#include "dialogs/addbd.h"
#include "model/AddressBookCache.h"
#include "model/DatabaseClass.h"
#include "support/FakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every written database starts with these three lines; expected file contents below are this
// header followed by CRLF-ended lines such as "1;1;Anna;1980".
const std::string kHeader = "!This file is generated automatically.\r\n"
                            "!You can add birthdays manually as well though.\r\n"
                            "!Look at the rest to see how it works\r\n";

// Each test works in a temporary Home that is also the current directory, with the primary
// database tovan.tvd saved there and fake prompts, file choosers and desktop for the dialog to
// talk to.
class SecondDatabaseTest : public ::testing::Test {
protected:
    TTempDir Home;
    TTempDir Elsewhere;
    // Members are built in declaration order, so Home exists before the current directory moves
    // into it.
    TChdir InHome{Home.Path()};
    TFakePlatform Fake;
    TTovanDatabase Main;
    std::unique_ptr<TEditBirthdays2> Dialog;

    void SetUp() override {
        Main.SetFileName("tovan.tvd");
        Main.SetProgramDir(Home.Path() + "/");
        // AddBirthday counts months from zero while the file counts from one: ("Anna", 1, 0, 1980)
        // is written as "1;1;Anna;1980".
        Main.AddBirthday("Anna", 1, 0, 1980);
        Main.AddBirthday("Bert", 2, 1, 0);
        Main.AddBirthday("Carl", 3, 2, 0);
        // The saved file lets tests compare tovan.tvd before and after, and open it as the second
        // side.
        Main.SaveToFile();
        // A real file dialog may leave the current directory elsewhere.
        Fake.Files.MoveCurrentDirTo = QString::fromStdString(Elsewhere.Path());
    }
    // The dialog is destroyed first, while the databases, fakes and folders it refers to still
    // exist.
    void TearDown() override { Dialog.reset(); }

    void Open() {
        // The dialog works on Main with the fakes and a fixed date; calling Open again replaces
        // the dialog before it.
        Dialog = std::make_unique<TEditBirthdays2>(Main, Fake.Prompts, Fake.Files, Fake.Desktop,
                                                   TDate{2026, 12, 12});
        TAnswerAddForm::ExpectNoForm(Fake.Desktop);
        Dialog->show();
    }
    // Opens `name` in the home folder as the second database through Open &2nd.
    void OpenSecond(const std::string& name, const std::string& lines) {
        // The answer queued for the chooser is the file's full path; on a refused open the
        // assertion prints every prompt text to show why.
        Home.Write(name, kHeader + lines);
        Fake.Files.Answers << QString::fromStdString(Home.File(name));
        Dialog->OpenButClick();
        ASSERT_TRUE(Dialog->SecondOpen()) << Fake.Prompts.Texts().join('|').toStdString();
    }

    // QWidget by default, enough for the visibility checks.
    template <class T = QWidget> T* Find(const char* name) {
        T* child = Dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QListWidget* List(int side) {
        // Side 1 is the primary database, side 2 the second.
        return Find<QListWidget>(side == 1 ? "TovanListBox1" : "TovanListBox2");
    }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    void Select(int side, std::initializer_list<int> rows) {
        // Rows are added one by one with Select, so earlier ones stay selected and the current row
        // ends on the last row given.
        List(side)->clearSelection();
        for (int row : rows)
            List(side)->setCurrentRow(row, QItemSelectionModel::Select);
    }
    QList<int> SelectedRows(int side) {
        // Rows come out in ascending order, whatever order they were selected in.
        QList<int> rows;
        for (int i = 0; i < List(side)->count(); ++i)
            if (List(side)->item(i)->isSelected())
                rows << i;
        return rows;
    }
    // PrimLabel is not in the hidden list: it is checked only in two-database mode, where it must
    // show.
    void ExpectOneDatabaseMode() {
        EXPECT_FALSE(Dialog->SecondOpen());
        EXPECT_EQ(Dialog->Database2(), nullptr);
        EXPECT_EQ(Dialog->width(), 241);
        EXPECT_EQ(Button("OpenBut")->text(), "Open &2nd");
        EXPECT_TRUE(Button("NewDatabaseBut")->isVisible());
        for (const char* name : {"TovanListBox2", "TovaneLabel2", "SecLabel", "Add2", "Change2",
                                 "Remove2", "Add1to2", "Add2to1", "Save2But"})
            EXPECT_FALSE(Find(name)->isVisible()) << name;
    }
    // Opening a second side widens the dialog from 241 to 411, turns the open button into a close
    // button and hides New database.
    void ExpectTwoDatabaseMode() {
        EXPECT_TRUE(Dialog->SecondOpen());
        EXPECT_NE(Dialog->Database2(), nullptr);
        EXPECT_EQ(Dialog->width(), 411);
        EXPECT_EQ(Button("OpenBut")->text(), "Close &2nd");
        EXPECT_FALSE(Button("NewDatabaseBut")->isVisible());
        for (const char* name : {"TovanListBox2", "TovaneLabel2", "SecLabel", "Add2", "Change2",
                                 "Remove2", "Add1to2", "Add2to1", "Save2But", "PrimLabel"})
            EXPECT_TRUE(Find(name)->isVisible()) << name;
    }
    std::string CurrentDir() const { return QDir::currentPath().toStdString(); }
};

TEST_F(SecondDatabaseTest, OpenShowsTheSecondFileBesideTheFirst) {
    Open();
    ExpectOneDatabaseMode();
    // A line reads month;day;name;year with a one-based month, so "5;9;zoe;1990" is 9 May 1990 and
    // its label below shows "9-5-1990".
    OpenSecond("other.tvd", "5;9;zoe;1990\r\n1;1;Bert\r\n");
    ExpectTwoDatabaseMode();
    ASSERT_EQ(Fake.Files.Asked.size(), 1);
    // The chooser also takes a name that does not exist yet.
    EXPECT_EQ(Fake.Files.Asked[0].Kind, "open or new");
    EXPECT_EQ(Fake.Files.Asked[0].Caption, "");
    // Databases first and chosen, then address books.
    EXPECT_EQ(Fake.Files.Asked[0].Filter,
              "Tovan Database (*.tvd);;vCard contacts (*.vcf *.vcard);;All files (*)");
    // The fake chooser moved the current directory to Elsewhere; after the open it is back in
    // Home.
    EXPECT_EQ(CurrentDir(), Home.Path());

    // The list orders rows by name, not by file order: zoe is first in the file but second here.
    EXPECT_EQ(Rows(List(2)), (QStringList{"Bert", "zoe"}));
    // The current row starts on 0 with nothing selected, so Change2 and Remove2 stay off, and
    // Save2But waits for a change.
    EXPECT_EQ(List(2)->currentRow(), 0);
    EXPECT_TRUE(SelectedRows(2).isEmpty());
    EXPECT_FALSE(Button("Change2")->isEnabled());
    EXPECT_FALSE(Button("Remove2")->isEnabled());
    EXPECT_FALSE(Button("Save2But")->isEnabled());
    EXPECT_FALSE(Dialog->SecondChanged());
    const QString path = QString::fromStdString(Home.File("other.tvd"));
    EXPECT_EQ(Find<QLabel>("SecLabel")->toolTip(), path);
    // The label shows a shortened path and keeps the full one in its tooltip.
    EXPECT_EQ(Find<QLabel>("SecLabel")->text(), TEditBirthdays2::ShortenPath(path));
    EXPECT_TRUE(Find<QLabel>("SecLabel")->text().endsWith("/other.tvd"));

    // Side 2 cuts its details at 20 characters.
    Select(2, {1});
    EXPECT_EQ(Find<QLabel>("TovaneLabel2")->text(), "zoe, 9-5-1990");
    {
        // "Wilhelmina Wiersma, 3-3" is 23
        TAnswerAddForm answer(Fake.Desktop, Typing("Wilhelmina Wiersma", 3, 2));
        Dialog->Add2Click();
        ASSERT_TRUE(answer.Opened());
    }
    // Sorted by name, the new entry sits between Bert and zoe, at row 1.
    Select(2, {1});
    // Text of 20 or more characters keeps its first 17 and adds "..", with the whole text in the
    // tooltip: 23 characters give "Wilhelmina Wiersm..".
    EXPECT_EQ(Find<QLabel>("TovaneLabel2")->text(), "Wilhelmina Wiersm..");
    EXPECT_EQ(Find<QLabel>("TovaneLabel2")->toolTip(), "Wilhelmina Wiersma, 3-3");
    Select(2, {0});
    EXPECT_EQ(Find<QLabel>("TovaneLabel2")->text(), "Bert, 1-1"); // 9 characters
}

TEST_F(SecondDatabaseTest, NineteenCharactersShowWholeOnSideTwoAndTwentyAreCut) {
    Open();
    OpenSecond("other.tvd", "3;3;Wilhelmina Wi\r\n3;3;Wilhelmina Wie\r\n");
    // "Wilhelmina Wi, 3-3" is 18, "Wilhelmina Wie, 3-3" 19: both whole.
    Select(2, {0});
    EXPECT_EQ(Find<QLabel>("TovaneLabel2")->text(), "Wilhelmina Wi, 3-3");
    Select(2, {1});
    EXPECT_EQ(Find<QLabel>("TovaneLabel2")->text(), "Wilhelmina Wie, 3-3");
    // Closing an unchanged second side asks nothing, so another can be opened at once.
    Dialog->OpenButClick();
    OpenSecond("other2.tvd", "3;3;Wilhelmina Wies\r\n");
    Select(2, {0}); // "Wilhelmina Wies, 3-3" is 20
    // At exactly 20 characters the cut applies: 17 kept plus "..".
    EXPECT_EQ(Find<QLabel>("TovaneLabel2")->text(), "Wilhelmina Wies, ..");
}

TEST_F(SecondDatabaseTest, OpenCancelledOrRefusedStaysWithOneDatabase) {
    Open();
    Dialog->OpenButClick(); // the file dialog answers nothing: cancelled
    ExpectOneDatabaseMode();
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());
    EXPECT_EQ(CurrentDir(), Home.Path());

    // The "x" where a number belongs makes the whole file refused; none of its lines are shown.
    Home.Write("broken.tvd", kHeader + "1;1;Anna\r\nx;5;Carl\r\n2;2;Dora\r\n");
    Fake.Files.Answers << QString::fromStdString(Home.File("broken.tvd"));
    Dialog->OpenButClick();
    EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"That is not a correct database"});
    ExpectOneDatabaseMode();
    EXPECT_EQ(CurrentDir(), Home.Path());

    // Open &2nd works again at once; a name that does not exist opens empty under that name.
    Fake.Files.Answers << QString::fromStdString(Home.File("new.tvd"));
    Dialog->OpenButClick();
    ExpectTwoDatabaseMode();
    EXPECT_EQ(List(2)->count(), 0);
    // The side takes the chosen name, but nothing is written until a save.
    EXPECT_EQ(Dialog->Database2()->GetFileName(), Home.File("new.tvd"));
    EXPECT_EQ(Home.Read("new.tvd"), "<missing>");
}

TEST_F(SecondDatabaseTest, CreateNewWritesNothingUntilTheFirstSave) {
    Open();
    const QString path = QString::fromStdString(Home.File("fresh.tvd"));
    Fake.Files.Answers << path;
    // Creating uses a save chooser that offers only databases; since fresh.tvd does not exist, no
    // overwrite question comes.
    Dialog->NewDatabaseButClick();
    ASSERT_EQ(Fake.Files.Asked.size(), 1);
    EXPECT_EQ(Fake.Files.Asked[0].Kind, "save");
    EXPECT_EQ(Fake.Files.Asked[0].Filter, "Tovan Database (*.tvd);;All files (*)");
    EXPECT_EQ(CurrentDir(), Home.Path());
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty()); // no file, no question
    ExpectTwoDatabaseMode();
    EXPECT_EQ(List(2)->count(), 0);
    EXPECT_EQ(Home.Read("fresh.tvd"), "<missing>");

    {
        // Day 4 with month 3 counted from zero is written as "4;4;Dora".
        TAnswerAddForm answer(Fake.Desktop, Typing("Dora", 4, 3));
        QTest::mouseClick(Button("Add2"), Qt::LeftButton);
        ASSERT_TRUE(answer.Opened());
    }
    EXPECT_TRUE(Dialog->SecondChanged());
    EXPECT_TRUE(Button("Save2But")->isEnabled());
    EXPECT_EQ(Home.Read("fresh.tvd"), "<missing>");
    QTest::mouseClick(Button("Save2But"), Qt::LeftButton);
    EXPECT_EQ(Home.Read("fresh.tvd"), kHeader + "4;4;Dora\r\n");
    EXPECT_FALSE(Dialog->SecondChanged());
    EXPECT_FALSE(Button("Save2But")->isEnabled());

    // Saved: closing asks nothing.
    Dialog->OpenButClick();
    ExpectOneDatabaseMode();
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());
}

TEST_F(SecondDatabaseTest, CreateNewOnAnExistingFileAsksAndLeavesItUntouched) {
    Home.Write("old.tvd", kHeader + "1;1;Old\r\n");
    const QString path = QString::fromStdString(Home.File("old.tvd"));
    Open();
    // No and Cancel both stop the creation; only Yes goes on.
    for (TAnswer answer : {TAnswer::No, TAnswer::Cancel}) {
        Fake.Prompts.Asked.clear();
        Fake.Files.Answers << path;
        Fake.Prompts.Answers << answer;
        Dialog->NewDatabaseButClick();
        ASSERT_EQ(Fake.Prompts.Asked.size(), 1);
        EXPECT_EQ(Fake.Prompts.Asked[0].Text,
                  "This will delete the existing file " + path + ". Are you sure?");
        EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Warning);
        EXPECT_EQ(Fake.Prompts.Asked[0].Buttons, TPromptButtons::YesCancel);
        ExpectOneDatabaseMode();
    }

    Fake.Files.Answers << path;
    Fake.Prompts.Answers << TAnswer::Yes;
    Dialog->NewDatabaseButClick();
    ExpectTwoDatabaseMode();
    EXPECT_EQ(List(2)->count(), 0);
    // Yes starts an empty side under the old name, yet the old file keeps its content until a
    // save, and nothing below saves.
    EXPECT_EQ(Home.Read("old.tvd"), kHeader + "1;1;Old\r\n");
    // Closed unchanged, and the whole dialog too: the old file is never written.
    Fake.Prompts.Asked.clear();
    Dialog->OpenButClick();
    ExpectOneDatabaseMode();
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());
    Fake.Files.Answers << path;
    Fake.Prompts.Answers << TAnswer::Yes;
    Dialog->NewDatabaseButClick();
    // Cancelling the whole dialog with the empty, unchanged side writes nothing either.
    Dialog->reject();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Home.Read("old.tvd"), kHeader + "1;1;Old\r\n");
}

TEST_F(SecondDatabaseTest, CloseSecondAfterChangesAsksYesNoCancel) {
    const std::string original = kHeader + "1;1;Zed\r\n";
    // Cancel keeps the second side open and changed; No closes it unwritten; Yes writes it and
    // closes.
    struct {
        TAnswer answer;
        bool stillOpen;
        bool written;
    } const cases[] = {
        {TAnswer::Cancel, true, false},
        {TAnswer::No, false, false},
        {TAnswer::Yes, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Fake.Prompts.Asked.clear();
        Fake.Prompts.Answers.clear();
        Open();
        OpenSecond("other.tvd", "1;1;Zed\r\n");
        Select(1, {0});
        // Copying Anna marks the side changed, so closing asks.
        Dialog->Add1to2Click();
        ASSERT_TRUE(Dialog->SecondChanged());

        Fake.Prompts.Answers << c.answer;
        QTest::mouseClick(Button("OpenBut"), Qt::LeftButton);
        ASSERT_EQ(Fake.Prompts.Asked.size(), 1);
        EXPECT_EQ(Fake.Prompts.Asked[0].Text, "Do you want to save changes to " +
                                                  QString::fromStdString(Home.File("other.tvd")) +
                                                  "?");
        EXPECT_EQ(Fake.Prompts.Asked[0].Buttons, TPromptButtons::YesNoCancel);
        if (c.stillOpen) {
            ExpectTwoDatabaseMode();
            EXPECT_TRUE(Dialog->SecondChanged());
            // The list shows Anna before Zed while the file below has Zed first: copies are
            // appended to the file and the list sorts.
            EXPECT_EQ(Rows(List(2)), (QStringList{"Anna", "Zed"}));
        } else {
            ExpectOneDatabaseMode();
        }
        EXPECT_EQ(Home.Read("other.tvd"),
                  c.written ? kHeader + "1;1;Zed\r\n1;1;Anna;1980\r\n" : original);
        // In the Cancel case the side is still changed, so reject asks again and this No answers
        // it; the queue is cleared at the next round.
        Fake.Prompts.Answers << TAnswer::No; // the closing question of a still open one
        Dialog->reject();
    }
}

TEST_F(SecondDatabaseTest, CopyingToTheSecondSkipsExactDuplicatesButCountsAsAChange) {
    Open();
    // Anna;1;0;1980 exists as is; Bert only without his year, Carl only in another case.
    OpenSecond("other.tvd", "1;1;Anna;1980\r\n2;2;Bert;1970\r\n3;3;carl\r\n");
    // Read before copying, to show that copies reach the file only on a save.
    const std::string file = Home.Read("other.tvd");

    // Anna is skipped as an exact duplicate, so the count stays 3, yet the side counts as changed
    // and no message reports how many were added.
    Select(1, {0});
    QTest::mouseClick(Button("Add1to2"), Qt::LeftButton);
    EXPECT_EQ(Dialog->Database2()->Count(), 3);
    EXPECT_TRUE(Dialog->SecondChanged());
    EXPECT_TRUE(Button("Save2But")->isEnabled());
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());
    EXPECT_EQ(Home.Read("other.tvd"), file);
    // The current row moves down; the selection stays.
    EXPECT_EQ(List(1)->currentRow(), 1);
    EXPECT_EQ(SelectedRows(1), QList<int>{0});

    Select(1, {0, 1, 2});
    QTest::mouseClick(Button("Add1to2"), Qt::LeftButton);
    // Duplicates compare name, day, month and year exactly and with case: Bert without a year and
    // Carl in capitals are added beside "Bert;2;1;1970" and "carl". Entries keeps file order while
    // the list sorts by name.
    EXPECT_EQ(
        Entries(*Dialog->Database2()),
        (QStringList{"Anna;1;0;1980", "Bert;2;1;1970", "carl;3;2;0", "Bert;2;1;0", "Carl;3;2;0"}));
    EXPECT_EQ(Rows(List(2)), (QStringList{"Anna", "Bert", "Bert", "carl", "Carl"}));
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());
    // On the last row the current row stays.
    EXPECT_EQ(List(1)->currentRow(), 2);
    EXPECT_EQ(SelectedRows(1), (QList<int>{0, 1, 2}));
    // The primary side is not touched by a copy towards the second.
    EXPECT_EQ(Entries(*Dialog->Database1()), Entries(Main));
}

TEST_F(SecondDatabaseTest, CopyingToThePrimaryCountsAddedAndSkipped) {
    Open();
    OpenSecond("other.tvd", "1;1;Anna;1980\r\n4;4;Dora\r\n");
    Select(2, {0, 1});
    // Anna is skipped and Dora added; unlike a copy towards side 2, this direction reports both
    // counts.
    QTest::mouseClick(Button("Add2to1"), Qt::LeftButton);
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList{"1 birthdays added, 1 birthdays already existed and were skipped"});
    // Dora sorts after Carl.
    EXPECT_EQ(Rows(List(1)), (QStringList{"Anna", "Bert", "Carl", "Dora"}));
    EXPECT_EQ(Dialog->Database1()->Count(), 4);
    EXPECT_EQ(List(2)->currentRow(), 1);
    EXPECT_EQ(SelectedRows(2), (QList<int>{0, 1}));
    // Copying into the working copy is no change of the second file.
    EXPECT_FALSE(Dialog->SecondChanged());

    Fake.Prompts.Asked.clear();
    List(2)->clearSelection();
    // With nothing selected the report still comes, with zeros.
    Dialog->Add2to1Click();
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList{"0 birthdays added, 0 birthdays already existed and were skipped"});
}

TEST_F(SecondDatabaseTest, CopiesStopAtTheCapacityAndSayHowManyWereLeftOut) {
    // Main is filled to one below Capacity, which the message gives as 1000, so room is left for
    // exactly one more.
    for (int i = Main.Count(); i < TTovanDatabase::Capacity - 1; ++i)
        Main.AddBirthday("Filler " + std::to_string(i), 1, 0, 0);
    Open();
    OpenSecond("other.tvd", "1;1;Anna;1980\r\n5;5;Eva\r\n6;6;Fay\r\n7;7;Gus\r\n");
    // Of four selected, Anna already exists, Eva fills the last place, and Fay and Gus are left
    // out: "2 birthdays were not added" follows the counts on a second line.
    Select(2, {0, 1, 2, 3});
    Dialog->Add2to1Click();
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList{"1 birthdays added, 1 birthdays already existed and were skipped\n"
                          "The database is full: it holds 1000 birthdays. "
                          "2 birthdays were not added."});
    EXPECT_EQ(Dialog->Database1()->Count(), TTovanDatabase::Capacity);
    EXPECT_TRUE(Dialog->Database1()->HasBirthday("Eva", 5, 4, 0));

    // The other way: a full second database.
    std::string lines;
    // A second file holding Capacity lines is full from the start.
    for (int i = 0; i < TTovanDatabase::Capacity; ++i)
        lines += "1;1;Person " + std::to_string(i) + "\r\n";
    Dialog->OpenButClick();
    Fake.Prompts.Asked.clear();
    OpenSecond("full.tvd", lines);
    Select(1, {0, 1});
    // Both selected rows are left out; a copy towards side 2 gives only the capacity line, without
    // counts.
    Dialog->Add1to2Click();
    EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"The database is full: it holds 1000 birthdays. "
                                                "2 birthdays were not added."});
    EXPECT_EQ(Dialog->Database2()->Count(), TTovanDatabase::Capacity);
    Fake.Prompts.Asked.clear();
    {
        TAnswerAddForm answer(Fake.Desktop, Typing("Nobody", 1, 0));
        // A full side refuses Add2 before any form opens, with the capacity line alone.
        Dialog->Add2Click();
        EXPECT_FALSE(answer.Opened());
    }
    EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"The database is full: it holds 1000 birthdays."});
}

TEST_F(SecondDatabaseTest, EditingTheSecondSideMarksItChanged) {
    Open();
    OpenSecond("other.tvd", "1;1;Anna\r\n2;2;Bert\r\n");

    Select(2, {0, 1});
    // Remove asks once per selected row, here twice; answering No each time removes nothing and
    // leaves the side unchanged.
    Fake.Prompts.Answers << TAnswer::No << TAnswer::No;
    QTest::mouseClick(Button("Remove2"), Qt::LeftButton);
    EXPECT_EQ(Fake.Prompts.Asked.size(), 2);
    EXPECT_FALSE(Dialog->SecondChanged()); // every answer No: nothing happened
    EXPECT_FALSE(Button("Save2But")->isEnabled());

    Select(2, {1});
    {
        TAnswerAddForm answer(Fake.Desktop, Typing("Bart", 2, 1));
        // Change2 edits the selected row in place: Bert becomes Bart with day 2 and month 1
        // counted from zero.
        QTest::mouseClick(Button("Change2"), Qt::LeftButton);
        ASSERT_TRUE(answer.Opened());
    }
    EXPECT_EQ(Entries(*Dialog->Database2()), (QStringList{"Anna;1;0;0", "Bart;2;1;0"}));
    EXPECT_TRUE(Dialog->SecondChanged());
    // A save clears the changed flag; the remove that follows sets it again.
    QTest::mouseClick(Button("Save2But"), Qt::LeftButton);
    EXPECT_FALSE(Dialog->SecondChanged());

    Select(2, {0});
    Fake.Prompts.Answers << TAnswer::Yes;
    Dialog->Remove2Click();
    EXPECT_EQ(Entries(*Dialog->Database2()), QStringList{"Bart;2;1;0"});
    EXPECT_TRUE(Dialog->SecondChanged());
    EXPECT_TRUE(Button("Save2But")->isEnabled());
    // The primary side saw none of it.
    EXPECT_EQ(Entries(*Dialog->Database1()), Entries(Main));
}

TEST_F(SecondDatabaseTest, ClosingTheDialogAsksAboutUnsavedChanges) {
    // Unlike Close &2nd, OK asks Yes or No without Cancel, and the dialog is accepted whichever is
    // answered; only Yes writes the copied Anna.
    for (TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
        SCOPED_TRACE(static_cast<int>(answer));
        Fake.Prompts.Asked.clear();
        Open();
        // An empty body: the file holds only the header.
        OpenSecond("other.tvd", "");
        Select(1, {0});
        Dialog->Add1to2Click();
        Fake.Prompts.Answers << answer;
        QTest::mouseClick(Button("Okbut"), Qt::LeftButton);
        ASSERT_EQ(Fake.Prompts.Asked.size(), 1);
        EXPECT_EQ(Fake.Prompts.Asked[0].Text, "Do you want to save changes to " +
                                                  QString::fromStdString(Home.File("other.tvd")) +
                                                  "?");
        EXPECT_EQ(Fake.Prompts.Asked[0].Buttons, TPromptButtons::YesNo);
        EXPECT_FALSE(Dialog->isVisible());
        EXPECT_EQ(Dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(Dialog->SecondOpen());
        EXPECT_EQ(Home.Read("other.tvd"),
                  kHeader + (answer == TAnswer::Yes ? "1;1;Anna;1980\r\n" : ""));
    }
}

TEST_F(SecondDatabaseTest, FailedWritesKeepTheChangesOpen) {
    Open();
    // A folder that does not exist: every write of this file fails.
    const QString path = QString::fromStdString(Home.File("missing/other.tvd"));
    Fake.Files.Answers << path;
    Dialog->NewDatabaseButClick();
    ExpectTwoDatabaseMode();
    Select(1, {0});
    Dialog->Add1to2Click();

    // The error names the path and the system's reason, and the side stays changed with Save2But
    // still on.
    Dialog->Save2ButClick();
    ASSERT_EQ(Fake.Prompts.Asked.size(), 1);
    EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Error);
    EXPECT_TRUE(Fake.Prompts.Asked[0].Text.startsWith("Unable to write to " + path + ": "));
    EXPECT_TRUE(Fake.Prompts.Asked[0].Text.contains("No such file or directory"));
    EXPECT_TRUE(Dialog->SecondChanged());
    EXPECT_TRUE(Button("Save2But")->isEnabled());

    Fake.Prompts.Asked.clear();
    Fake.Prompts.Answers << TAnswer::Yes;
    Dialog->OpenButClick(); // Close &2nd, Yes: the write fails
    // The save question and then the write error make two prompts, and the side stays open and
    // changed.
    EXPECT_EQ(Fake.Prompts.Asked.size(), 2);
    ExpectTwoDatabaseMode();
    EXPECT_TRUE(Dialog->SecondChanged());

    Fake.Prompts.Asked.clear();
    Fake.Prompts.Answers << TAnswer::Yes;
    // OK behaves the same: after Yes and the failed write the dialog stays open, keeping the one
    // copied birthday.
    QTest::mouseClick(Button("Okbut"), Qt::LeftButton);
    EXPECT_EQ(Fake.Prompts.Asked.size(), 2);
    EXPECT_EQ(Fake.Prompts.Asked[1].Icon, TPromptIcon::Error);
    EXPECT_TRUE(Dialog->isVisible());
    ExpectTwoDatabaseMode();
    EXPECT_EQ(Dialog->Database2()->Count(), 1);

    // The close box passes the same question; No lets the dialog go.
    Fake.Prompts.Answers << TAnswer::No;
    Dialog->close();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
}

TEST_F(SecondDatabaseTest, ControlCharactersReadAsBlanksButCannotEnterTheSecondFile) {
    Open();
    // A file with text after a byte 26 is refused as a whole, not cut short.
    const std::pair<const char*, std::string> refused[] = {
        {"Ctrl-Z in a name", "1;1;Be\032rt\r\n2;2;Carl\r\n"},
        {"text after Ctrl-Z", "1;1;Anna\r\n\x1A\r\n2;2;Carl\r\n"},
    };
    // Each file is refused whole, leaving one database.
    for (const auto& [label, lines] : refused) {
        SCOPED_TRACE(label);
        Fake.Prompts.Asked.clear();
        Home.Write("other.tvd", kHeader + lines);
        Fake.Files.Answers << QString::fromStdString(Home.File("other.tvd"));
        Dialog->OpenButClick();
        EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"That is not a correct database"});
        ExpectOneDatabaseMode();
    }
    // A file that ends in Ctrl-Z opens as it always did; a tab in a name reads as a blank.
    Fake.Prompts.Asked.clear();
    // The Ctrl-Z is the last byte here, so the file opens; the tab inside the name becomes a
    // blank.
    OpenSecond("other.tvd", "1;1;An\tna\r\n\x1A");
    EXPECT_EQ(Rows(List(2)), QStringList{"An na"});

    // A name pasted with a line break stops at the form; the second file does not change.
    {
        // The form gets the pasted name through Ctrl+V, then a day and a month, then a click on
        // BitBtn1.
        TAnswerAddForm answer(Fake.Desktop, [](TAddBirthdayForm& form) {
            QApplication::clipboard()->setText("Dora\nEve");
            QTest::keyClick(form.findChild<QLineEdit*>("NameEdit"), Qt::Key_V, Qt::ControlModifier);
            QTest::keyClicks(form.findChild<QLineEdit*>("DayEdit"), "4");
            auto* month = form.findChild<QComboBox*>("MonthEdit");
            month->setCurrentIndex(3);
            // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
            // choice, so it is emitted by hand.
            Q_EMIT month->activated(3);
            QTest::mouseClick(form.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        });
        QTest::mouseClick(Button("Add2"), Qt::LeftButton);
        ASSERT_TRUE(answer.Opened());
    }
    // The form refuses the name, so side 2 keeps its one entry and stays unchanged.
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList{"Line breaks, tabs and other control characters not allowed!"});
    EXPECT_EQ(Entries(*Dialog->Database2()), QStringList{"An na;1;0;0"});
    EXPECT_FALSE(Dialog->SecondChanged());
    EXPECT_FALSE(Button("Save2But")->isEnabled());
}

TEST_F(SecondDatabaseTest, CancelAfterCopyingLeavesTheMainDatabaseButKeepsWhatWasSaved) {
    const std::string mainFile = Home.Read("tovan.tvd");
    Open();
    OpenSecond("other.tvd", "4;4;Dora\r\n");
    Select(2, {0});
    // A copy into side 1 and a saved copy into side 2 both happen before Cancel.
    Dialog->Add2to1Click();
    Select(1, {0});
    Dialog->Add1to2Click();
    Dialog->Save2ButClick();
    QTest::mouseClick(Button("CancBut"), Qt::LeftButton);
    // Cancel leaves Main and tovan.tvd as they were, since side 1 is a working copy; other.tvd
    // keeps what Save2 wrote, Dora followed by the copied Anna.
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Main.Count(), 3);
    EXPECT_EQ(Home.Read("tovan.tvd"), mainFile);
    EXPECT_EQ(Home.Read("other.tvd"), kHeader + "4;4;Dora\r\n1;1;Anna;1980\r\n");
}

TEST_F(SecondDatabaseTest, TheMainFileOpenedAsSecondEndsWithThePrimarySide) {
    Open();
    // The primary file opened as side 2 gives two separate copies of the same three birthdays.
    Fake.Files.Answers << QString::fromStdString(Home.File("tovan.tvd"));
    Dialog->OpenButClick();
    ASSERT_TRUE(Dialog->SecondOpen());
    EXPECT_EQ(Rows(List(2)), (QStringList{"Anna", "Bert", "Carl"}));
    // Each side edited on its own.
    Select(1, {0});
    Fake.Prompts.Answers << TAnswer::Yes;
    // Side 1 loses Anna at row 0; side 2 loses Carl at row 2.
    Dialog->Remove1Click();
    Select(2, {2});
    Fake.Prompts.Answers << TAnswer::Yes;
    Dialog->Remove2Click();
    EXPECT_EQ(Rows(List(1)), (QStringList{"Bert", "Carl"}));
    EXPECT_EQ(Rows(List(2)), (QStringList{"Anna", "Bert"}));

    // OK: the second side is written by the closing question, then the caller writes the first.
    Fake.Prompts.Answers << TAnswer::Yes;
    Dialog->accept();
    ASSERT_EQ(Dialog->result(), QDialog::Accepted);
    // Yes writes side 2, Anna and Bert, to tovan.tvd.
    EXPECT_EQ(Home.Read("tovan.tvd"), kHeader + "1;1;Anna;1980\r\n2;2;Bert\r\n");
    Dialog->CommitTo(Main);
    Main.SaveToFile();
    // Committing side 1 to Main and saving writes over it with Bert and Carl, so the primary side
    // is what remains.
    EXPECT_EQ(Home.Read("tovan.tvd"), kHeader + "2;2;Bert\r\n3;3;Carl\r\n");
}

// An address book opens as a second side that is only copied from.
TEST_F(SecondDatabaseTest, AVCardFileOpensAsAReadOnlyImport) {
    // This birthday matches one contact in the file, which is why one of six is skipped below.
    Main.AddBirthday("Anna Svensson", 25, 2, 1980);
    const std::string file = std::string(kTestDataDir) + "/contacts-web-3.0.vcf";
    const std::string bytes = ReadFileBytes(file);
    Open();
    Fake.Files.Answers << QString::fromStdString(file);
    // The file opens without any prompt, and the title and label mark it as an import.
    Dialog->OpenButClick();
    ExpectTwoDatabaseMode();
    ASSERT_TRUE(Dialog->SecondIsImport());
    EXPECT_TRUE(Fake.Prompts.Texts().isEmpty()) << Fake.Prompts.Texts().join('|').toStdString();
    EXPECT_EQ(Dialog->windowTitle(),
              "Advanced Birthday Control - import from contacts-web-3.0.vcf (read-only)");
    EXPECT_TRUE(Find<QLabel>("SecLabel")->text().startsWith("Import: "));
    EXPECT_TRUE(Find<QLabel>("SecLabel")->text().endsWith("/contacts-web-3.0.vcf"));
    EXPECT_EQ(Rows(List(2)), (QStringList{"Anna Svensson", "Bert", "Carl Placeholder",
                                          "Maximilian Alexander von Hohenzollern-Sigmaringen und "
                                          "noch weitere Vornamen",
                                          "O'Brien, Siobhan", "Yuki Tanaka"}));

    // Nothing edits or saves it; its rows show their details and copy over.
    Select(2, {0, 1, 2, 3, 4, 5});
    // The detail label follows the current row, which Select leaves on the last one, Yuki Tanaka
    // at row 5.
    EXPECT_EQ(Find<QLabel>("TovaneLabel2")->toolTip(), "Yuki Tanaka, 24-12");
    for (const char* name : {"Add2", "Change2", "Remove2", "Add1to2", "Save2But"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    EXPECT_TRUE(Button("Add2to1")->isEnabled());
    Select(1, {0});
    // Calling the handlers directly also leaves the import as it is: still six rows and unchanged.
    Dialog->Add1to2Click();
    Dialog->Remove2Click();
    EXPECT_EQ(Dialog->Database2()->Count(), 6);
    EXPECT_FALSE(Dialog->SecondChanged());

    Select(2, {0, 1, 2, 3, 4, 5});
    QTest::mouseClick(Button("Add2to1"), Qt::LeftButton);
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList{"5 birthdays added, 1 birthdays already existed and were skipped"});
    // Five added to Main's four gives nine; Anna Svensson is the one skipped.
    EXPECT_EQ(Dialog->Database1()->Count(), 9);
    EXPECT_TRUE(Dialog->Database1()->HasBirthday("Bert", 7, 2, 0));
    EXPECT_TRUE(Dialog->Database1()->HasBirthday("O'Brien, Siobhan", 4, 6, 1990));

    // Closing asks nothing and leaves the file as it was.
    Fake.Prompts.Asked.clear();
    // Closing an import asks nothing and writes nothing; the file's bytes are compared with those
    // read before.
    QTest::mouseClick(Button("OpenBut"), Qt::LeftButton);
    ExpectOneDatabaseMode();
    EXPECT_TRUE(Fake.Prompts.Texts().isEmpty());
    EXPECT_EQ(Dialog->windowTitle(), "Advanced Birthday Control");
    EXPECT_EQ(ReadFileBytes(file), bytes);

    // A database opened after it is editable again.
    OpenSecond("other.tvd", "1;1;Bert\r\n");
    EXPECT_FALSE(Dialog->SecondIsImport());
    EXPECT_TRUE(Button("Add2")->isEnabled());
    EXPECT_TRUE(Button("Add1to2")->isEnabled());
    Select(2, {0});
    EXPECT_TRUE(Button("Remove2")->isEnabled());
}

// An address book of the settings opens from its cache as a second side that is only copied
// from; nothing there is ever written.
TEST_F(SecondDatabaseTest, AnAddressBookOpensReadOnlyAndItsCacheIsNeverWritten) {
    // The cache holds one collection of two cards, Anna matching Main's Anna and Dora new, written
    // under id 3, which the first book below uses.
    TAddressBookCache cache;
    cache.Url = "https://dav.example.com/";
    cache.Refreshed = "2026-12-01 10:00:00";
    cache.Collections.push_back(
        {cache.Url,
         "token",
         "",
         {{"/a.vcf", "1", "a", {"Anna", 1, 0, 1980}}, {"/d.vcf", "2", "d", {"Dora", 5, 4, 0}}}});
    WriteAddressBookCache(Home.Path(), 3, cache);
    // Lists each file in Home with its bytes, so any write there, the cache included, changes the
    // result.
    const auto files = [this] {
        std::string listing;
        for (const auto& entry : std::filesystem::directory_iterator(Home.Path()))
            listing += entry.path().filename().string() + "=" +
                       ReadFileBytes(entry.path().string()) + "\n";
        return listing;
    };
    Open();
    // The source button appears only once address books are given.
    EXPECT_FALSE(Button("SourceBut")->isVisible());
    Dialog->SetAddressBooks(Home.Path(), {{3, "Family & friends", cache.Url, "anna", "", true},
                                          {4, "Empty", "/nowhere.vcf", "", "", true}});
    // Snapshot taken after SetAddressBooks, so everything after it must leave Home as it is.
    const std::string before = files();
    ASSERT_TRUE(Button("SourceBut")->isVisible());
    EXPECT_EQ(Dialog->width(), 241);
    const QMenu* menu = Button("SourceBut")->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    // The menu doubles the ampersand so it is shown rather than taken as a shortcut mark.
    EXPECT_EQ(menu->actions()[0]->text(), "Family && friends");

    // Actions are named OpenSource followed by the book's id; 3 opens the cached book.
    Dialog->findChild<QAction*>("OpenSource3")->trigger();
    ExpectTwoDatabaseMode();
    ASSERT_TRUE(Dialog->SecondIsImport());
    EXPECT_FALSE(Button("SourceBut")->isVisible());
    EXPECT_EQ(Dialog->windowTitle(),
              "Advanced Birthday Control - address book Family & friends (read-only)");
    EXPECT_EQ(Find<QLabel>("SecLabel")->text(), "Address book: Family & friends");
    EXPECT_EQ(Rows(List(2)), (QStringList{"Anna", "Dora"}));
    EXPECT_TRUE(Fake.Prompts.Texts().isEmpty());

    // Nothing edits or saves it, whichever way it is asked to.
    Select(2, {0, 1});
    for (const char* name : {"Add2", "Change2", "Remove2", "Add1to2", "Save2But"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    Select(1, {0});
    Dialog->Add1to2Click();
    Select(2, {0, 1});
    Dialog->Remove2Click();
    Dialog->Save2ButClick();
    EXPECT_EQ(Dialog->Database2()->Count(), 2);
    EXPECT_FALSE(Dialog->SecondChanged());

    // Copying to the own database skips who is there already.
    QTest::mouseClick(Button("Add2to1"), Qt::LeftButton);
    // Anna is already in side 1, so only Dora is added.
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList{"1 birthdays added, 1 birthdays already existed and were skipped"});
    EXPECT_TRUE(Dialog->Database1()->HasBirthday("Dora", 5, 4, 0));

    Fake.Prompts.Asked.clear();
    QTest::mouseClick(Button("OpenBut"), Qt::LeftButton);
    ExpectOneDatabaseMode();
    EXPECT_TRUE(Button("SourceBut")->isVisible());
    EXPECT_TRUE(Fake.Prompts.Texts().isEmpty());

    // One not read yet says so, and shows an empty side.
    Dialog->findChild<QAction*>("OpenSource4")->trigger();
    ASSERT_TRUE(Dialog->SecondIsImport());
    EXPECT_EQ(List(2)->count(), 0);
    EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"Tovan has not read the address book Empty yet."});
    Dialog->accept();
    // After an empty book and OK, Home is byte for byte as before.
    EXPECT_EQ(files(), before);
}

TEST_F(SecondDatabaseTest, AnImportSaysWhatItRefused) {
    Open();
    // Two answers are queued: the broken card file now, and the missing one for the later open.
    Fake.Files.Answers << QString::fromStdString(std::string(kTestDataDir) + "/contacts-broken.vcf")
                       << QString::fromStdString(Home.File("missing.vcf"));
    Dialog->OpenButClick();
    ASSERT_TRUE(Dialog->SecondIsImport());
    EXPECT_EQ(Rows(List(2)), (QStringList{"Good After", "Good Before"}));
    ASSERT_EQ(Fake.Prompts.Texts().size(), 1);
    const QStringList lines = Fake.Prompts.Texts()[0].split('\n');
    // Twelve lines in all: the summary, the heading and one for each of the ten refused contacts.
    EXPECT_EQ(lines.value(0), "2 birthdays found in 12 contacts, 0 without a birthday.");
    EXPECT_EQ(lines.value(1), "10 contacts were refused:");
    EXPECT_EQ(lines.value(2), "February Thirty: birthday \"1980-02-30\" is not a real date");
    // The control character in the name is shown as U+FFFD.
    EXPECT_EQ(lines.value(7), "Two\uFFFDLines: the name holds a line break or another control "
                              "character");
    EXPECT_EQ(lines.value(9), "card 9: no name");
    EXPECT_EQ(lines.size(), 12);

    // This closes the import; the OpenButClick after it tries missing.vcf, which cannot be read,
    // so one database stays.
    QTest::mouseClick(Button("OpenBut"), Qt::LeftButton);
    Fake.Prompts.Asked.clear();
    Dialog->OpenButClick();
    ExpectOneDatabaseMode();
    ASSERT_EQ(Fake.Prompts.Texts().size(), 1);
    EXPECT_TRUE(Fake.Prompts.Texts()[0].startsWith("Unable to read "));
}

} // namespace
