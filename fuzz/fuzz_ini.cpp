// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader and writer: a parsed text writes back stably, and a value written reads back
// as it was stored, without touching what follows it.
#include "FuzzSupport.h"
#include "config/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first line is a value to write, the rest an INI text.
    const auto cut = bytes.find('\n');
    const std::string_view value = cut == std::string_view::npos ? bytes : bytes.substr(0, cut);
    const std::string_view text =
        cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);

    TIniFile ini = TIniFile::FromText(text);
    const std::string first = ini.Text();
    FUZZ_CHECK(TIniFile::FromText(first).Text() == first);

    ini.WriteString("Fuzz", "Value", value);
    ini.WriteString("After", "Marker", "kept");
    const std::string stored = ini.ReadString("Fuzz", "Value", "<none>");
    const TIniFile reread = TIniFile::FromText(ini.Text());
    FUZZ_CHECK(reread.ReadString("Fuzz", "Value", "<none>") == stored);
    FUZZ_CHECK(reread.ReadString("After", "Marker", "<none>") == "kept");
    FUZZ_CHECK(reread.Text() == ini.Text());
    return 0;
}
