// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A CardDAV server (Radicale or Xandikos) or a plain web server for a test, started by
// tests/support/dav_server.py on a free port of this computer and stopped with the object.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class TDavServer {
public:
    // `kind`: radicale, xandikos or files; `options` as dav_server.py takes them.
    TDavServer(const std::string& kind, const std::string& folder,
               const std::vector<std::string>& options = {}) {
        int toServer[2], fromServer[2];
        if (::pipe(toServer) != 0 || ::pipe(fromServer) != 0)
            return;
        FPid = ::fork();
        if (FPid == 0) {
            ::dup2(toServer[0], 0);
            ::dup2(fromServer[1], 1);
            ::close(toServer[1]);
            ::close(fromServer[0]);
            std::vector<std::string> words{TOVAN_PYTHON3, TOVAN_DAV_SERVER, kind, folder};
            words.insert(words.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(TOVAN_PYTHON3, argv.data());
            ::_exit(127);
        }
        ::close(toServer[0]);
        ::close(fromServer[1]);
        FIn = ::fdopen(toServer[1], "w");
        FOut = ::fdopen(fromServer[0], "r");
        const std::string first = ReadLine();
        if (first.rfind("port ", 0) == 0)
            FPort = std::stoi(first.substr(5));
    }
    ~TDavServer() { Stop(); }
    TDavServer(const TDavServer&) = delete;
    TDavServer& operator=(const TDavServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return FPort; }
    std::string Url(const std::string& path = "/", const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(FPort) + path;
    }
    // Sends one command ("book PATH FILE", "card PATH FILE", "delete PATH") and returns the
    // server's answer, "ok" or "error ...".
    std::string Command(const std::string& command) {
        if (FIn == nullptr)
            return "error: no server";
        std::fputs((command + "\n").c_str(), FIn);
        std::fflush(FIn);
        return ReadLine();
    }
    // Stops the server and waits until its port is closed.
    void Stop() {
        if (FPid <= 0)
            return;
        if (FIn != nullptr)
            std::fclose(FIn);
        FIn = nullptr;
        int status = 0;
        // The server ends at the end of its input; one that hangs is killed after 10 s.
        for (int i = 0; i < 1000 && ::waitpid(FPid, &status, WNOHANG) == 0; ++i)
            ::usleep(10000);
        if (::waitpid(FPid, &status, WNOHANG) == 0) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, &status, 0);
        }
        if (FOut != nullptr)
            std::fclose(FOut);
        FOut = nullptr;
        FPid = -1;
    }

    // Whether Python has the module (radicale, xandikos): without it the test is skipped.
    static bool Installed(const std::string& module) {
        const std::string command =
            std::string(TOVAN_PYTHON3) + " -c 'import " + module + "' 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }

private:
    std::string ReadLine() {
        std::string line;
        for (int c; FOut != nullptr && (c = std::fgetc(FOut)) != EOF && c != '\n';)
            line += static_cast<char>(c);
        return line;
    }

    pid_t FPid = -1;
    FILE* FIn = nullptr;
    FILE* FOut = nullptr;
    int FPort = 0;
};
