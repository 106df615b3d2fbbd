// SPDX-License-Identifier: GPL-3.0-or-later
// The window's lines over a fuzzed texts file, database and settings: no crash, and output that
// grows at most linearly with the input.
#include <stdexcept>

#include "FuzzSupport.h"
#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "config/TaalUnit.h"
#include "model/DatabaseClass.h"
#include "model/DatabaseLoad.h"
#include "model/DisplayLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // Two bytes pick the day; the rest is the texts file, the database and the settings,
    // separated by lines "#####".
    const TDate today{2000 + data[0] % 60, 1 + data[1] % 12, 1 + (data[0] / 60 + data[1]) % 28};
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        const auto cut = i < 2 ? rest.find("\n#####\n") : std::string_view::npos;
        parts[i] = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 7);
    }
    WriteBytes(FuzzFile("TovanTexts.tvt"), parts[0]);
    WriteBytes(FuzzFile("tovan.tvd"), parts[1]);
    WriteBytes(FuzzFile("tovan.ini"), parts[2]);

    try {
        TSettings settings;
        LoadSettings(settings, today, FuzzFile("tovan.ini"), /*writeBack=*/false);
        TTeksten texts(FuzzFile("TovanTexts.tvt"));
        texts.LoadLanguage(settings.Language, /*createFile=*/false);
        TTovanDatabase database;
        database.SetFileName(FuzzFile("tovan.tvd"));
        database.SetProgramDir(FuzzFolder() + "/");
        LoadOrImport(database);

        const TDisplay display = ComposeDisplay(settings, texts, database, today, true);
        std::size_t total = 0;
        for (const TDisplayLine& line : display.Lines) {
            FUZZ_CHECK(line.Text.find_first_of("\r\n") == std::string::npos);
            total += line.Text.size();
        }
        // The default texts and a day's lines are a few kilobytes; beyond that, linear.
        FUZZ_CHECK(total <= 16384 + 64 * size);
    } catch (const TFileError&) {
    } catch (const std::runtime_error&) {
    }
    return 0;
}
