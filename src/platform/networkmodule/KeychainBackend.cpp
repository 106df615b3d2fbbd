// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/networkmodule/KeychainBackend.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <qt6keychain/keychain.h>
#include <utility>

namespace {

const QString kService = QStringLiteral("Tovan");

// Runs `done` once: with the finished job, or with none when the time is up.
void Run(QKeychain::Job* job, int timeoutMs, std::function<void(QKeychain::Job*)> done) {
    // The callback sits in one shared slot used by both the finished signal and the timer.
    // Whichever fires first takes it out with std::exchange; the later one finds it empty and does
    // nothing.
    auto once = std::make_shared<std::function<void(QKeychain::Job*)>>(std::move(done));
    auto finish = [once](QKeychain::Job* finished) {
        if (*once)
            std::exchange(*once, nullptr)(finished);
    };
    // Both connections use the job as their context, so once the job is deleted neither can call
    // back.
    QObject::connect(job, &QKeychain::Job::finished, job, finish);
    QTimer::singleShot(timeoutMs, job, [finish] { finish(nullptr); });
    // Both handlers are connected before the job starts, so its finish cannot be missed.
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
    // Auto-delete is off because the callbacks read the job after it has finished and then free it
    // themselves.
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

TQtKeychainBackend::TQtKeychainBackend(int timeoutMs) : FTimeoutMs(timeoutMs) {}

void TQtKeychainBackend::Read(const QString& key, TSecretStore::TFound found) {
    // Jobs are parented to FJobs, so any job still running when the backend is destroyed is
    // deleted along with it. Deleting a job also drops its finished connection and its timer, so
    // its callback never runs.
    auto* job = MakeJob<QKeychain::ReadPasswordJob>(key, &FJobs);
    Run(job, FTimeoutMs, [job, found = std::move(found)](QKeychain::Job* done) {
        // Uses deleteLater rather than delete, because this runs inside the job's own finished
        // signal or its timer.
        job->deleteLater();
        // A null job means the timeout came first. It is reported as NoStore, the same fault as
        // any store error not listed below.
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

void TQtKeychainBackend::Write(const QString& key, const QString& password,
                               TSecretStore::TDone done) {
    auto* job = MakeJob<QKeychain::WritePasswordJob>(key, &FJobs);
    job->setTextData(password);
    Run(job, FTimeoutMs, [job, done = std::move(done)](QKeychain::Job* finished) {
        job->deleteLater();
        done(JobError(finished));
    });
}

void TQtKeychainBackend::Remove(const QString& key, TSecretStore::TDone done) {
    auto* job = MakeJob<QKeychain::DeletePasswordJob>(key, &FJobs);
    Run(job, FTimeoutMs, [job, done = std::move(done)](QKeychain::Job* finished) {
        job->deleteLater();
        // Removing a key that is not stored counts as success, so a second Remove also gives an
        // empty error. A timeout still goes through JobError.
        done(finished != nullptr && finished->error() == QKeychain::EntryNotFound
                 ? QString()
                 : JobError(finished));
    });
}
