// SPDX-License-Identifier: GPL-3.0-or-later
// The address books' cached birthdays in --print and --export-ics, end to end.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "RunTovan.h"
#include "TempDir.h"
#include "model/AddressBookCache.h"

namespace fs = std::filesystem;

namespace {

// The three comment lines every database in these tests starts with; the birthdays a test needs
// are appended after them.
const std::string kHeader = "!This file is generated automatically.\r\n"
                            "!You can add birthdays manually as well though.\r\n"
                            "!Look at the rest to see how it works\r\n";

// Wraps the cards in one collection whose first field repeats the url and whose two other strings
// are empty, as one cache file holds them.
TAddressBookCache Cache(const std::string& url, std::vector<TCachedCard> cards) {
    TAddressBookCache cache;
    cache.Url = url;
    cache.Collections.push_back({url, "", "", std::move(cards)});
    return cache;
}

class AddressBookLinesTest : public ::testing::Test {
protected:
    // The user's own database has Anna on 12 December. In tovan.ini, book 1 is enabled, book 2 has
    // enabled=0 and book 3 has no enabled key; Cy from book 3 is printed, so a book without the
    // key counts here. Each card's birthday is name, day, month, year: month 11 prints as
    // December, and year 0 prints no age, as Bo shows. Book 1 repeats Anna with the same date and
    // year. Book 3 shares the third string "u-bo" with Bo in book 1 under another name, and only
    // "Bo" may show.
    void SetUp() override {
        Home.Write("tovan.tvd", kHeader + "12;12;Anna;1980\r\n");
        Home.Write("tovan.ini", "[visible]\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n"
                                "[look]\r\nback=0\r\nforward=5\r\n"
                                "[address book 1]\r\nname=Family\r\nurl=https://dav.test/\r\n"
                                "enabled=1\r\n"
                                "[address book 2]\r\nname=Old\r\nurl=/home/old.vcf\r\n"
                                "enabled=0\r\n"
                                "[address book 3]\r\nname=Work\r\nurl=/home/work\r\n");
        WriteAddressBookCache(
            Home.Path(), 1,
            Cache("https://dav.test/", {{"/a", "e", "u-anna", {"Anna", 12, 11, 1980}},
                                        {"/b", "e", "u-bo", {"Bo", 13, 11, 0}}}));
        WriteAddressBookCache(Home.Path(), 2,
                              Cache("/home/old.vcf", {{"", "", "", {"Switched off", 13, 11, 0}}}));
        WriteAddressBookCache(Home.Path(), 3,
                              Cache("/home/work", {{"", "", "u-bo", {"Bo Renamed", 13, 11, 0}},
                                                   {"", "", "", {"Cy", 14, 11, 2000}}}));
    }

    // Maps each file name in the data folder to its content, so a snapshot taken before a run can
    // show that the run wrote or created nothing.
    std::map<std::string, std::string> HomeFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Home.Path()))
            files[entry.path().filename().string()] = Home.Read(entry.path().filename().string());
        return files;
    }

    TTempDir Home;
};

// With back=0 and forward=5, 12 December 2026 shows 12 to 17 December. Ages are taken from the
// year: 2026 - 1980 = 46 for Anna and 2026 - 2000 = 26 for Cy. Bo has no year, so his line ends in
// padding without an age.
TEST_F(AddressBookLinesTest, PrintAndExportShowTheEnabledAddressBooksOnceEach) {
    const auto before = HomeFiles();
    TRun run = RunTovan(Home.Path(), "--print --date 2026-12-12");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "12 December Anna 46 years\n"
                       "13 December Bo  \n"
                       "14 December Cy   26 years\n");

    // "-" sends the calendar to standard output, so run.Out holds it.
    run = RunTovan(Home.Path(), "--export-ics -");
    EXPECT_EQ(run.Status, 0) << run.Err;
    for (const char* summary : {"Anna's birthday", "Bo's birthday", "Cy's birthday"})
        EXPECT_NE(run.Out.find(std::string("SUMMARY:") + summary + "\r\n"), std::string::npos)
            << summary;
    EXPECT_EQ(run.Out.find("Switched off"), std::string::npos);
    EXPECT_EQ(run.Out.find("Renamed"), std::string::npos);
    // Neither command may write caches or the database, so the folder matches the snapshot taken
    // before --print.
    EXPECT_EQ(HomeFiles(), before);

    // Without address books the lines are the user's own, as always.
    Home.Write("tovan.ini", "[visible]\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n"
                            "[look]\r\nback=0\r\nforward=5\r\n");
    run = RunTovan(Home.Path(), "--print --date 2026-12-12");
    EXPECT_EQ(run.Out, "12 December Anna 46 years\n");
}

TEST_F(AddressBookLinesTest, ACacheThatCannotBeReadIsSaidAndTheOtherLinesStay) {
    // A folder in place of book 3's cache makes that one read fail. Status 1 reports it, while
    // Anna and Bo from the other sources still print and Cy is left out.
    fs::remove(Home.File("address-book-3.sync"));
    fs::create_directory(Home.File("address-book-3.sync"));
    TRun run = RunTovan(Home.Path(), "--print --date 2026-12-12");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("address-book-3.sync: Is a directory"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "12 December Anna 46 years\n"
                       "13 December Bo  \n");

    // The export goes on without book 3 and names it on the error stream, so Bo from book 1 is
    // still in the calendar.
    run = RunTovan(Home.Path(), "--export-ics -");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(
        run.Err.find("address-book-3.sync: Is a directory; that address book is not exported"),
        std::string::npos)
        << run.Err;
    EXPECT_NE(run.Out.find("SUMMARY:Bo's birthday\r\n"), std::string::npos);
}

} // namespace
