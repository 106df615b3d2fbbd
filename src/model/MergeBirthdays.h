// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "model/DatabaseClass.h"

// A birthday from an address book, with its contact's UID (empty when the card has none).
struct TSourceBirthday {
    TTovane Birthday;
    std::string Uid;
};

// The birthdays shown: the user's own, all of them in their order (so a line's index still
// names the user's entry), then those of the address books in their order that are not there
// yet. A person is there when a contact with the same UID is, or a birthday with the same name,
// day and month whose year is the same or unknown on one of the two.
std::vector<TTovane> MergeBirthdays(const std::vector<TTovane>& own,
                                    const std::vector<std::vector<TSourceBirthday>>& sources);
