// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "platform/NetworkBackend.h"

// QtKeychain over the Secret Service, never the plain-text file QtKeychain would fall back to.
class TQtKeychainBackend final : public TKeychainBackend {
public:
    explicit TQtKeychainBackend(int timeoutMs);
    void Read(const QString& key, TSecretStore::TFound found) override;
    void Write(const QString& key, const QString& password, TSecretStore::TDone done) override;
    void Remove(const QString& key, TSecretStore::TDone done) override;

private:
    int FTimeoutMs;
    QObject FJobs; // the jobs under way, ended with it
};
