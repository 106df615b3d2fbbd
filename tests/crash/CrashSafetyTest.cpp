// SPDX-License-Identifier: GPL-3.0-or-later
// Saves killed at random moments: whatever the moment, each file is whole (the old or the new
// contents, byte for byte), and the start-up cleaning leaves no temporary file behind.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TempDir.h"
#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "model/DatabaseClass.h"

namespace fs = std::filesystem;

namespace {

constexpr TDate kToday{2026, 12, 13};

// Two different states of the database and the settings; `version` picks one.
void SaveVersion(const std::string& folder, int version) {
    TTovanDatabase database;
    database.SetFileName(folder + "/tovan.tvd");
    // Large enough that a write takes more than one system call's worth of time.
    for (int i = 0; i < 400; ++i)
        database.AddBirthday("Person " + std::to_string(i) + (version ? " Zo\xC3\xAB" : " Anna"),
                             1 + i % 28, 1 + i % 12, version ? 1950 + i % 60 : 0);
    database.SaveToFile();

    TSettings settings;
    LoadSettings(settings, kToday, folder + "/tovan.ini", /*writeBack=*/false);
    settings.Left = version ? 123 : 45;
    settings.Counters[0].Title = version ? "Holiday" : "Birthday party";
    settings.Language = version ? "Nederlands" : "English";
    SaveSettings(settings, folder + "/tovan.ini");
}

// The kill moments come from this seed: TOVAN_SEED repeats a run, otherwise a new one is drawn
// and printed.
unsigned Seed() {
    const char* env = std::getenv("TOVAN_SEED");
    const unsigned seed = env != nullptr && *env != '\0'
                              ? static_cast<unsigned>(std::strtoul(env, nullptr, 10))
                              : static_cast<unsigned>(std::random_device{}());
    std::printf("TOVAN_SEED=%u\n", seed);
    return seed;
}

int KillCount() {
    const char* env = std::getenv("TOVAN_KILLS");
    return env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 200;
}

std::vector<std::string> TempFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".tovan-"))
            found.push_back(entry.path().filename().string());
    return found;
}

TEST(CrashSafetyTest, SavesKilledAtRandomMomentsLeaveWholeFiles) {
    TTempDir reference;
    TTempDir home;
    // Settle both folders so that each save writes one of exactly two contents.
    for (const int version : {0, 1, 0, 1, 0}) {
        SaveVersion(reference.Path(), version);
        SaveVersion(home.Path(), version);
    }
    std::set<std::string> wholeDatabases, wholeSettings;
    for (const int version : {0, 1}) {
        SaveVersion(reference.Path(), version);
        wholeDatabases.insert(reference.Read("tovan.tvd"));
        wholeSettings.insert(reference.Read("tovan.ini"));
    }
    ASSERT_EQ(wholeDatabases.size(), 2u);
    ASSERT_EQ(wholeSettings.size(), 2u);

    // Kills fall within the first two rounds of saves, however fast this build saves.
    const auto before = std::chrono::steady_clock::now();
    SaveVersion(reference.Path(), 0);
    const auto round = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - before);
    const int kills = KillCount();
    std::mt19937 random(Seed());
    std::uniform_int_distribution<long> delay(0, 2 * round.count()); // microseconds
    int torn = 0, leftBehind = 0, stale = 0, withTemp = 0;
    for (int k = 0; k < kills; ++k) {
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The clock starts when the child runs, not when the fork returns in the parent.
            ::close(started[0]);
            if (::write(started[1], "s", 1) != 1)
                ::_exit(2);
            try {
                for (int version = 1;; version ^= 1)
                    SaveVersion(home.Path(), version);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "save failed: %s\n", e.what());
            }
            ::_exit(1);
        }
        ::close(started[1]);
        char signal = 0;
        ASSERT_EQ(::read(started[0], &signal, 1), 1);
        ::close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        torn += wholeDatabases.count(home.Read("tovan.tvd")) == 0;
        torn += wholeSettings.count(home.Read("tovan.ini")) == 0;
        const auto temps = TempFiles(home.Path());
        withTemp += !temps.empty();
        leftBehind += static_cast<int>(temps.size());
        // What the window does at its next start.
        RemoveStaleTempFiles(home.Path());
        stale += static_cast<int>(TempFiles(home.Path()).size());
    }
    std::printf("%d kills: %d torn files, %d temp files left by %d kills, %d after the cleaning\n",
                kills, torn, leftBehind, withTemp, stale);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(stale, 0);
    EXPECT_GT(withTemp, 0) << "no kill fell inside a save: the test proved nothing";
}

} // namespace
