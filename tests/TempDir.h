// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return FPath; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const;
    // Writes `bytes` exactly as given.
    void Write(const std::string& name, const std::string& bytes) const;
    // The file's bytes, or "<missing>" when it does not exist.
    std::string Read(const std::string& name) const;

private:
    std::string FPath;
};

// Every file of the folder with its bytes, to show what a run wrote or left alone.
std::map<std::string, std::string> Snapshot(const TTempDir& dir);

// Runs a scope with the current directory changed, restoring it afterwards.
class TChdir {
public:
    explicit TChdir(const std::string& dir);
    ~TChdir();
    TChdir(const TChdir&) = delete;
    TChdir& operator=(const TChdir&) = delete;

private:
    std::string FOld;
};

// Limits the size of files this process writes while it lives, so that a write fails part way
// through (with "File too large") also for root; SIGXFSZ is ignored meanwhile.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(unsigned long bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    void (*FOldHandler)(int);
    unsigned long FOldSoft;
};

// Runs `body` in a child process that cannot pass permission bits: when this process is root,
// the child first becomes the user and group "nobody", and `dir` is handed to that user. The
// child reports its test failures itself; any of them fail the calling test.
void RunUnprivileged(const TTempDir& dir, const std::function<void()>& body);
