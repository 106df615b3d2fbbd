// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AddressBookCache.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TempDir.h"
#include "model/ShownBirthdays.h"

namespace {

// Builds two collections holding three cards. The second card's ETag and UID carry a quote, "=", a
// tab, CR LF and "%41", so a round trip shows the sync file keeps such bytes unchanged. The second
// collection has an empty sync token, tag and card UID, so empty fields must also survive. A year
// of 0 stands for a birthday with no year.
TAddressBookCache Sample() {
    TAddressBookCache cache;
    cache.Url = "https://dav.example.org/";
    cache.Refreshed = "2026-05-01 10:00:00";
    cache.Error = "";
    cache.Collections = {
        {"https://dav.example.org/anna/contacts/",
         "http://example.org/ns/sync/7",
         "ctag 1",
         {{"/anna/contacts/a%20b.vcf", "\"e1\"", "uid-1", {"Anna", 25, 2, 1980}},
          // What a server sends may hold a tab, a line break, a "%" or an "=".
          {"/anna/contacts/2.vcf", "W/\"e=2\"", "odd\tuid\r\n%41", {"Bo", 29, 1, 0}}}},
        {"https://dav.example.org/anna/work/",
         "",
         "",
         {{"/anna/work/c.vcf", "e3", "", {"Cy", 1, 0, 2001}}}},
    };
    return cache;
}

// Compares collections and then cards pairwise, in order and field by field. The size checks are
// ASSERTs so that a length mismatch ends the helper before either vector is indexed past its end.
void ExpectSameCards(const TAddressBookCache& read, const TAddressBookCache& written) {
    ASSERT_EQ(read.Collections.size(), written.Collections.size());
    for (std::size_t i = 0; i < read.Collections.size(); ++i) {
        const TCachedCollection& r = read.Collections[i];
        const TCachedCollection& w = written.Collections[i];
        EXPECT_EQ(r.Url, w.Url);
        EXPECT_EQ(r.SyncToken, w.SyncToken);
        EXPECT_EQ(r.Tag, w.Tag);
        ASSERT_EQ(r.Cards.size(), w.Cards.size());
        for (std::size_t k = 0; k < r.Cards.size(); ++k) {
            SCOPED_TRACE(w.Cards[k].Birthday.Name);
            EXPECT_EQ(r.Cards[k].Href, w.Cards[k].Href);
            EXPECT_EQ(r.Cards[k].ETag, w.Cards[k].ETag);
            EXPECT_EQ(r.Cards[k].Uid, w.Cards[k].Uid);
            EXPECT_EQ(r.Cards[k].Birthday.Name, w.Cards[k].Birthday.Name);
            EXPECT_EQ(r.Cards[k].Birthday.Day, w.Cards[k].Birthday.Day);
            EXPECT_EQ(r.Cards[k].Birthday.Month, w.Cards[k].Birthday.Month);
            EXPECT_EQ(r.Cards[k].Birthday.Year, w.Cards[k].Birthday.Year);
        }
    }
}

TEST(AddressBookCacheTest, ReadsBackWhatWasWritten) {
    TTempDir dir;
    TAddressBookCache cache = Sample();
    // A line break in the error shows that a multi-line message survives the write and the read.
    cache.Error = "Connection refused\nsecond line";
    // Number 3 names the files "address-book-3.*". Each birthday line is written as month, day,
    // name, then year, and the year is left out when it is 0. For example, the first card {day 25,
    // month 2, 1980} becomes "3;25;…;1980" and the year-0 card becomes "2;29;…".
    WriteAddressBookCache(dir.Path(), 3, cache);
    // The birthdays are a .tvd file that the database reads as it reads its own.
    EXPECT_EQ(dir.Read("address-book-3.tvd"), CacheFileText(cache));
    EXPECT_NE(
        dir.Read("address-book-3.tvd").find("\r\n3;25;Anna;1980\r\n2;29;Bo\r\n1;1;Cy;2001\r\n"),
        std::string::npos);

    // The URL passed in matches the one written, so the cards, tokens and UIDs all come back.
    const TAddressBookCache read = ReadAddressBookCache(dir.Path(), 3, cache.Url);
    EXPECT_EQ(read.Url, cache.Url);
    EXPECT_EQ(read.Refreshed, cache.Refreshed);
    EXPECT_EQ(read.Error, cache.Error);
    EXPECT_EQ(read.Birthdays(), 3);
    ExpectSameCards(read, cache);

    // Birthdays are taken collection by collection and card by card. Index 1 is therefore the
    // first collection's second card, and it carries the raw UID with its tab and CR LF.
    const std::vector<TSourceBirthday> birthdays = SourceBirthdays(read);
    ASSERT_EQ(birthdays.size(), 3u);
    EXPECT_EQ(birthdays[1].Birthday.Name, "Bo");
    EXPECT_EQ(birthdays[1].Uid, "odd\tuid\r\n%41");
}

// Each case writes the same cache under number 1 into a fresh folder, damages one file or passes
// another URL, and then reads it. Birthdays counts what is still shown. WithSyncState tells
// whether hrefs, ETags, UIDs and tokens survive or are all blanked.
TEST(AddressBookCacheTest, ACacheThatDoesNotFitItsAddressBookIsNotUsedAsItStands) {
    const TAddressBookCache cache = Sample();
    struct TCase {
        const char* Label;
        std::function<void(const TTempDir&)> Change;
        std::string Url;
        int Birthdays;      // the cache's birthdays that are still shown
        bool WithSyncState; // their cards, tokens and UIDs kept for the next refresh
    } const cases[] = {
        {"as written", [](const TTempDir&) {}, cache.Url, 3, true},
        {"another address in the settings", [](const TTempDir&) {}, "https://other.example/", 0,
         false},
        {"no sync file",
         [](const TTempDir& dir) { std::remove(dir.File("address-book-1.sync").c_str()); },
         cache.Url, 0, false},
        // A refresh killed between its two files, or a hand edit.
        {"a birthday changed behind the sync file",
         [](const TTempDir& dir) {
             // Renaming the third birthday keeps three lines. The text no longer matches the sync
             // file, though, so the birthdays stay shown but their sync state is dropped.
             dir.Write("address-book-1.tvd", "3;25;Anna;1980\r\n2;29;Bo\r\n1;1;Cyril;2001\r\n");
         },
         cache.Url, 3, false},
        {"a birthday removed behind the sync file",
         [](const TTempDir& dir) {
             // Two of the three lines remain, so two birthdays are shown. They have no cards,
             // tokens or UIDs.
             dir.Write("address-book-1.tvd", "3;25;Anna;1980\r\n2;29;Bo\r\n");
         },
         cache.Url, 2, false},
        {"no birthdays file",
         [](const TTempDir& dir) { std::remove(dir.File("address-book-1.tvd").c_str()); },
         cache.Url, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir dir;
        WriteAddressBookCache(dir.Path(), 1, cache);
        c.Change(dir);
        const TAddressBookCache read = ReadAddressBookCache(dir.Path(), 1, c.Url);
        EXPECT_EQ(read.Birthdays(), c.Birthdays);
        if (c.WithSyncState) {
            ExpectSameCards(read, cache);
        } else {
            // When sync state is dropped, every collection URL and token is empty. Every card's
            // Href, ETag and Uid is empty too, and the concatenation is "" only if all three are.
            for (const TCachedCollection& collection : read.Collections) {
                EXPECT_EQ(collection.Url, "");
                EXPECT_EQ(collection.SyncToken, "");
                for (const TCachedCard& card : collection.Cards)
                    EXPECT_EQ(card.Href + card.ETag + card.Uid, "");
            }
        }
    }
}

// Filling exactly TTovanDatabase::Capacity cards writes and reads back in full.
TEST(AddressBookCacheTest, MoreBirthdaysThanTheCapacityAreNotWritten) {
    TTempDir dir;
    TAddressBookCache cache;
    cache.Url = "u";
    TCachedCollection& collection = cache.Collections.emplace_back();
    for (int i = 0; i < TTovanDatabase::Capacity; ++i)
        collection.Cards.push_back(
            {"h" + std::to_string(i), "", "", {"P" + std::to_string(i), 1, 0, 0}});
    WriteAddressBookCache(dir.Path(), 1, cache);
    EXPECT_EQ(ReadAddressBookCache(dir.Path(), 1, "u").Birthdays(), TTovanDatabase::Capacity);

    // One card past Capacity makes the write throw std::length_error.
    collection.Cards.push_back({"h", "", "", {"One too many", 1, 0, 0}});
    EXPECT_THROW(WriteAddressBookCache(dir.Path(), 1, cache), std::length_error);
    // The files from the earlier full write are still there after the failed write, so the read
    // still yields Capacity birthdays.
    EXPECT_EQ(ReadAddressBookCache(dir.Path(), 1, "u").Birthdays(), TTovanDatabase::Capacity);
}

} // namespace
