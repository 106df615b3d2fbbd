// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A private folder for the files a target reads and writes, made once per process and removed at
// its end. In memory where there is /dev/shm: every save syncs, and on a disk that would be most
// of the time.
struct TFuzzFolder {
    std::string Path;
    TFuzzFolder() {
        Path = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/tovan-fuzz-XXXXXX"
                                               : "/tmp/tovan-fuzz-XXXXXX";
        if (::mkdtemp(Path.data()) == nullptr)
            std::abort();
    }
    ~TFuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

inline const std::string& FuzzFolder() {
    static const TFuzzFolder folder;
    return folder.Path;
}

inline std::string FuzzFile(const std::string& name) {
    return FuzzFolder() + "/" + name;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A broken property: the message and the input's size, then a crash that libFuzzer records.
[[noreturn]] inline void PropertyFailed(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            PropertyFailed(#condition);                                                            \
    } while (0)
