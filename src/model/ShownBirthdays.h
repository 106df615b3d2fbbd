// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "model/MergeBirthdays.h"

struct TAddressBook;
struct TAddressBookCache;
class TTovanDatabase;

// The birthdays of a cache, each with its contact's UID.
std::vector<TSourceBirthday> SourceBirthdays(const TAddressBookCache& cache);

// The cached birthdays of each enabled address book among `books`, in their order. A cache
// that cannot be read gives none and adds its message to `errors`.
std::vector<std::vector<TSourceBirthday>> CachedBirthdays(const std::string& folder,
                                                          const std::vector<TAddressBook>& books,
                                                          std::vector<std::string>& errors);

// `shown` becomes the view of `own` and the sources' birthdays (MergeBirthdays).
void ShowTogether(const TTovanDatabase& own,
                  const std::vector<std::vector<TSourceBirthday>>& sources, TTovanDatabase& shown);

// What the lines, the notifications and the export show for the data folder `folder`: `own`
// itself when the settings file names no enabled address book, else `shown`, filled by
// ShowTogether with their caches. Messages of caches that cannot be read go to `errors`.
const TTovanDatabase& ShownDatabase(const TTovanDatabase& own, const std::string& folder,
                                    TTovanDatabase& shown, std::vector<std::string>& errors);
