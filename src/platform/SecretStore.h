// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct TAddressBook;

// The desktop's secret store (Secret Service), where address book passwords are kept; never a
// file of ours.
class TSecretStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TSecretStore() override = default;

    // Receives the password, or none with the reason in words ("no password is stored",
    // "no secret store answers: ...").
    using TFound = std::function<void(std::optional<QString> password, QString error)>;
    // Looks the password up; returns at once, `found` runs later from the event loop.
    virtual void Read(const QString& key, TFound found) = 0;
    // Receives an empty text when stored, else the reason.
    using TDone = std::function<void(QString error)>;
    virtual void Write(const QString& key, const QString& password, TDone done) = 0;
};

// The name an address book's password is stored under: its user and address, so that it
// survives a renumbering of the sections.
QString SecretKey(const TAddressBook& book);

// QtKeychain over the Secret Service. A store that does not answer within `timeoutMs` (a
// locked keyring waiting for the user) counts as not answering.
class TKeychainStore final : public TSecretStore {
    Q_OBJECT
public:
    explicit TKeychainStore(int timeoutMs = 30000, QObject* parent = nullptr);
    void Read(const QString& key, TFound found) override;
    void Write(const QString& key, const QString& password, TDone done) override;

private:
    int FTimeoutMs;
};
