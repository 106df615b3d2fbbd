// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/AddressBooks.h"

#include "base/TextFile.h"
#include "config/IniFile.h"
#include "config/SettingsUnit.h"

namespace {

// The keys of an address book's section.
constexpr const char* kNameKey = "name";
constexpr const char* kUrlKey = "url";
constexpr const char* kUserKey = "user";
constexpr const char* kFingerprintKey = "fingerprint";
constexpr const char* kEnabledKey = "enabled";

// Reads the settings file, changes it in memory and writes it back whole.
template <class F> void ChangeSettingsFile(const std::string& settingsFile, F change) {
    TIniFile ini = TIniFile::ForRewrite(settingsFile);
    change(ini);
    ini.UpdateFile();
}

} // namespace

std::string TAddressBook::Title() const {
    return Name.empty() ? Url : Name;
}

std::string AddressBookSection(int number) {
    return "address book " + std::to_string(number);
}

// Numbers above kMaxAddressBooks are never read. A section with an empty or missing url is
// skipped, so Number keeps gaps, such as 1 and 3.
std::vector<TAddressBook> ReadAddressBooks(const TIniFile& ini) {
    std::vector<TAddressBook> books;
    for (int number = 1; number <= kMaxAddressBooks; ++number) {
        const std::string section = AddressBookSection(number);
        if (!ini.SectionExists(section))
            continue;
        TAddressBook book;
        book.Number = number;
        book.Url = ini.ReadString(section, kUrlKey, "");
        if (book.Url.empty())
            continue;
        // A name is shown in lines and messages: it never holds a control character.
        book.Name = ControlCharactersToBlanks(ini.ReadString(section, kNameKey, ""));
        book.User = ini.ReadString(section, kUserKey, "");
        book.Fingerprint = ini.ReadString(section, kFingerprintKey, "");
        book.Enabled = ini.ReadBool(section, kEnabledKey, true);
        books.push_back(std::move(book));
    }
    return books;
}

std::vector<TAddressBook> ReadAddressBooks(const std::string& settingsFile) {
    // Only the version 3 format holds address books; every other version yields none.
    if (SettingsFileVersion(settingsFile) != 3)
        return {};
    return ReadAddressBooks(TIniFile(settingsFile));
}

void WriteAddressBook(TIniFile& ini, const TAddressBook& book) {
    const std::string section = AddressBookSection(book.Number);
    // The section is erased first so that a key the book no longer has does not survive. For
    // example, an old fingerprint is dropped when Fingerprint is empty.
    ini.EraseSection(section);
    ini.WriteString(section, kNameKey, book.Name);
    ini.WriteString(section, kUrlKey, book.Url);
    ini.WriteString(section, kUserKey, book.User);
    if (!book.Fingerprint.empty())
        ini.WriteString(section, kFingerprintKey, book.Fingerprint);
    ini.WriteBool(section, kEnabledKey, book.Enabled);
}

// Only the url is checked, so a section without a url counts as free, and WriteAddressBook then
// erases it. For example, urls in sections 1 and 3 give 2.
int FreeAddressBookNumber(const TIniFile& ini) {
    for (int number = 1; number <= kMaxAddressBooks; ++number)
        if (ini.ReadString(AddressBookSection(number), kUrlKey, "").empty())
            return number;
    return 0;
}

void SaveAddressBook(const std::string& settingsFile, const TAddressBook& book) {
    ChangeSettingsFile(settingsFile, [&book](TIniFile& ini) { WriteAddressBook(ini, book); });
}

// A number with no section leaves the contents as they were, but the file is still rewritten.
void RemoveAddressBook(const std::string& settingsFile, int number) {
    ChangeSettingsFile(settingsFile,
                       [number](TIniFile& ini) { ini.EraseSection(AddressBookSection(number)); });
}
