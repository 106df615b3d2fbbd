// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Shown by a caller when DefaultBrowserCommand finds no program in the value.
inline constexpr char kNoDefaultBrowserWarning[] =
    "Unable to locate a default web browser. Web browser could not start!";

// The browser command of a Windows "HTTP\shell\open\command" registry value: its text in upper
// case up to the first "." (the whole text when there is none), then ".EXE " ready for an
// address; the first character is dropped when the result holds a double quote (the opening
// quote of a quoted path). `warn` is set when the value holds no ".", the empty value included.
// Linux opens addresses through the desktop instead; the rule stays for values of that platform.
QString DefaultBrowserCommand(const QString& registryValue, bool* warn = nullptr);
