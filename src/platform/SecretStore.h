// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class TKeychainBackend;
class TPrompts;
struct TAddressBook;

// Why a password did not come.
enum class TSecretFault {
    None,
    NotStored, // the store answers, but holds no password under that key
    Refused,   // the store or the user refused access
    NoStore,   // no secret store answers
};

// The desktop's secret store (Secret Service), where address book passwords are kept; never a
// file of ours.
class TSecretStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TSecretStore() override = default;

    // Receives the password, or none with the fault and the reason in words ("no password is
    // stored", "no secret store answers: ...").
    using TFound =
        std::function<void(std::optional<QString> password, TSecretFault fault, QString error)>;
    // Looks the password up; returns at once, `found` runs later from the event loop.
    virtual void Read(const QString& key, TFound found) = 0;
    // Receives an empty text when done, else the reason.
    using TDone = std::function<void(QString error)>;
    virtual void Write(const QString& key, const QString& password, TDone done) = 0;
    // Forgets the password; a key that holds none counts as done.
    virtual void Remove(const QString& key, TDone done) = 0;
    // True when the password of `key` lives only in this program's memory, because no secret
    // store took it.
    virtual bool KeptInMemory(const QString&) const { return false; }
};

// The name an address book's password is stored under: its user and address, so that it
// survives a renumbering of the sections.
QString SecretKey(const TAddressBook& book);

// QtKeychain over the Secret Service, in the network module (tovan-network.so), which the
// first Read, Write or Remove loads. A store that does not answer within `timeoutMs` (a locked
// keyring waiting for the user), or a module that cannot be loaded, counts as not answering.
class TKeychainStore final : public TSecretStore {
    Q_OBJECT
public:
    // `modulePath`: the network module; empty, the one beside this program.
    explicit TKeychainStore(int timeoutMs = 30000, QString modulePath = QString(),
                            QObject* parent = nullptr);
    ~TKeychainStore() override;
    void Read(const QString& key, TFound found) override;
    void Write(const QString& key, const QString& password, TDone done) override;
    void Remove(const QString& key, TDone done) override;

private:
    // The module's store, loaded on first use; null, with `error` set, when it cannot be.
    TKeychainBackend* Backend(QString& error);

    int FTimeoutMs;
    QString FModulePath;
    std::unique_ptr<TKeychainBackend> FBackend;
};

// The window's passwords: the secret store first. A password typed in this run is kept in
// memory as well, so that a refresh right after finds it; where no store takes it, memory is
// the only place until the program ends. A password that neither holds is asked for, one
// question at a time; one the user would not give is not asked for again in this run.
class TSessionSecrets final : public TSecretStore {
    Q_OBJECT
public:
    // `store` may be null (no secret store at all); neither it nor `prompts` is owned.
    TSessionSecrets(TSecretStore* store, TPrompts& prompts, QObject* parent = nullptr);
    void Read(const QString& key, TFound found) override;
    void Write(const QString& key, const QString& password, TDone done) override;
    void Remove(const QString& key, TDone done) override;
    bool KeptInMemory(const QString& key) const override { return FOnlyInMemory.contains(key); }

private:
    // Asks for the password after the store gave `fault` for it.
    void Ask(const QString& key, TSecretFault fault, const QString& error, TFound found);
    void AskNext();

    TSecretStore* FStore;
    TPrompts& FPrompts;
    QHash<QString, QString> FMemory;
    QSet<QString> FOnlyInMemory;
    QSet<QString> FDeclined;
    struct TQuestion {
        QString Key;
        TSecretFault Fault;
        QString Error;
        TFound Found;
    };
    std::deque<TQuestion> FQuestions;
    bool FAsking = false;
};
