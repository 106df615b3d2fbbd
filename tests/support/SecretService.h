// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A real Secret Service for a test: GNOME Keyring's daemon with only its secrets component,
// started on the private session bus of RunInPrivateBus (which ends it with the bus), its
// keyring in a folder of the test, unlocked with a password of the test.
#include <QString>
#include <QStringList>

// Why no Secret Service can be started here (its daemon or secret-tool is not installed);
// empty when it can. Asked before RunInPrivateBus, so that a missing one skips the test.
QString SecretServiceMissing();

// Starts the daemon, keeping its files under `home`. Empty when it answers, else why not (the
// test is then skipped with that reason).
QString StartSecretService(const QString& home);

// `secret-tool lookup ATTRIBUTE VALUE ...`: the stored secret, or none when the tool finds none.
struct TLookup {
    bool Found = false;
    QString Secret;
};
TLookup SecretToolLookup(const QStringList& attributes);

// The attributes under which the program's password of `key` is stored: QtKeychain's, with the
// program's service name, as the README tells a user to look it up.
QStringList TovanSecretAttributes(const QString& key);
