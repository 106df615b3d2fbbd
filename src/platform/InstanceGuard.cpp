#include "platform/InstanceGuard.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

TInstanceGuard::TInstanceGuard(const QString& name, QString folder) {
    QString fileName = name + QStringLiteral(".lock");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // The temporary folder is shared by every user: the user's id keeps the locks apart.
        folder = QDir::tempPath();
        fileName = QStringLiteral("%1-%2.lock").arg(name).arg(::getuid());
    }
    FLock = std::make_unique<QLockFile>(folder + u'/' + fileName);
    // No age limit: only a holder that is no longer running gives up the lock.
    FLock->setStaleLockTime(0);
}

TInstanceGuard::~TInstanceGuard() = default;

bool TInstanceGuard::TryLock() {
    return FLock->isLocked() || FLock->tryLock(0);
}
