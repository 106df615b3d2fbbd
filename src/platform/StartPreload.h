// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// What the window's start needs from the system and can read on a second thread, so that its
// main thread does not wait for it: fontconfig's configuration and caches while the toolkit
// connects to the display, then the session bus's connection and the toolkit's font database
// while the window reads its files. Whatever asks for one of them meanwhile waits for it, as it
// would have waited to read it itself.

// Reads fontconfig's configuration; made before the application object.
class TFontConfigPreload {
public:
    TFontConfigPreload();
    ~TFontConfigPreload();
    TFontConfigPreload(const TFontConfigPreload&) = delete;
    TFontConfigPreload& operator=(const TFontConfigPreload&) = delete;

    // Returns once the configuration is read.
    void Wait();

private:
    std::thread Thread;
};

// Connects to the session bus, then fills the toolkit's font database once `fontConfig` is
// read. Made after the application object and ended before it: its end waits for the reading.
class TToolkitPreload {
public:
    explicit TToolkitPreload(TFontConfigPreload& fontConfig);
    ~TToolkitPreload();
    TToolkitPreload(const TToolkitPreload&) = delete;
    TToolkitPreload& operator=(const TToolkitPreload&) = delete;

private:
    std::thread Thread;
};
