// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/MergeBirthdays.h"

#include <gtest/gtest.h>

namespace {

// Month is printed plus one, so the 0-based index 2 shows as 3; the year is appended only when
// positive, which lets "Anna 25/3" differ from "Anna 25/3/1980".
std::string Show(const std::vector<TTovane>& entries) {
    std::string out;
    for (const TTovane& e : entries)
        out += e.Name + " " + std::to_string(e.Day) + "/" + std::to_string(e.Month + 1) +
               (e.Year > 0 ? "/" + std::to_string(e.Year) : "") + "; ";
    return out;
}

// As the cases show, own entries come first and are never dropped. A source entry is left out when
// its name, day and month match and one year is unknown or both are equal. It is also left out
// when its non-empty UID was already seen in any source, even under another name. Sources without
// UIDs fall back to name and date.
TEST(MergeBirthdaysTest, APersonInSeveralListsShowsOnce) {
    const TTovane anna{"Anna", 25, 2, 1980};
    const TTovane annaNoYear{"Anna", 25, 2, 0};
    const TTovane bo{"Bo", 7, 6, 0};
    struct TCase {
        const char* Label;
        std::vector<TTovane> Own;
        std::vector<std::vector<TSourceBirthday>> Sources;
        std::string Shown;
    } const cases[] = {
        {"no address book: the own list as it is, its doubles too",
         {anna, bo, anna},
         {},
         "Anna 25/3/1980; Bo 7/7; Anna 25/3/1980; "},
        {"an address book's new person comes after the own ones",
         {bo},
         {{{anna, "u1"}}},
         "Bo 7/7; Anna 25/3/1980; "},
        {"same name and date as the own one", {anna}, {{{anna, "u1"}}}, "Anna 25/3/1980; "},
        {"the own year unknown", {annaNoYear}, {{{anna, ""}}}, "Anna 25/3; "},
        {"the address book's year unknown", {anna}, {{{annaNoYear, ""}}}, "Anna 25/3/1980; "},
        {"another year is another person",
         {anna},
         {{{{"Anna", 25, 2, 1981}, ""}}},
         "Anna 25/3/1980; Anna 25/3/1981; "},
        {"another day is another person",
         {anna},
         {{{{"Anna", 26, 2, 1980}, ""}}},
         "Anna 25/3/1980; Anna 26/3/1980; "},
        {"another month is another person",
         {anna},
         {{{{"Anna", 25, 3, 1980}, ""}}},
         "Anna 25/3/1980; Anna 25/4/1980; "},
        {"names match exactly",
         {anna},
         {{{{"anna", 25, 2, 1980}, ""}}},
         "Anna 25/3/1980; anna 25/3/1980; "},
        {"the same UID in two address books, renamed in one",
         {},
         {{{anna, "u1"}}, {{{"Anna B.", 25, 2, 1980}, "u1"}, {bo, "u2"}}},
         "Anna 25/3/1980; Bo 7/7; "},
        {"the same UID twice in one address book",
         {},
         {{{anna, "u1"}, {bo, "u1"}}},
         "Anna 25/3/1980; "},
        {"cards without a UID are told apart by name and date only",
         {},
         {{{anna, ""}, {bo, ""}, {anna, ""}}},
         "Anna 25/3/1980; Bo 7/7; "},
        {"the same person in two address books",
         {bo},
         {{{anna, "a"}}, {{anna, "b"}}},
         "Bo 7/7; Anna 25/3/1980; "},
    };
    // Each case runs on its own own-list and sources, so no state carries over between cases.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(Show(MergeBirthdays(c.Own, c.Sources)), c.Shown);
    }
}

} // namespace
