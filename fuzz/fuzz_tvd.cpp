// SPDX-License-Identifier: GPL-3.0-or-later
// The birthday file reader, the earlier versions' format included: whatever it accepts, the
// file it writes back reads again to the same entries.
#include <algorithm>

#include "FuzzSupport.h"
#include "base/TextFile.h"
#include "model/DatabaseClass.h"
#include "model/DatabaseLoad.h"

namespace {

bool SameEntries(const TTovanDatabase& a, const TTovanDatabase& b) {
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i) {
        std::string nameA, nameB;
        int dayA = 0, monthA = 0, yearA = 0, dayB = 0, monthB = 0, yearB = 0;
        a.GetBirthday(i, nameA, dayA, monthA, yearA);
        b.GetBirthday(i, nameB, dayB, monthB, yearB);
        // Any year not above 0 means "unknown" and is written as no year at all.
        if (nameA != nameB || dayA != dayB || monthA != monthB ||
            std::max(yearA, 0) != std::max(yearB, 0))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = FuzzFile("tovan.tvd");
    WriteBytes(input, std::string_view(reinterpret_cast<const char*>(data), size));
    TTovanDatabase database;
    database.SetFileName(input);
    database.SetProgramDir(FuzzFolder() + "/");
    TLoadResult result;
    try {
        result = LoadOrImport(database);
    } catch (const TFileError&) {
        return 0;
    }
    if (result != TLoadResult::Loaded && result != TLoadResult::OldFormat)
        return 0;

    // Every name it took is one the database itself would take.
    for (int i = 0; i < database.Count(); ++i)
        FUZZ_CHECK(TTovanDatabase::IsValidName(database.GetName(i)));

    const std::string written = FuzzFile("written.tvd");
    database.SetFileName(written);
    database.SaveToFile();
    TTovanDatabase again;
    again.SetFileName(written);
    FUZZ_CHECK(again.LoadFromFile());
    FUZZ_CHECK(SameEntries(database, again));
    FUZZ_CHECK(again.FileText() == ReadBytes(written));
    return 0;
}
