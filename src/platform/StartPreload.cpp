// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StartPreload.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

TFontConfigPreload::TFontConfigPreload() : Thread([] { FcInit(); }) {}

TFontConfigPreload::~TFontConfigPreload() {
    Wait();
}

void TFontConfigPreload::Wait() {
    if (Thread.joinable())
        Thread.join();
}

// Both are made for any thread: the bus's connection is made once, by Qt's own bus thread, for
// whichever thread asks first; the font database's functions fill it under its lock.
TToolkitPreload::TToolkitPreload(TFontConfigPreload& fontConfig) {
    fontConfig.Wait();
    Thread = std::thread([] {
        QDBusConnection::sessionBus();
        QFontDatabase::families();
    });
}

TToolkitPreload::~TToolkitPreload() {
    Thread.join();
}
