// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class TIniFile;

// An address book whose birthdays are shown together with the user's own: a CardDAV address
// book (or a server or account address from which its address books are found), a vCard file
// or an http(s) link to one, or a vdir folder holding one .vcf file per contact. Each is a
// section "address book N" of the settings file, so that scripts can set one up as well.
struct TAddressBook {
    int Number = 0;          // the N of its section
    std::string Name;        // "name": what the user calls it
    std::string Url;         // "url": an http(s) address, or a file or folder path
    std::string User;        // "user": the login, empty when none is needed
    std::string Fingerprint; // "fingerprint": SHA-256 of a certificate the user trusts, in hex
    bool Enabled = true;     // "enabled"

    // The name, or the address when it has none.
    std::string Title() const;

    bool operator==(const TAddressBook&) const = default;
};

// Sections are looked for from "address book 1" up to this number.
inline constexpr int kMaxAddressBooks = 64;

// "address book N".
std::string AddressBookSection(int number);

// The address books of the settings, in number order: every section "address book N" that
// holds a url. A section without "enabled" counts as switched on.
std::vector<TAddressBook> ReadAddressBooks(const TIniFile& ini);
// The same from the settings file; none when it is missing or in the earlier versions' format.
// Throws TFileError when it cannot be read.
std::vector<TAddressBook> ReadAddressBooks(const std::string& settingsFile);

// Writes `book` as its section, replacing what the section held.
void WriteAddressBook(TIniFile& ini, const TAddressBook& book);

// The number for a new address book: the lowest N whose section holds none; 0 when all
// kMaxAddressBooks are taken.
int FreeAddressBookNumber(const TIniFile& ini);

// Writes `book` into the settings file, or erases address book `number` from it, in one atomic
// replace that keeps every other section. Throws TFileError("Unable to write to <file>") and
// then leaves the file as it was.
void SaveAddressBook(const std::string& settingsFile, const TAddressBook& book);
void RemoveAddressBook(const std::string& settingsFile, int number);
