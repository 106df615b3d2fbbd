// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ShownBirthdays.h"

#include "base/TextFile.h"
#include "config/AddressBooks.h"
#include "config/SettingsUnit.h"
#include "model/AddressBookCache.h"
#include "model/DatabaseClass.h"
#include "system/DataFolder.h"

// Collections come in their order and cards in order within each. The UID travels along so that
// MergeBirthdays can drop a contact met twice.
std::vector<TSourceBirthday> SourceBirthdays(const TAddressBookCache& cache) {
    std::vector<TSourceBirthday> birthdays;
    for (const TCachedCollection& collection : cache.Collections)
        for (const TCachedCard& card : collection.Cards)
            birthdays.push_back(TSourceBirthday{card.Birthday, card.Uid});
    return birthdays;
}

std::vector<std::vector<TSourceBirthday>> CachedBirthdays(const std::string& folder,
                                                          const std::vector<TAddressBook>& books,
                                                          std::vector<std::string>& errors) {
    std::vector<std::vector<TSourceBirthday>> sources;
    for (const TAddressBook& book : books) {
        if (!book.Enabled)
            continue;
        // Only TFileError is caught. An unreadable cache is reported and leaves out just that
        // book; a disabled book adds no list, so `sources` can be shorter than `books`.
        try {
            sources.push_back(SourceBirthdays(ReadAddressBookCache(folder, book.Number, book.Url)));
        } catch (const TFileError& e) {
            errors.push_back(e.what());
        }
    }
    return sources;
}

void ShowTogether(const TTovanDatabase& own,
                  const std::vector<std::vector<TSourceBirthday>>& sources, TTovanDatabase& shown) {
    shown.ShowEntries(MergeBirthdays(own.Entries(), sources));
}

const TTovanDatabase& ShownDatabase(const TTovanDatabase& own, const std::string& folder,
                                    TTovanDatabase& shown, std::vector<std::string>& errors) {
    std::vector<TAddressBook> books;
    // An unreadable settings file leaves `books` empty after its message is recorded, so the
    // result falls back to `own`.
    try {
        books = ReadAddressBooks(InFolder(folder, kSettingsFileName));
    } catch (const TFileError& e) {
        errors.push_back(e.what());
    }
    const std::vector<std::vector<TSourceBirthday>> sources =
        CachedBirthdays(folder, books, errors);
    // No list read (none enabled, or all failed) returns `own` and leaves `shown` untouched. A
    // book whose cache holds no cards still counts, and gives `shown`.
    if (sources.empty())
        return own;
    ShowTogether(own, sources, shown);
    // The returned reference is one of the arguments, so it stays valid only as long as the caller
    // keeps `own` and `shown`.
    return shown;
}
