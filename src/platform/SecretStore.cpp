// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SecretStore.h"

#include <QTimer>
#include <utility>

#include "config/AddressBooks.h"
#include "platform/NetworkBackend.h"
#include "platform/Prompts.h"

// Two books with the same user and address get the same key, and so share one stored password.
QString SecretKey(const TAddressBook& book) {
    return QStringLiteral("address book %1 at %2")
        .arg(QString::fromStdString(book.User), QString::fromStdString(book.Url));
}

TKeychainStore::TKeychainStore(int timeoutMs, QString modulePath, QObject* parent)
    : TSecretStore(parent), FTimeoutMs(timeoutMs), FModulePath(std::move(modulePath)) {}

TKeychainStore::~TKeychainStore() = default;

// A failed load leaves FBackend null, so the next Read, Write or Remove tries to load the module
// again; only the backend is kept, not the module pointer.
TKeychainBackend* TKeychainStore::Backend(QString& error) {
    if (FBackend == nullptr)
        if (TNetworkModule* module = LoadNetworkModule(FModulePath, error))
            FBackend = module->CreateKeychain(FTimeoutMs);
    return FBackend.get();
}

void TKeychainStore::Read(const QString& key, TFound found) {
    QString error;
    if (TKeychainBackend* backend = Backend(error))
        return backend->Read(key, std::move(found));
    // Answered from the event loop, as the store would.
    QTimer::singleShot(0, this, [error, found = std::move(found)] {
        // A module that cannot be loaded counts as no store answering, with the load error as the
        // reason.
        found(std::nullopt, TSecretFault::NoStore, error);
    });
}

void TKeychainStore::Write(const QString& key, const QString& password, TDone done) {
    QString error;
    if (TKeychainBackend* backend = Backend(error))
        return backend->Write(key, password, std::move(done));
    // The load error is not empty, so `done` sees a failure.
    QTimer::singleShot(0, this, [error, done = std::move(done)] { done(error); });
}

void TKeychainStore::Remove(const QString& key, TDone done) {
    QString error;
    if (TKeychainBackend* backend = Backend(error))
        return backend->Remove(key, std::move(done));
    QTimer::singleShot(0, this, [error, done = std::move(done)] { done(error); });
}

TSessionSecrets::TSessionSecrets(TSecretStore* store, TPrompts& prompts, QObject* parent)
    : TSecretStore(parent), FStore(store), FPrompts(prompts) {}

void TSessionSecrets::Read(const QString& key, TFound found) {
    // Memory is checked again inside the timer, because a Write or Remove may change it before the
    // timer fires.
    if (FMemory.contains(key) || FStore == nullptr) {
        // Answered from the event loop, as the store would.
        QTimer::singleShot(0, this, [this, key, found = std::move(found)] {
            if (FMemory.contains(key))
                return found(FMemory.value(key), TSecretFault::None, QString());
            Ask(key, TSecretFault::NoStore, QStringLiteral("no secret store is set up"), found);
        });
        return;
    }
    FStore->Read(key, [this, key, found = std::move(found)](std::optional<QString> password,
                                                            TSecretFault fault, QString error) {
        // Only a password or a refusal goes straight to the caller. NotStored and NoStore lead to
        // a question, so a refused keyring is not bypassed by asking.
        if (password || fault == TSecretFault::Refused)
            return found(std::move(password), fault, error);
        Ask(key, fault, error, found);
    });
}

void TSessionSecrets::Ask(const QString& key, TSecretFault fault, const QString& error,
                          TFound found) {
    // A question takes `found` with it, and its answer comes from AskNext, once the user has
    // answered it or the answer is known.
    FQuestions.push_back({key, fault, error, std::move(found)});
    // A question waits until the one before it is answered.
    if (!FAsking)
        AskNext();
}

void TSessionSecrets::AskNext() {
    // FAsking stays set while AskPassword runs its own event loop, so an Ask that arrives then is
    // only queued and taken by this loop. For example, two books sharing a key read at once cause
    // one prompt, and the second question finds the typed password in memory.
    FAsking = true;
    while (!FQuestions.empty()) {
        TQuestion question = std::move(FQuestions.front());
        FQuestions.pop_front();
        const QString& key = question.Key;
        // Answered meanwhile, by an earlier question on the same key or a page.
        if (FMemory.contains(key)) {
            question.Found(FMemory.value(key), TSecretFault::None, QString());
            continue;
        }
        if (FDeclined.contains(key)) {
            question.Found(std::nullopt, question.Fault,
                           question.Error + QStringLiteral("; no password was typed"));
            continue;
        }
        // The store's fault decides both the text shown and where the typed password is kept.
        const bool noStore = question.Fault == TSecretFault::NoStore;
        const QString text =
            QStringLiteral("Tovan needs the password of %1 to refresh it.\n\n%2")
                .arg(key, noStore ? QStringLiteral("No secret store answers (%1), so the password "
                                                   "is kept only in memory until Tovan ends.")
                                        .arg(question.Error)
                                  : QStringLiteral("It will be kept in the desktop's secret "
                                                   "store."));
        const std::optional<QString> typed =
            FPrompts.AskPassword(nullptr, QStringLiteral("Address book password"), text);
        if (!typed) {
            FDeclined.insert(key);
            question.Found(std::nullopt, question.Fault,
                           question.Error + QStringLiteral("; no password was typed"));
            continue;
        }
        // Memory takes the password before the store's Write finishes, so a Read in the meantime
        // finds it. A failed Write then marks it as kept only in memory.
        FMemory.insert(key, *typed);
        if (noStore)
            FOnlyInMemory.insert(key);
        else
            FStore->Write(key, *typed, [this, key](const QString& failed) {
                if (!failed.isEmpty())
                    FOnlyInMemory.insert(key);
            });
        // The caller gets the password at once, before the store has answered the Write.
        question.Found(*typed, TSecretFault::None, QString());
    }
    FAsking = false;
}

void TSessionSecrets::Write(const QString& key, const QString& password, TDone done) {
    FMemory.insert(key, password);
    // A password set this way undoes an earlier refusal to type it.
    FDeclined.remove(key);
    if (FStore == nullptr) {
        FOnlyInMemory.insert(key);
        // With no store, memory is the only place, and `done` still reports the reason from the
        // event loop.
        QTimer::singleShot(0, this, [done = std::move(done)] {
            done(QStringLiteral("no secret store is set up"));
        });
        return;
    }
    FStore->Write(key, password, [this, key, done = std::move(done)](const QString& error) {
        // Success clears the only-in-memory mark, and failure sets it, whatever the state was
        // before.
        if (error.isEmpty())
            FOnlyInMemory.remove(key);
        else
            FOnlyInMemory.insert(key);
        done(error);
    });
}

void TSessionSecrets::Remove(const QString& key, TDone done) {
    // All three records are cleared, so after a Remove the next Read goes to the store again and
    // may ask once more.
    FMemory.remove(key);
    FOnlyInMemory.remove(key);
    FDeclined.remove(key);
    if (FStore == nullptr) {
        // With no store there is nothing to forget, so the empty text reports success.
        QTimer::singleShot(0, this, [done = std::move(done)] { done(QString()); });
        return;
    }
    FStore->Remove(key, std::move(done));
}
