// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/LocaleChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Each case: the variables set (an empty value stays in the environment as empty), and whether
// the chosen locale can print anything the C locale does not.
TEST(LocaleChoiceTest, OnlyCPosixAndCUtf8WithoutTranslationsPrintAsC) {
    // One environment per case: a name missing from Env reads as unset, while a name mapped to ""
    // reads as present but empty, so the cases that call an empty value unset test
    // LocaleMayDifferFromC itself and not this table.
    struct TCase {
        const char* Label;
        std::map<std::string, std::string> Env;
        // The value LocaleMayDifferFromC must return for this Env; true for every case that names
        // a language, character set, modifier or LOCPATH beyond plain C, POSIX or C.UTF-8.
        bool MayDiffer;
    } const cases[] = {
        {"nothing set", {}, false},
        {"LANG=C", {{"LANG", "C"}}, false},
        {"LANG=POSIX", {{"LANG", "POSIX"}}, false},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, false},
        {"C.utf8, as locale -a lists it", {{"LANG", "C.utf8"}}, false},
        {"LANGUAGE is ignored in C", {{"LANG", "C"}, {"LANGUAGE", "de"}}, false},
        {"an empty LANGUAGE is unset", {{"LANG", "C.UTF-8"}, {"LANGUAGE", ""}}, false},
        {"categories not read", {{"LANG", "C.UTF-8"}, {"LC_NUMERIC", "de_DE.UTF-8"}}, false},
        {"LC_ALL above the categories",
         {{"LC_ALL", "C.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
         false},
        {"every category above LANG",
         {{"LC_CTYPE", "C"},
          {"LC_TIME", "C.UTF-8"},
          {"LC_MESSAGES", "POSIX"},
          {"LANG", "de_DE.UTF-8"}},
         false},

        {"a language", {{"LANG", "de_DE.UTF-8"}}, true},
        {"an empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, true},
        {"day and month names", {{"LANG", "C.UTF-8"}, {"LC_TIME", "nl_NL.UTF-8"}}, true},
        {"character set", {{"LANG", "C"}, {"LC_CTYPE", "de_DE.ISO-8859-1"}}, true},
        {"messages", {{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, true},
        {"C.UTF-8 translates for LANGUAGE", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, true},
        {"LANGUAGE with C.UTF-8 messages only",
         {{"LANG", "C"}, {"LC_MESSAGES", "C.UTF-8"}, {"LANGUAGE", "de"}},
         true},
        {"another character set of C", {{"LANG", "C.ISO-8859-1"}}, true},
        {"a modifier", {{"LANG", "C.UTF-8@euro"}}, true},
        {"a locale folder of one's own",
         {{"LANG", "C.UTF-8"}, {"LOCPATH", "/home/u/locales"}},
         true},
    };
    for (const TCase& c : cases) {
        // The lambda holds c by reference, which stays valid because env is only called within
        // this iteration; it answers each lookup from the case's map alone, not the process
        // environment.
        const TGetEnv env = [&c](const std::string& name) -> std::optional<std::string> {
            const auto found = c.Env.find(name);
            if (found == c.Env.end())
                return std::nullopt;
            return found->second;
        };
        // EXPECT_EQ rather than ASSERT_EQ lets every case run after a failure, and streaming
        // c.Label names the failing case in the report.
        EXPECT_EQ(LocaleMayDifferFromC(env), c.MayDiffer) << c.Label;
    }
}

} // namespace
