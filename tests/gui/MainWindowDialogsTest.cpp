// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands that open the birthday dialogs, and what they do with the
// database, the file and the lines afterwards.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "ChooseDateHelpers.h"
#include "MainWindowFixture.h"
#include "dialogs/EditBday2.h"
#include "dialogs/addbd.h"
#include "dialogs/choosedate.h"
#include "model/DatabaseClass.h"

namespace {

// Entries are month;day;name and an optional year: Anna on 12 December (born 1980) and Bo on 13
// December with no year.
const std::string kTwo = "12;12;Anna;1980\r\n12;13;Bo\r\n";

class MainWindowDialogsTest : public MainWindowTest {
protected:
    // Removes the first row of the Edit birthdays list (answering its question) and closes
    // the dialog with `result`.
    void RemoveFirstRowAnd(QDialog::DialogCode result) {
        // The lambda copies result because it runs later, when the window opens its dialog through
        // the fake desktop.
        Fake.Desktop.Modal = [this, result](QDialog& dialog) {
            // A reference dynamic_cast throws std::bad_cast if any other dialog opens, which fails
            // the test loudly.
            auto& edit = dynamic_cast<TEditBirthdays2&>(dialog);
            auto* list = edit.findChild<QListWidget*>(QStringLiteral("TovanListBox1"));
            // Sets the current row and the selection, then calls the click handler, so the
            // dialog's state matches a real click before Remove1Click.
            list->setCurrentRow(0);
            list->item(0)->setSelected(true);
            edit.TovanListBox1Click();
            // The Yes answer is queued before Remove1Click, because the removal asks for
            // confirmation first.
            Fake.Prompts.Answers << TAnswer::Yes;
            edit.Remove1Click();
            return int(result);
        };
    }
};

TEST_F(MainWindowDialogsTest, EditBirthdaysOkSavesAndRebuilds) {
    PrepareSecondStart(IniText(), TvdText(kTwo));
    Start();
    ASSERT_EQ(LineText("TovanLijst1"), "12 December Anna 46 years");

    // OK saves the file with only Bo and rebuilds the lines. Bo moves up to TovanLijst1, and
    // TovanLijst2 no longer exists.
    RemoveFirstRowAnd(QDialog::Accepted);
    Trigger("EditBirthdays1");

    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("12;13;Bo\r\n"));
    EXPECT_EQ(LineText("TovanLijst1"), "13 December Bo");
    EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("TovanLijst2")), nullptr);
}

TEST_F(MainWindowDialogsTest, EditBirthdaysCancelLeavesDatabaseAndFile) {
    PrepareSecondStart(IniText(), TvdText(kTwo));
    Start();

    // Cancel must discard the removal made inside the dialog: the file, the in-memory count of 2
    // and the first line all stay as they were.
    RemoveFirstRowAnd(QDialog::Rejected);
    Trigger("EditBirthdays1");

    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText(kTwo));
    EXPECT_EQ(Form->CurrentDatabase().Count(), 2);
    EXPECT_EQ(LineText("TovanLijst1"), "12 December Anna 46 years");
}

// Open 2nd on an address book judges birth years by the window's date, not the machine's.
TEST_F(MainWindowDialogsTest, EditBirthdaysJudgesAnAddressBookByTheWindowsDate) {
    PrepareSecondStart(IniText(), TvdText(kTwo));
    // The clock is set before Start, so the window's date is 1 June 2030. Born 2029 is then past
    // and Born 2031 is in the future.
    Fake.Clock.Time = QDateTime(QDate(2030, 6, 1), QTime(12, 0));
    Start();
    Home.Write("contacts.vcf", "BEGIN:VCARD\r\nFN:Born 2029\r\nBDAY:2029-05-01\r\nEND:VCARD\r\n"
                               "BEGIN:VCARD\r\nFN:Born 2031\r\nBDAY:2031-05-01\r\nEND:VCARD\r\n");
    // The queued answer is what the file chooser returns when OpenButClick asks for a file.
    Fake.Files.Answers << QString::fromStdString(Home.File("contacts.vcf"));
    std::vector<std::string> opened;
    Fake.Desktop.Modal = [&opened](QDialog& dialog) {
        auto& edit = dynamic_cast<TEditBirthdays2&>(dialog);
        edit.OpenButClick();
        TTovane entry;
        // Database2 is checked on every pass, so a failed open yields an empty list instead of a
        // null dereference.
        for (int i = 0; edit.Database2() != nullptr && i < edit.Database2()->Count(); ++i) {
            edit.Database2()->GetBirthday(i, entry.Name, entry.Day, entry.Month, entry.Year);
            opened.push_back(entry.Name);
        }
        return int(QDialog::Rejected);
    };
    Trigger("EditBirthdays1");

    EXPECT_EQ(opened, std::vector<std::string>{"Born 2029"});
    EXPECT_TRUE(Fake.Prompts.Texts().join('|').contains(
        "Born 2031: birthday \"2031-05-01\" is in the future"))
        << Fake.Prompts.Texts().join('|').toStdString();
}

TEST_F(MainWindowDialogsTest, ChangeFromTheLineMenuKeepsThePlaceAndSaves) {
    PrepareSecondStart(IniText(), TvdText(kTwo));
    Start();
    // The right-click chooses the line the menu's Change acts on; here that is Bo, the second
    // line.
    RightPress("TovanLijst2");
    Fake.Desktop.Modal = [](QDialog& dialog) {
        auto& form = dynamic_cast<TAddBirthdayForm&>(dialog);
        auto* name = form.findChild<QLineEdit*>(QStringLiteral("NameEdit"));
        EXPECT_EQ(name->text(), "Bo");
        name->setText(QStringLiteral("Bob"));
        // AddButClick accepts the form itself, so the lambda reports the result the form set.
        form.AddButClick();
        return int(form.result());
    };
    Trigger("MenuChange");

    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("12;12;Anna;1980\r\n12;13;Bob\r\n"));
    EXPECT_EQ(LineText("TovanLijst2"), "13 December Bob ");
}

// No Modal handler is set here, so the dialog closes unaccepted.
TEST_F(MainWindowDialogsTest, ChangeCancelledStillRebuildsAndSaves) {
    // The file is rewritten in the current format even when nothing changed.
    PrepareSecondStart(IniText(), TvdText("12;12;Anna;1980\r\n"));
    Start();
    // The file is rewritten with a bare LF after Start, so the save that follows the cancel shows
    // as a return to CRLF.
    Home.Write("tovan.tvd", "12;12;Anna;1980\n");
    RightPress("TovanLijst1");
    Trigger("MenuChange");

    // Dialogs records the class name of each dialog opened, which shows the change form did open.
    EXPECT_EQ(Fake.Desktop.Dialogs.last(), "TAddBirthdayForm");
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("12;12;Anna;1980\r\n"));
}

TEST_F(MainWindowDialogsTest, SearchOpensAndChangesNothing) {
    PrepareSecondStart(IniText(), TvdText(kTwo));
    Start();
    Trigger("Search2");
    EXPECT_EQ(Fake.Desktop.Dialogs.last(), "TSearchForm");
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText(kTwo));
}

// Edit on a countdown line: the chooser opens with that countdown, OK stores what it holds,
// the lines show it at once, and tovan.ini takes it only at the next save.
TEST_F(MainWindowDialogsTest, EditingACountdownStoresItAndShowsItWithoutWritingTheSettings) {
    // Default settings give the two countdowns "the year 2027" and "Christmas".
    PrepareSecondStart();
    Start();
    const std::string ini = Home.Read("tovan.ini");
    ASSERT_EQ(LineText("Aftellen2"), "13 days before Christmas");
    ASSERT_FALSE(Timer("DraaiVlagTimer")->isActive());

    QString opened;
    // The Rejected run comes first. It must leave the countdown untouched, so the Accepted run
    // still opens with the original text.
    for (const auto result : {QDialog::Rejected, QDialog::Accepted}) {
        ASSERT_NO_FATAL_FAILURE(RightPress("Aftellen2"));
        Fake.Desktop.Modal = [&opened, result](QDialog& dialog) {
            auto& form = dynamic_cast<TChooseDateForm&>(dialog);
            opened = CounterText(form);
            // Today, with the flag on: the rebuilt line turns the flag.
            form.findChild<QLineEdit*>(QStringLiteral("DayEdit"))->setText(QStringLiteral("12"));
            form.findChild<QLineEdit*>(QStringLiteral("TitleEdit"))
                ->setText(QStringLiteral("Sale"));
            return int(result);
        };
        Form->findChild<QAction*>(QStringLiteral("MenuAftellenEdit"))->trigger();
        EXPECT_EQ(opened, "25-12-2026 Christmas 1");
    }
    const TCounterSettings& edited = Form->CurrentSettings().Counters[1];
    EXPECT_EQ(edited.Day, 12);
    EXPECT_EQ(edited.Month, 12);
    EXPECT_EQ(edited.Year, 2026);
    EXPECT_EQ(edited.Title, "Sale");
    // The form's turn checkbox was left alone, so Turn stays on.
    EXPECT_TRUE(edited.Turn);
    EXPECT_EQ(LineText("Aftellen2"), "today it is Sale");
    // A countdown that falls today with Turn on starts the flag timer, which the test checked was
    // idle before the edit.
    EXPECT_TRUE(Timer("DraaiVlagTimer")->isActive());
    // The other countdown is untouched.
    EXPECT_EQ(Form->CurrentSettings().Counters[0].Title, "the year 2027");
    EXPECT_EQ(LineText("Aftellen1"), "20 days before the year 2027");
    // The edit lives only in memory, so tovan.ini is byte for byte what it was after Start.
    EXPECT_EQ(Home.Read("tovan.ini"), ini);

    // Closing the window is the save that finally writes the counter 2 section.
    Form->close();
    EXPECT_NE(Home.Read("tovan.ini")
                  .find("[counter 2 settings]\r\ndag=12\r\nmaand=12\r\n"
                        "jaar=2026\r\nturn=1\r\ntitle=Sale\r\n"),
              std::string::npos)
        << Home.Read("tovan.ini");
}

TEST_F(MainWindowDialogsTest, EditOpensTheCountdownThatWasClicked) {
    PrepareSecondStart(IniText(), TvdText(kTwo));
    Start();
    ASSERT_NO_FATAL_FAILURE(RightPress("Aftellen1"));
    Fake.Desktop.Modal = [](QDialog& dialog) {
        auto& form = dynamic_cast<TChooseDateForm&>(dialog);
        auto* title = form.findChild<QLineEdit*>(QStringLiteral("TitleEdit"));
        EXPECT_EQ(title->text(), "the year 2027");
        title->setText(QStringLiteral("New year"));
        // Unchecking this box must clear Turn on the first countdown only; the second keeps its
        // title.
        form.findChild<QCheckBox*>(QStringLiteral("CTurnOnCounterDate"))->setChecked(false);
        return int(QDialog::Accepted);
    };
    Form->findChild<QAction*>(QStringLiteral("MenuAftellenEdit"))->trigger();
    EXPECT_EQ(Form->CurrentSettings().Counters[0].Title, "New year");
    EXPECT_FALSE(Form->CurrentSettings().Counters[0].Turn);
    EXPECT_EQ(Form->CurrentSettings().Counters[1].Title, "Christmas");
    EXPECT_EQ(LineText("Aftellen1"), "20 days before New year");
    EXPECT_EQ(LineText("Aftellen2"), "13 days before Christmas");
}

} // namespace
