// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "model/DatabaseClass.h"

// A card whose birthday could not be taken, and why ("no END:VCARD", "invalid date 1980-02-30").
struct TVCardRefusal {
    int Card = 0;     // 1-based position of the card in the file
    std::string Name; // as decoded, possibly empty or holding what made it unusable
    std::string Reason;
};

// What an address book file holds for Tovan.
struct TVCardContents {
    // Birthdays in file order (Month zero-based, Year 0 when unknown). Every name passes
    // TTovanDatabase::IsValidNewName and every date is a real date in no later year than today.
    std::vector<TTovane> Birthdays;
    std::vector<std::string> Uids; // each birthday's contact UID, empty when its card has none
    int Cards = 0;           // cards begun in the file, whole or not; not those inside an AGENT
    int WithoutBirthday = 0; // cards with no BDAY, or a BDAY given as text
    std::vector<TVCardRefusal> Refused;
};

// Birth years below this stand for "year unknown": address books store 1604 or 1900 for it,
// and nobody born in 1900 is among the living contacts of a birthday list.
constexpr int kFirstVCardYear = 1901;

// Reads vCard 2.1, 3.0 and 4.0 cards (folded lines, quoted-printable, CHARSET=, escapes) from
// the bytes of a .vcf file in UTF-8 or, after its byte-order mark, UTF-16. Never fails as a
// whole: what cannot be used is counted or refused; a birth year after today's is refused.
// Linear in the input's size.
TVCardContents ReadVCards(std::string_view bytes, const TDate& today);

// Files larger than this are refused before they are read: no address book comes near it.
constexpr std::size_t kMaxVCardFileSize = 64u << 20;

// ReadFileBytes then ReadVCards. Throws TFileError ("Unable to read <name>") when the file cannot
// be read or is larger than kMaxVCardFileSize.
TVCardContents ReadVCardFile(const std::string& fileName, const TDate& today);

// True when the file name ends in ".vcf" or ".vcard", in any letter case.
bool IsVCardFileName(std::string_view fileName);
