// The main window's commands that open the birthday dialogs, and what they do with the
// database, the file and the lines afterwards.
#include <QLineEdit>
#include <QListWidget>

#include "MainWindowFixture.h"
#include "dialogs/EditBday2.h"
#include "dialogs/addbd.h"

namespace {

const std::string kTwo = "12;12;Anna;1980\r\n12;13;Bo\r\n";

class MainWindowDialogsTest : public MainWindowTest {
protected:
    // Removes the first row of the Edit birthdays list (answering its question) and closes
    // the dialog with `result`.
    void RemoveFirstRowAnd(QDialog::DialogCode result) {
        Form->ShowModal = [this, result](QDialog& dialog) {
            auto& edit = dynamic_cast<TEditBirthdays2&>(dialog);
            auto* list = edit.findChild<QListWidget*>(QStringLiteral("TovanListBox1"));
            list->setCurrentRow(0);
            list->item(0)->setSelected(true);
            edit.TovanListBox1Click();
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

    RemoveFirstRowAnd(QDialog::Accepted);
    Form->EditBirthdays1Click();

    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("12;13;Bo\r\n"));
    EXPECT_EQ(LineText("TovanLijst1"), "13 December Bo");
    EXPECT_EQ(Form->findChild<QLabel*>(QStringLiteral("TovanLijst2")), nullptr);
}

TEST_F(MainWindowDialogsTest, EditBirthdaysCancelLeavesDatabaseAndFile) {
    PrepareSecondStart(IniText(), TvdText(kTwo));
    Start();

    RemoveFirstRowAnd(QDialog::Rejected);
    Form->EditBirthdays1Click();

    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText(kTwo));
    EXPECT_EQ(Form->CurrentDatabase().Count(), 2);
    EXPECT_EQ(LineText("TovanLijst1"), "12 December Anna 46 years");
}

TEST_F(MainWindowDialogsTest, ChangeFromTheLineMenuKeepsThePlaceAndSaves) {
    PrepareSecondStart(IniText(), TvdText(kTwo));
    Start();
    RightPress("TovanLijst2");
    Form->ShowModal = [](QDialog& dialog) {
        auto& form = dynamic_cast<TAddBirthdayForm&>(dialog);
        auto* name = form.findChild<QLineEdit*>(QStringLiteral("NameEdit"));
        EXPECT_EQ(name->text(), "Bo");
        name->setText(QStringLiteral("Bob"));
        form.AddButClick();
        return int(form.result());
    };
    Form->MenuChangeClick();

    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("12;12;Anna;1980\r\n12;13;Bob\r\n"));
    EXPECT_EQ(LineText("TovanLijst2"), "13 December Bob ");
}

TEST_F(MainWindowDialogsTest, ChangeCancelledStillRebuildsAndSaves) {
    // The file is rewritten in the current format even when nothing changed.
    PrepareSecondStart(IniText(), TvdText("12;12;Anna;1980\r\n"));
    Start();
    Home.Write("tovan.tvd", "12;12;Anna;1980\n");
    RightPress("TovanLijst1");
    Form->MenuChangeClick();

    EXPECT_EQ(Dialogs.last(), "TAddBirthdayForm");
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("12;12;Anna;1980\r\n"));
}

TEST_F(MainWindowDialogsTest, SearchOpensAndChangesNothing) {
    PrepareSecondStart(IniText(), TvdText(kTwo));
    Start();
    Form->Search2Click();
    EXPECT_EQ(Dialogs.last(), "TSearchForm");
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText(kTwo));
}

} // namespace
