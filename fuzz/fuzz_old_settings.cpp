// SPDX-License-Identifier: GPL-3.0-or-later
// The older settings format: an import never crashes, and the settings it gives survive a save
// and a load in the current format unchanged.
#include <cstdio>
#include <stdexcept>

#include "SettingsRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TDate today{2026, 12, 13};
    const std::string old = FuzzFile("old.ini");
    WriteBytes(old, std::string_view(reinterpret_cast<const char*>(data), size));
    TSettings settings;
    try {
        ImportOldSettings(settings, today, old);
    } catch (const std::runtime_error&) {
        // A number field without a number stops the import; what it read so far is still saved.
    }
    const std::string file = FuzzFile("tovan.ini");
    std::remove(file.c_str());
    CheckSettingsRoundTrip(settings, today, file);
    return 0;
}
