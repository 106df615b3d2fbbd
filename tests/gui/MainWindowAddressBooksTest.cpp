// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with address books: their cached birthdays among the lines and notifications,
// the refresh command, the page of the View settings and the Edit birthdays dialog.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "BirthdayListHelpers.h"
#include "MainWindowFixture.h"
#include "dialogs/AddressBookForm.h"
#include "dialogs/Cdays.h"
#include "dialogs/EditBday2.h"
#include "mainwindow/TrayIcon.h"
#include "model/AddressBookCache.h"

namespace {

// Waits for what the background refresh brings; false when it did not come.
template <class F> bool Eventually(F condition) {
    return QTest::qWaitFor(condition, 10000);
}

std::string Card(const std::string& name, const std::string& bday) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\nBDAY:" + bday + "\r\nEND:VCARD\r\n";
}

const std::string kOnlyBirthdays = "[visible]\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n";

class MainWindowAddressBooksTest : public MainWindowTest {
protected:
    // Anna in the user's database and in address book 1 (shown once), Bo only there, Cy only
    // in address book 2, which is switched off.
    void PrepareAddressBooks() {
        PrepareSecondStart(IniText("[visible]\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n"
                                   "[address book 1]\r\nname=Family\r\nurl=/home/family.vcf\r\n"
                                   "[address book 2]\r\nurl=/home/off\r\nenabled=0\r\n"),
                           TvdText("12;12;Anna;1980\r\n"));
        TAddressBookCache family;
        family.Url = "/home/family.vcf";
        family.Collections.push_back(
            {family.Url,
             "",
             "",
             {{"", "", "", {"Anna", 12, 11, 1980}}, {"", "", "", {"Bo", 12, 11, 0}}}});
        WriteAddressBookCache(Home.Path(), 1, family);
        TAddressBookCache off;
        off.Url = "/home/off";
        off.Collections.push_back({off.Url, "", "", {{"", "", "", {"Cy", 12, 11, 0}}}});
        WriteAddressBookCache(Home.Path(), 2, off);
    }
};

TEST_F(MainWindowAddressBooksTest, CachedBirthdaysJoinTheLinesAndNotificationsReadOnly) {
    PrepareAddressBooks();
    const std::string own = Home.Read("tovan.tvd");
    Start();
    EXPECT_EQ(LineNames(), (QStringList{"TovanLijst1", "TovanLijst2"}));
    EXPECT_EQ(LineText("TovanLijst1"), "12 December Anna 46 years");
    EXPECT_EQ(LineText("TovanLijst2"), "12 December Bo  ");
    EXPECT_EQ(Fake.Notifier.Sent, (QStringList{"Anna is 46 today", "Bo's birthday is today"}));
    EXPECT_EQ(Form->CurrentDatabase().Count(), 1);

    // The user's own line can be changed and deleted; an address book's cannot.
    ASSERT_NO_FATAL_FAILURE(RightPress("TovanLijst1"));
    EXPECT_TRUE(Form->findChild<QAction*>("MenuDelete")->isVisible());
    ASSERT_NO_FATAL_FAILURE(RightPress("TovanLijst2"));
    EXPECT_FALSE(Form->findChild<QAction*>("MenuChange")->isVisible());
    EXPECT_FALSE(Form->findChild<QAction*>("MenuDelete")->isVisible());
    EXPECT_EQ(Home.Read("tovan.tvd"), own);
}

// The window reads its address books after it is up, every few hours and on request; a failure
// leaves the lines of the last good copy and says why in the tray's tool tip.
TEST_F(MainWindowAddressBooksTest, RefreshesInTheBackgroundAndKeepsTheLastGoodCopy) {
    TTempDir files;
    files.Write("family.vcf", Card("Bo", "--1212"));
    PrepareSecondStart(IniText("[visible]\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n"
                               "[address book 1]\r\nname=Family\r\nurl=" +
                               files.File("family.vcf") + "\r\n"),
                       TvdText("12;12;Anna;1980\r\n"));
    Start();
    // Nothing is read before the window is up.
    EXPECT_EQ(LineNames(), (QStringList{"TovanLijst1"}));
    ASSERT_TRUE(Eventually([&] { return LineText("TovanLijst2") == "12 December Bo  "; }));
    EXPECT_EQ(Fake.Notifier.Sent, (QStringList{"Anna is 46 today", "Bo's birthday is today"}));
    const QTimer* timer = Timer("AddressBookTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3 * 3600 * 1000);

    files.Write("family.vcf", Card("Bo", "--1213") + Card("Cy", "20001212"));
    Fire("AddressBookTimer");
    ASSERT_TRUE(Eventually([&] { return LineText("TovanLijst3") == "13 December Bo  "; }));
    EXPECT_EQ(LineText("TovanLijst2"), QStringLiteral("12 December Cy   26 years"));
    EXPECT_EQ(Form->AddressBookTrouble(), QString());

    std::remove(files.File("family.vcf").c_str());
    Fire("AddressBookTimer");
    ASSERT_TRUE(Eventually([&] { return !Form->AddressBookTrouble().isEmpty(); }));
    EXPECT_EQ(Form->AddressBookTrouble(),
              QString::fromStdString("Family: Unable to read " + files.File("family.vcf") +
                                     ": No such file or directory"));
    EXPECT_EQ(LineText("TovanLijst3"), QStringLiteral("13 December Bo  "));
    // The tray's tip keeps its length: as much of the reason as fits.
    const TTrayIcon* icon = Form->findChild<TTrayIcon*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->ToolTip().size(), TTrayIcon::MaxToolTip);
    EXPECT_TRUE(icon->ToolTip().startsWith("3 birthdays are near\nFamily: Unable to read /"))
        << icon->ToolTip().toStdString();
    EXPECT_TRUE(icon->ToolTip().endsWith(QChar(0x2026))) << icon->ToolTip().toStdString();
    EXPECT_EQ(Home.Read("tovan.tvd"), TvdText("12;12;Anna;1980\r\n"));
}

// "Refresh address books" is in the right-click menu while an address book is set, enabled while
// one is switched on, and refreshes them.
TEST_F(MainWindowAddressBooksTest, TheRefreshCommandIsThereWhileAnAddressBookIsSet) {
    TTempDir files;
    files.Write("family.vcf", Card("Bo", "--1212"));
    const std::string book =
        "[address book 2]\r\nname=Family\r\nurl=" + files.File("family.vcf") + "\r\n";
    struct TCase {
        const char* Label;
        std::string Books;
        bool Visible;
        bool Enabled;
    };
    for (const TCase& c : {TCase{"none", "", false, false},
                           TCase{"switched off", book + "enabled=0\r\n", true, false},
                           TCase{"switched on", book, true, true}}) {
        Form.reset();
        PrepareSecondStart(IniText(kOnlyBirthdays + c.Books), TvdText("12;12;Anna;1980\r\n"));
        Start();
        const QAction* command = Form->findChild<QAction*>("RefreshAddressBooks1");
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->isVisible(), c.Visible) << c.Label;
        EXPECT_EQ(command->isEnabled(), c.Enabled) << c.Label;
        EXPECT_EQ(command->text(), "Refresh address books");
    }
    ASSERT_TRUE(Eventually([&] { return LineText("TovanLijst2") == "12 December Bo  "; }));

    files.Write("family.vcf", Card("Bo", "--1213"));
    QAction* command = Form->findChild<QAction*>("RefreshAddressBooks1");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_TRUE(Eventually([&] { return LineText("TovanLijst2") == "13 December Bo  "; }))
        << LineText("TovanLijst2").toStdString();
}

// Added on the View settings' page, an address book is refreshed at once and its birthdays join
// the lines, even when the dialog is then cancelled; the Edit birthdays dialog offers it; removed,
// its birthdays go.
TEST_F(MainWindowAddressBooksTest, ThePageOfTheViewSettingsAddsAndRemovesAnAddressBook) {
    TTempDir files;
    files.Write("family.vcf", Card("Bo", "--1212"));
    PrepareSecondStart(IniText(kOnlyBirthdays), TvdText("12;12;Anna;1980\r\n"));
    Start();
    EXPECT_EQ(LineNames(), (QStringList{"TovanLijst1"}));
    EXPECT_EQ(Timer("AddressBookTimer"), nullptr);

    bool shownWhileOpen = false;
    Fake.Desktop.Modal = [&](QDialog& dialog) {
        if (auto* form = qobject_cast<TAddressBookForm*>(&dialog)) {
            QTest::keyClicks(form->findChild<QLineEdit*>("NameEdit"), "Family");
            QTest::keyClicks(form->findChild<QLineEdit*>("UrlEdit"),
                             QString::fromStdString(files.File("family.vcf")));
            QTest::mouseClick(form->findChild<QPushButton*>("OkBut"), Qt::LeftButton);
            return form->result();
        }
        if (qobject_cast<TDays*>(&dialog) != nullptr) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("AddSourceBut"), Qt::LeftButton);
            shownWhileOpen =
                Eventually([&] { return LineText("TovanLijst2") == "12 December Bo  "; });
        }
        return int(QDialog::Rejected);
    };
    Trigger("View1");
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_NE(Home.Read("tovan.ini")
                  .find("[address book 1]\r\nname=Family\r\nurl=" + files.File("family.vcf") +
                        "\r\nuser=\r\nenabled=1\r\n"),
              std::string::npos);
    EXPECT_EQ(LineText("TovanLijst2"), "12 December Bo  ");
    EXPECT_TRUE(Form->findChild<QAction*>("RefreshAddressBooks1")->isVisible());
    ASSERT_NE(Timer("AddressBookTimer"), nullptr);
    EXPECT_TRUE(Timer("AddressBookTimer")->isActive());

    // The Edit birthdays dialog shows its birthdays on the right, to copy from.
    QStringList offered;
    Fake.Desktop.Modal = [&](QDialog& dialog) {
        if (auto* edit = qobject_cast<TEditBirthdays2*>(&dialog)) {
            if (auto* open = edit->findChild<QAction*>("OpenSource1")) {
                open->trigger();
                offered = Rows(edit->findChild<QListWidget*>("TovanListBox2"));
            }
        }
        return int(QDialog::Rejected);
    };
    Trigger("Edit1");
    EXPECT_EQ(offered, QStringList{"Bo"});

    Fake.Desktop.Modal = [&](QDialog& dialog) {
        if (qobject_cast<TDays*>(&dialog) != nullptr) {
            auto* list = dialog.findChild<QTreeWidget*>("SourceList");
            list->setCurrentItem(list->topLevelItem(0));
            Fake.Prompts.Answers << TAnswer::Yes;
            QTest::mouseClick(dialog.findChild<QPushButton*>("RemoveSourceBut"), Qt::LeftButton);
        }
        return int(QDialog::Rejected);
    };
    Trigger("View1");
    EXPECT_EQ(Home.Read("tovan.ini").find("[address book 1]"), std::string::npos);
    EXPECT_EQ(LineNames(), (QStringList{"TovanLijst1"}));
    EXPECT_FALSE(Form->findChild<QAction*>("RefreshAddressBooks1")->isVisible());
}

TEST_F(MainWindowAddressBooksTest, WithoutAnAddressBookNothingIsMadeForThem) {
    PrepareSecondStart(IniText("[address book 1]\r\nurl=/nowhere.vcf\r\nenabled=0\r\n"));
    Start();
    EXPECT_EQ(Timer("AddressBookTimer"), nullptr);
    EXPECT_EQ(Form->findChild<TAddressBookRefresh*>(), nullptr);
}

} // namespace
