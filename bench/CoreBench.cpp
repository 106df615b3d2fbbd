// SPDX-License-Identifier: GPL-3.0-or-later
// In-process figures of the core: database load and save, the window's lines, a settings save.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/SettingsUnit.h"
#include "config/TaalUnit.h"
#include "model/DatabaseClass.h"
#include "model/DisplayLines.h"

namespace fs = std::filesystem;

namespace {

// Every benchmark here reads this same 1000-entry fixture, whose folder comes from
// TOVAN_BENCH_DATA, a macro the build has to define.
const std::string kData = std::string(TOVAN_BENCH_DATA) + "/birthdays-1000.tvd";

std::string ScratchFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern names the folder it
    // made; a failure aborts the run instead of timing work against a missing folder.
    std::string pattern = (fs::temp_directory_path() / "tovan-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

void BM_LoadDatabase(benchmark::State& state) {
    TTovanDatabase database;
    database.SetFileName(kData);
    for (auto _ : state) {
        if (!database.LoadFromFile())
            state.SkipWithError("load failed");
        // DoNotOptimize on the count keeps the load from being dropped as a result nobody reads.
        benchmark::DoNotOptimize(database.Count());
    }
}
BENCHMARK(BM_LoadDatabase);

void BM_SaveDatabase(benchmark::State& state) {
    const std::string folder = ScratchFolder();
    TTovanDatabase database;
    database.SetFileName(kData);
    database.LoadFromFile();
    // The name is switched only after the fixture is loaded, so every timed save writes into the
    // scratch folder and the fixture is never overwritten.
    database.SetFileName(folder + "/tovan.tvd");
    for (auto _ : state)
        database.SaveToFile();
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveDatabase);

void BM_ComposeAllLines(benchmark::State& state) {
    const std::string folder = ScratchFolder();
    const TDate today{2026, 6, 15};
    TSettings settings;
    // The ini file does not exist in the fresh folder and writeBack is false, so this starts from
    // whatever LoadSettings yields with no file; the next two lines then widen the range to 99
    // days back and forward, so the composed display covers many entries of the database.
    LoadSettings(settings, today, folder + "/tovan.ini", false);
    settings.LookBack = 99;
    settings.LookForward = 99;
    TTeksten texts(folder + "/TovanTexts.tvt");
    texts.LoadLanguage("English", false);
    TTovanDatabase database;
    database.SetFileName(kData);
    database.LoadFromFile();
    for (auto _ : state) {
        TDisplay display = ComposeDisplay(settings, texts, database, today, true);
        benchmark::DoNotOptimize(display.Lines.data());
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ComposeAllLines);

void BM_SaveSettings(benchmark::State& state) {
    const std::string folder = ScratchFolder();
    const std::string file = folder + "/tovan.ini";
    TSettings settings;
    // Loaded once with writeBack true; only the SaveSettings calls in the loop are timed, and each
    // one overwrites the same file.
    LoadSettings(settings, TDate{2026, 12, 12}, file, true);
    for (auto _ : state)
        SaveSettings(settings, file);
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveSettings);

} // namespace
