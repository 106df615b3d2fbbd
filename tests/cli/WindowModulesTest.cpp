// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as a process: the sound stack is loaded by the first sound, and the
// network module by the first refresh of an address book, not at start.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "RunTovan.h"
#include "TempDir.h"
#include "config/TaalUnit.h"

namespace {

// The files the process maps, one a line, as /proc lists them.
std::string MappedFiles(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string files;
    for (std::string line; std::getline(maps, line);)
        if (const std::size_t slash = line.find('/'); slash != std::string::npos)
            files += line.substr(slash) + "\n";
    return files;
}

// Reads `fd` until a whole line holding `text` has come, for at most 30 seconds; all read.
std::string ReadUntilLine(int fd, const std::string& text) {
    std::string read;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        const std::size_t found = read.find(text);
        if (found != std::string::npos && read.find('\n', found) != std::string::npos)
            break;
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        read.append(buffer, static_cast<std::size_t>(n));
    }
    return read;
}

// The window program started with the test's folders, killed when this goes.
class TWindowProcess {
public:
    TWindowProcess(const TTempDir& home, const TTempDir& user) {
        int err[2];
        if (::pipe(err) != 0)
            return;
        const std::vector<std::string> env = WindowEnvironment(home, user, user);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        FPid = ::fork();
        if (FPid == 0) {
            ::dup2(err[1], STDERR_FILENO);
            char* argv[] = {const_cast<char*>(TOVAN_WINDOW_PROGRAM), nullptr};
            ::execve(argv[0], argv, envp.data());
            ::_exit(127);
        }
        ::close(err[1]);
        FErr = err[0];
    }
    ~TWindowProcess() {
        if (FPid > 0) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
        if (FErr >= 0)
            ::close(FErr);
    }
    TWindowProcess(const TWindowProcess&) = delete;
    TWindowProcess& operator=(const TWindowProcess&) = delete;

    pid_t Pid() const { return FPid; }
    // What it wrote on stderr until a whole line holding `text`, for at most 30 seconds.
    std::string SaidUntilLine(const std::string& text) const { return ReadUntilLine(FErr, text); }

private:
    pid_t FPid = -1;
    int FErr = -1;
};

// The libraries `program` names itself (readelf's NEEDED lines), one a line.
std::string NeededLibraries(const char* program) {
    std::string needed;
    if (FILE* pipe = ::popen(("readelf -dW '" + std::string(program) + "'").c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, pipe) != nullptr)
            if (std::strstr(line, "(NEEDED)") != nullptr)
                needed += line;
        ::pclose(pipe);
    }
    return needed;
}

// Today in the window's zone (UTC).
std::tm Today() {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    ::gmtime_r(&now, &today);
    return today;
}

// Today as "month;day" of a .tvd line.
std::string TodayInTvd() {
    const std::tm today = Today();
    return std::to_string(today.tm_mon + 1) + ";" + std::to_string(today.tm_mday);
}

// A data folder with Anna's birthday today and the sound on, played from birthday.wav; `ini`
// comes after those settings.
void WriteBirthdayHome(const TTempDir& home, const std::string& ini = "") {
    TTeksten(home.File(kTextsFileName)).WriteDefaultTexts();
    home.Write("tovan.tvd", TodayInTvd() + ";Anna;1980\r\n");
    home.Write("tovan.ini",
               "[general]\r\nclose if no birthdays=0\r\n[sound]\r\nenabled=1\r\nfile=" +
                   home.File("birthday.wav") + "\r\n" + ini);
}

// A window on a birthday with its sound on reports a sound it cannot play on stderr, from the
// event loop once it is shown. A missing file is known without the sound stack: then nothing of
// it is mapped, although the start is over. A file that is there is handed to the player, so
// the module and Qt Multimedia have been loaded when its failure comes.
TEST(WindowSoundTest, TheSoundStackIsLoadedByTheFirstSoundNotAtStart) {
    const struct {
        const char* Label;
        const char* Sound; // nullptr: the sound file is missing
        bool Loaded;
    } cases[] = {
        {"no sound played", nullptr, false},
        {"a sound played", "these are not the sounds you are looking for\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir home;
        TTempDir user;
        WriteBirthdayHome(home);
        if (c.Sound != nullptr)
            home.Write("birthday.wav", c.Sound);
        const TWindowProcess window(home, user);
        ASSERT_GT(window.Pid(), 0);

        const std::string said = window.SaidUntilLine("tovan: cannot play ");
        const std::string mapped = MappedFiles(window.Pid());

        ASSERT_NE(said.find("tovan: cannot play "), std::string::npos) << said;
        for (const char* library : {"/tovan-sound.so", "/libQt6Multimedia.so"})
            EXPECT_EQ(mapped.find(library) != std::string::npos, c.Loaded) << "maps " << library;
        if (!c.Loaded) {
            // Nor image plugins: the window's pictures are PNGs read as such.
            for (const char* library : {"/libgst", "/libpulse", "/imageformats/"})
                EXPECT_EQ(mapped.find(library), std::string::npos) << "maps " << library;
        }
    }
}

// Without an address book the window maps neither the network module nor what it links; the
// refresh of a file address book, which starts once the window is up, loads the module and
// brings the book's birthdays. The missing sound's report says that the start is over.
TEST(WindowNetworkTest, TheNetworkModuleIsLoadedByTheFirstRefreshNotAtStart) {
    const std::string needed = NeededLibraries(TOVAN_WINDOW_PROGRAM);
    ASSERT_NE(needed.find("libQt6Widgets.so"), std::string::npos) << needed;
    const struct {
        const char* Label;
        bool AddressBook;
    } cases[] = {{"no address book", false}, {"a file address book", true}};
    const std::tm today = Today();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir home;
        TTempDir user;
        char birthday[32];
        std::strftime(birthday, sizeof birthday, "BDAY:1975-%m-%d\r\n", &today);
        home.Write("family.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Birgit Dahl\r\n" +
                                     std::string(birthday) + "END:VCARD\r\n");
        WriteBirthdayHome(home, c.AddressBook ? "[address book 1]\r\nname=Family\r\nurl=" +
                                                    home.File("family.vcf") + "\r\nenabled=1\r\n"
                                              : "");
        const TWindowProcess window(home, user);
        ASSERT_GT(window.Pid(), 0);

        const std::string said = window.SaidUntilLine("tovan: cannot play ");
        // The refresh writes the book's cache in one atomic replace.
        const std::string cache = home.File("address-book-1.tvd");
        for (int i = 0; c.AddressBook && i < 300 && ::access(cache.c_str(), F_OK) != 0; ++i)
            ::usleep(100 * 1000);
        const std::string mapped = MappedFiles(window.Pid());
        const TRun print = RunTovan(home.Path(), "--print");

        ASSERT_NE(said.find("tovan: cannot play "), std::string::npos) << said;
        EXPECT_EQ(mapped.find("/tovan-network.so") != std::string::npos, c.AddressBook);
        EXPECT_EQ(mapped.find("/libqt6keychain.so") != std::string::npos, c.AddressBook);
        // Qt Network comes with the module, unless the program needs it of its own.
        if (needed.find("libQt6Network.so") == std::string::npos) {
            EXPECT_EQ(mapped.find("/libQt6Network.so") != std::string::npos, c.AddressBook);
        }
        EXPECT_EQ(print.Out.find("Birgit Dahl") != std::string::npos, c.AddressBook) << print.Out;
    }
}

} // namespace
