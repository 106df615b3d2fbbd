// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "TempDir.h"
#include "config/TaalUnit.h"

// A TTeksten in its own temporary folder: the built-in English texts, or one extra language
// section holding only the given keys (the other templates then take their defaults).
class TModelTexts {
public:
    TModelTexts() { Texts.LoadLanguage("English", true); }

    explicit TModelTexts(std::initializer_list<std::pair<std::string, std::string>> keys) {
        std::string file = "[test]\r\n";
        for (const auto& [key, value] : keys)
            file += key + "=" + value + "\r\n";
        Dir.Write(kTextsFileName, file);
        Texts.LoadLanguage("test", false);
    }

    TTempDir Dir;
    TTeksten Texts{Dir.File(kTextsFileName)};
};
