// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with address books: their cached birthdays among the lines and notifications.
#include <QAction>

#include <QTimer>
#include <cstdio>

#include "MainWindowFixture.h"
#include "mainwindow/TrayIcon.h"
#include "model/AddressBookCache.h"

namespace {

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
    const auto card = [](const std::string& name, const std::string& bday) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\nBDAY:" + bday +
               "\r\nEND:VCARD\r\n";
    };
    files.Write("family.vcf", card("Bo", "--1212"));
    PrepareSecondStart(IniText("[visible]\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n"
                               "[address book 1]\r\nname=Family\r\nurl=" +
                               files.File("family.vcf") + "\r\n"),
                       TvdText("12;12;Anna;1980\r\n"));
    Start();
    // Nothing is read before the window is up.
    EXPECT_EQ(LineNames(), (QStringList{"TovanLijst1"}));
    QTRY_COMPARE(LineText("TovanLijst2"), QStringLiteral("12 December Bo  "));
    EXPECT_EQ(Fake.Notifier.Sent, (QStringList{"Anna is 46 today", "Bo's birthday is today"}));
    const QTimer* timer = Timer("AddressBookTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3 * 3600 * 1000);

    files.Write("family.vcf", card("Bo", "--1213") + card("Cy", "20001212"));
    Fire("AddressBookTimer");
    QTRY_COMPARE(LineText("TovanLijst3"), QStringLiteral("13 December Bo  "));
    EXPECT_EQ(LineText("TovanLijst2"), QStringLiteral("12 December Cy   26 years"));
    EXPECT_EQ(Form->AddressBookTrouble(), QString());

    std::remove(files.File("family.vcf").c_str());
    Fire("AddressBookTimer");
    QTRY_VERIFY(!Form->AddressBookTrouble().isEmpty());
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

TEST_F(MainWindowAddressBooksTest, WithoutAnAddressBookNothingIsMadeForThem) {
    PrepareSecondStart(IniText("[address book 1]\r\nurl=/nowhere.vcf\r\nenabled=0\r\n"));
    Start();
    EXPECT_EQ(Timer("AddressBookTimer"), nullptr);
    EXPECT_EQ(Form->findChild<TAddressBookRefresh*>(), nullptr);
}

} // namespace
