// SPDX-License-Identifier: GPL-3.0-or-later
// Settings: whatever file is loaded, what the program saves loads back to the same settings,
// so a second save writes the same bytes.
#include "SettingsRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TDate today{2026, 12, 13};
    const std::string file = FuzzFile("tovan.ini");
    WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    TSettings settings;
    try {
        if (SettingsFileVersion(file) == 1)
            return 0; // the older format has its own target
        LoadSettings(settings, today, file, /*writeBack=*/false);
    } catch (const TFileError&) {
        return 0;
    }
    CheckSettingsRoundTrip(settings, today, file);
    return 0;
}
