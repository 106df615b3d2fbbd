// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/AddressBooks.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "config/IniFile.h"

namespace {

// The sections come in any order and any case of name and key, yet the books come back sorted by
// number (1, 3, 4, 5, 64). Section 2, with an empty address, gives no book, and neither do
// sections 0 and 65, so only numbers 1 to 64 that carry an address count.
TEST(AddressBooksTest, ReadsTheSectionsThatHoldAnAddress) {
    const TIniFile ini = TIniFile::FromText("[general]\r\nlanguage=English\r\n"
                                            "[Address Book 3]\r\nNAME=Work\r\nurl=/home/a/w.vcf\r\n"
                                            "enabled=0\r\n"
                                            "[address book 1]\r\nname=Family\r\n"
                                            "url= https://dav.example.org/ \r\nuser=anna\r\n"
                                            "fingerprint=AB:CD\r\nenabled=1\r\n"
                                            "[address book 2]\r\nname=no address\r\nurl=\r\n"
                                            "[address book 4]\r\nurl=/home/a/contacts\r\n"
                                            "[address book 5]\r\nname=tab\there\r\nurl=x.vcf\r\n"
                                            "[address book 64]\r\nurl=last.vcf\r\n"
                                            "[address book 65]\r\nurl=beyond.vcf\r\n"
                                            "[address book 0]\r\nurl=zero.vcf\r\n");
    const std::vector<TAddressBook> books = ReadAddressBooks(ini);
    // One row per book, in the order ReadAddressBooks returns them; Title is the name, or the
    // address when the name is empty.
    struct TExpected {
        int Number;
        const char* Name;
        const char* Url;
        const char* User;
        const char* Fingerprint;
        bool Enabled;
        const char* Title;
    } const expected[] = {
        {1, "Family", "https://dav.example.org/", "anna", "AB:CD", true, "Family"},
        {3, "Work", "/home/a/w.vcf", "", "", false, "Work"},
        // Without "enabled" a section counts as switched on; without a name it is its address.
        {4, "", "/home/a/contacts", "", "", true, "/home/a/contacts"},
        // A name is shown in lines and messages: a control character becomes a blank.
        {5, "tab here", "x.vcf", "", "", true, "tab here"},
        {64, "", "last.vcf", "", "", true, "last.vcf"},
    };
    // An assertion, not an expectation: with a wrong count the loop below would index past the end
    // of the shorter array.
    ASSERT_EQ(books.size(), std::size(expected));
    for (std::size_t i = 0; i < books.size(); ++i) {
        // Traces the section number, so a failing field names its book.
        SCOPED_TRACE(expected[i].Number);
        EXPECT_EQ(books[i].Number, expected[i].Number);
        EXPECT_EQ(books[i].Name, expected[i].Name);
        EXPECT_EQ(books[i].Url, expected[i].Url);
        EXPECT_EQ(books[i].User, expected[i].User);
        EXPECT_EQ(books[i].Fingerprint, expected[i].Fingerprint);
        EXPECT_EQ(books[i].Enabled, expected[i].Enabled);
        EXPECT_EQ(books[i].Title(), expected[i].Title);
    }
}

TEST(AddressBooksTest, WrittenSectionsReadBackAndReplaceWhatWasThere) {
    TIniFile ini = TIniFile::FromText("[address book 2]\r\nname=old\r\nurl=old.vcf\r\n"
                                      "fingerprint=00\r\nstale=1\r\n[look]\r\nforward=7\r\n");
    // Fields in declaration order: number 2, name, address, user, an empty fingerprint, switched
    // off.
    const TAddressBook book{2, "Friends", "https://h/c/", "bo", "", false};
    // Writing replaces the section as a whole instead of merging keys: the old fingerprint and the
    // unknown key stale are gone afterwards, and the look section beside it is untouched.
    WriteAddressBook(ini, book);
    // Read back from the text, as a later start would read the saved file, so the empty
    // fingerprint and the false flag must survive the write.
    const std::vector<TAddressBook> books = ReadAddressBooks(TIniFile::FromText(ini.Text()));
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].Name, "Friends");
    EXPECT_EQ(books[0].Url, "https://h/c/");
    EXPECT_EQ(books[0].User, "bo");
    EXPECT_EQ(books[0].Fingerprint, "");
    EXPECT_FALSE(books[0].Enabled);
    // The default comes back, which proves the old key was removed and not kept beside the new
    // ones.
    EXPECT_EQ(ini.ReadString("address book 2", "stale", "-"), "-");
    EXPECT_EQ(ini.ReadString("look", "forward", "-"), "7");
}

TEST(AddressBooksTest, TheSettingsFileOfTheEarlierFormatHoldsNone) {
    TTempDir dir;
    EXPECT_TRUE(ReadAddressBooks(dir.File("missing.ini")).empty());
    // With the earlier format's marker as its first line the file reads as holding no books,
    // although the same section in a file without that line gives one.
    dir.Write("old.ini", "!inifile version 2.1\r\n[address book 1]\r\nurl=a.vcf\r\n");
    EXPECT_TRUE(ReadAddressBooks(dir.File("old.ini")).empty());
    dir.Write("new.ini", "[address book 1]\r\nurl=a.vcf\r\n");
    EXPECT_EQ(ReadAddressBooks(dir.File("new.ini")).size(), 1u);
}

} // namespace
