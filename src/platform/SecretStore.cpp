// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SecretStore.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <qt6keychain/keychain.h>
#include <utility>

#include "config/AddressBooks.h"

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

} // namespace

QString SecretKey(const TAddressBook& book) {
    return QStringLiteral("address book %1 at %2")
        .arg(QString::fromStdString(book.User), QString::fromStdString(book.Url));
}

TKeychainStore::TKeychainStore(int timeoutMs, QObject* parent)
    : TSecretStore(parent), FTimeoutMs(timeoutMs) {}

void TKeychainStore::Read(const QString& key, TFound found) {
    auto* job = new QKeychain::ReadPasswordJob(kService, this);
    // Never the plain-text file QtKeychain would fall back to.
    job->setInsecureFallback(false);
    job->setAutoDelete(false);
    job->setKey(key);
    Run(job, FTimeoutMs, [job, found = std::move(found)](QKeychain::Job* done) {
        job->deleteLater();
        if (done == nullptr)
            return found(std::nullopt, NoAnswer(nullptr));
        switch (done->error()) {
        case QKeychain::NoError:
            return found(job->textData(), QString());
        case QKeychain::EntryNotFound:
            return found(std::nullopt, QStringLiteral("no password is stored in the secret store"));
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
            return found(std::nullopt, QStringLiteral("the secret store refused the password: %1")
                                           .arg(done->errorString()));
        default:
            return found(std::nullopt, NoAnswer(done));
        }
    });
}

void TKeychainStore::Write(const QString& key, const QString& password, TDone done) {
    auto* job = new QKeychain::WritePasswordJob(kService, this);
    job->setInsecureFallback(false);
    job->setAutoDelete(false);
    job->setKey(key);
    job->setTextData(password);
    Run(job, FTimeoutMs, [job, done = std::move(done)](QKeychain::Job* finished) {
        job->deleteLater();
        if (finished == nullptr || finished->error() != QKeychain::NoError)
            return done(NoAnswer(finished));
        done(QString());
    });
}
