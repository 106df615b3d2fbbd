// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FuzzSupport.h"
#include "base/TextFile.h"
#include "config/SettingsUnit.h"

// Saves the settings to `file`, loads them back and saves again: both saves must write the same
// bytes, or a value did not survive the file.
inline void CheckSettingsRoundTrip(TSettings& settings, const TDate& today,
                                   const std::string& file) {
    try {
        SaveSettings(settings, file);
        const std::string saved = ReadBytes(file);
        TSettings again;
        LoadSettings(again, today, file, /*writeBack=*/false);
        SaveSettings(again, file);
        FUZZ_CHECK(ReadBytes(file) == saved);
    } catch (const TFileError&) {
    }
}
