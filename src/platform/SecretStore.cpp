// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SecretStore.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <qt6keychain/keychain.h>
#include <utility>

#include "config/AddressBooks.h"
#include "platform/Prompts.h"

namespace {

const QString kService = QStringLiteral("Tovan");

// Runs `done` once: with the finished job, or with none when the time is up.
void Run(QKeychain::Job* job, int timeoutMs, std::function<void(QKeychain::Job*)> done) {
    auto once = std::make_shared<std::function<void(QKeychain::Job*)>>(std::move(done));
    auto finish = [once](QKeychain::Job* finished) {
        if (*once)
            std::exchange(*once, nullptr)(finished);
    };
    QObject::connect(job, &QKeychain::Job::finished, job, finish);
    QTimer::singleShot(timeoutMs, job, [finish] { finish(nullptr); });
    job->start();
}

QString NoAnswer(const QKeychain::Job* job) {
    if (job == nullptr)
        return QStringLiteral("the secret store did not answer in time");
    return QStringLiteral("no secret store answers: %1").arg(job->errorString());
}

// Never the plain-text file QtKeychain would fall back to; the job is deleted by its caller.
template <class TJob> TJob* MakeJob(const QString& key, QObject* parent) {
    auto* job = new TJob(kService, parent);
    job->setInsecureFallback(false);
    job->setAutoDelete(false);
    job->setKey(key);
    return job;
}

// Empty when the job succeeded, else the reason.
QString JobError(const QKeychain::Job* job) {
    if (job == nullptr)
        return NoAnswer(nullptr);
    switch (job->error()) {
    case QKeychain::NoError:
        return QString();
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("the secret store refused access: %1").arg(job->errorString());
    default:
        return NoAnswer(job);
    }
}

} // namespace

QString SecretKey(const TAddressBook& book) {
    return QStringLiteral("address book %1 at %2")
        .arg(QString::fromStdString(book.User), QString::fromStdString(book.Url));
}

TKeychainStore::TKeychainStore(int timeoutMs, QObject* parent)
    : TSecretStore(parent), FTimeoutMs(timeoutMs) {}

void TKeychainStore::Read(const QString& key, TFound found) {
    auto* job = MakeJob<QKeychain::ReadPasswordJob>(key, this);
    Run(job, FTimeoutMs, [job, found = std::move(found)](QKeychain::Job* done) {
        job->deleteLater();
        if (done == nullptr)
            return found(std::nullopt, TSecretFault::NoStore, NoAnswer(nullptr));
        switch (done->error()) {
        case QKeychain::NoError:
            return found(job->textData(), TSecretFault::None, QString());
        case QKeychain::EntryNotFound:
            return found(std::nullopt, TSecretFault::NotStored,
                         QStringLiteral("no password is stored in the secret store"));
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
            return found(std::nullopt, TSecretFault::Refused, JobError(done));
        default:
            return found(std::nullopt, TSecretFault::NoStore, NoAnswer(done));
        }
    });
}

void TKeychainStore::Write(const QString& key, const QString& password, TDone done) {
    auto* job = MakeJob<QKeychain::WritePasswordJob>(key, this);
    job->setTextData(password);
    Run(job, FTimeoutMs, [job, done = std::move(done)](QKeychain::Job* finished) {
        job->deleteLater();
        done(JobError(finished));
    });
}

void TKeychainStore::Remove(const QString& key, TDone done) {
    auto* job = MakeJob<QKeychain::DeletePasswordJob>(key, this);
    Run(job, FTimeoutMs, [job, done = std::move(done)](QKeychain::Job* finished) {
        job->deleteLater();
        done(finished != nullptr && finished->error() == QKeychain::EntryNotFound
                 ? QString()
                 : JobError(finished));
    });
}

TSessionSecrets::TSessionSecrets(TSecretStore* store, TPrompts& prompts, QObject* parent)
    : TSecretStore(parent), FStore(store), FPrompts(prompts) {}

void TSessionSecrets::Read(const QString& key, TFound found) {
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
        if (password || fault == TSecretFault::Refused)
            return found(std::move(password), fault, error);
        Ask(key, fault, error, found);
    });
}

void TSessionSecrets::Ask(const QString& key, TSecretFault fault, const QString& error,
                          TFound found) {
    FQuestions.push_back({key, fault, error, std::move(found)});
    // A question waits until the one before it is answered.
    if (!FAsking)
        AskNext();
}

void TSessionSecrets::AskNext() {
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
        FMemory.insert(key, *typed);
        if (noStore)
            FOnlyInMemory.insert(key);
        else
            FStore->Write(key, *typed, [this, key](const QString& failed) {
                if (!failed.isEmpty())
                    FOnlyInMemory.insert(key);
            });
        question.Found(*typed, TSecretFault::None, QString());
    }
    FAsking = false;
}

void TSessionSecrets::Write(const QString& key, const QString& password, TDone done) {
    FMemory.insert(key, password);
    FDeclined.remove(key);
    if (FStore == nullptr) {
        FOnlyInMemory.insert(key);
        QTimer::singleShot(0, this, [done = std::move(done)] {
            done(QStringLiteral("no secret store is set up"));
        });
        return;
    }
    FStore->Write(key, password, [this, key, done = std::move(done)](const QString& error) {
        if (error.isEmpty())
            FOnlyInMemory.remove(key);
        else
            FOnlyInMemory.insert(key);
        done(error);
    });
}

void TSessionSecrets::Remove(const QString& key, TDone done) {
    FMemory.remove(key);
    FOnlyInMemory.remove(key);
    FDeclined.remove(key);
    if (FStore == nullptr) {
        QTimer::singleShot(0, this, [done = std::move(done)] { done(QString()); });
        return;
    }
    FStore->Remove(key, std::move(done));
}
