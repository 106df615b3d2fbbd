#include "mainwindow/SingleInstance.h"

#include "config/InstanceLock.h"
#include "config/TextFile.h"
#include "platform/Prompts.h"

TInstanceClaim ClaimSingleInstance(TInstanceLock& lock, TPrompts& prompts) {
    try {
        if (lock.TryLock())
            return TInstanceClaim::Held;
    } catch (const TFileError& e) {
        prompts.Error(nullptr, QString::fromStdString(e.what()));
        return TInstanceClaim::Unusable;
    }
    prompts.Ask(nullptr, TPromptIcon::Error, QStringLiteral("Application already running"),
                QStringLiteral("Instance of this application is already running."),
                TPromptButtons::Ok);
    return TInstanceClaim::AlreadyRunning;
}
