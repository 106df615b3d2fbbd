// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "model/DatabaseClass.h"

// One contact of an address book that gives a birthday.
struct TCachedCard {
    std::string Href; // its address on the server; empty for the cards of a file or folder
    std::string ETag; // the server's version of it
    std::string Uid;  // the contact's UID; empty when the card has none
    TTovane Birthday;
};

// What was read of one collection: a CardDAV address book, a vCard file or link, a vdir folder.
struct TCachedCollection {
    std::string Url;
    std::string SyncToken;          // the server's sync-collection token; empty when it gives none
    std::string Tag;                // the address book's CTag, or a link's ETag or Last-Modified
    std::vector<TCachedCard> Cards; // the contacts with a birthday
};

// The last good copy of an address book and how its last refresh went.
struct TAddressBookCache {
    std::string Url;       // the source's address when it was read: a cache of another is not used
    std::string Refreshed; // when it was last read whole, "YYYY-MM-DD HH:MM:SS" UTC; empty: never
    std::string Error;     // why the last refresh failed; empty when it succeeded
    std::vector<TCachedCollection> Collections;

    int Birthdays() const;
};

// The files of address book N in the data folder: its birthdays in the .tvd format, and beside
// them the state of its refresh (addresses, versions, tokens, UIDs).
std::string CacheFileName(int number);
std::string SyncFileName(int number);

// The cache of address book `number` for the address `url`. Empty (no collections) when there
// is none or it was made for another address. When the two files do not belong together (a
// refresh killed between them), the birthdays come without their sync state, so that the next
// refresh reads everything anew. Throws TFileError when a file cannot be read.
TAddressBookCache ReadAddressBookCache(const std::string& folder, int number,
                                       const std::string& url);

// Writes the birthdays and then the sync state, each in one atomic replace. At most
// TTovanDatabase::Capacity birthdays (std::length_error beyond). Throws TFileError.
void WriteAddressBookCache(const std::string& folder, int number, const TAddressBookCache& cache);

// Deletes both files of address book `number`, for an address book the user removed. Throws
// TFileError.
void RemoveAddressBookCache(const std::string& folder, int number);

// The .tvd text of the cache's birthdays, collection after collection.
std::string CacheFileText(const TAddressBookCache& cache);
