// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/LocaleChoice.h"

#include <string_view>

#include "base/TextFile.h"

namespace {

// A variable that is set and not empty.
std::optional<std::string> Set(const TGetEnv& env, const std::string& name) {
    auto value = env(name);
    if (value && value->empty())
        value.reset();
    return value;
}

// The name setlocale(category, "") looks up: LC_ALL, else the category's own variable, else
// LANG, else C.
std::string LocaleName(const TGetEnv& env, const std::string& categoryVariable) {
    for (const std::string& variable :
         {std::string("LC_ALL"), categoryVariable, std::string("LANG")})
        if (auto name = Set(env, variable))
            return *name;
    return "C";
}

bool IsC(std::string_view name) {
    return name == "C" || name == "POSIX";
}

// C.UTF-8 as glibc spells it and as users do.
bool IsCUtf8(std::string_view name) {
    if (!name.starts_with("C."))
        return false;
    const std::string codeset = AsciiLower(name.substr(2));
    return codeset == "utf-8" || codeset == "utf8";
}

} // namespace

bool LocaleMayDifferFromC(const TGetEnv& env) {
    if (Set(env, "LOCPATH"))
        return true;
    for (const char* category : {"LC_CTYPE", "LC_TIME"}) {
        const std::string name = LocaleName(env, category);
        if (!IsC(name) && !IsCUtf8(name))
            return true;
    }
    const std::string messages = LocaleName(env, "LC_MESSAGES");
    return !IsC(messages) && (!IsCUtf8(messages) || Set(env, "LANGUAGE"));
}
