// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/SingleInstance.h"

#include "base/TextFile.h"
#include "platform/Prompts.h"
#include "system/InstanceLock.h"

TInstanceClaim ClaimSingleInstance(TInstanceLock& lock, TPrompts& prompts,
                                   const std::function<void()>& callRunning) {
    try {
        if (lock.TryLock())
            return TInstanceClaim::Held;
    } catch (const TFileError& e) {
        prompts.Error(nullptr, QString::fromStdString(e.what()));
        return TInstanceClaim::Unusable;
    }
    // The running window comes forward first, so that the box stands in front of it.
    if (callRunning)
        callRunning();
    prompts.Ask(nullptr, TPromptIcon::Error, QStringLiteral("Application already running"),
                QStringLiteral("Instance of this application is already running."),
                TPromptButtons::Ok);
    return TInstanceClaim::AlreadyRunning;
}
