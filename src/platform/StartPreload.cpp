// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StartPreload.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <system_error>

namespace {

// A thread running `work`; none when the system has no thread to give, and then whoever needs
// what `work` reads reads it, as without a preload.
std::thread Start(void (*work)()) {
    try {
        return std::thread(work);
    } catch (const std::system_error&) {
        return std::thread();
    }
}

void ReadFontConfig() {
    FcInit();
}

// Both are made for any thread: the bus's connection is made once, by Qt's own bus thread, for
// whichever thread asks first; the font database's functions fill it under its lock.
void ConnectBusAndReadFonts() {
    QDBusConnection::sessionBus();
    QFontDatabase::families();
}

} // namespace

TFontConfigPreload::TFontConfigPreload() : Thread(Start(ReadFontConfig)) {}

TFontConfigPreload::~TFontConfigPreload() {
    Wait();
}

void TFontConfigPreload::Wait() {
    if (Thread.joinable())
        Thread.join();
}

TToolkitPreload::TToolkitPreload(TFontConfigPreload& fontConfig) {
    fontConfig.Wait();
    Thread = Start(ConnectBusAndReadFonts);
}

TToolkitPreload::~TToolkitPreload() {
    if (Thread.joinable())
        Thread.join();
}
