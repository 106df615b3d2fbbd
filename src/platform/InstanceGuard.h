#pragma once

#include <QString>
#include <memory>

class QLockFile;

// One running Tovan per user: a lock file of this name in the user's runtime folder. A lock
// left by a killed process is taken over.
class TInstanceGuard {
public:
    explicit TInstanceGuard(const QString& name, QString folder = QString());
    ~TInstanceGuard();
    TInstanceGuard(const TInstanceGuard&) = delete;
    TInstanceGuard& operator=(const TInstanceGuard&) = delete;
    // True when this process now holds the lock.
    bool TryLock();

private:
    std::unique_ptr<QLockFile> FLock;
};
