// The main window with address books: their cached birthdays among the lines and notifications.
#include <QAction>

#include "MainWindowFixture.h"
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
        family.Collections.push_back({family.Url, "", "", {{"", "", "", {"Anna", 12, 11, 1980}},
                                                           {"", "", "", {"Bo", 12, 11, 0}}}});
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

} // namespace
