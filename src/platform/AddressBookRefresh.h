// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Date.h"
#include "config/AddressBooks.h"
#include "model/AddressBookCache.h"
#include "platform/AddressBookRules.h"

class TAddressBookFetcher;
class TSecretStore;

// How one address book's refresh went.
struct TRefreshOutcome {
    TAddressBook Book;
    bool Succeeded = false;
    int Birthdays = 0;     // in its cache now: the new copy, or the last good one kept
    QString Error;         // why it failed, in words
    std::string Refreshed; // when the copy in the cache was read, UTC; empty: never
    int Requests = 0;      // HTTP requests made
};

// Refreshes the enabled address books into their caches in the data folder, all at once and
// without blocking the event loop. A failure keeps the last good copy and records why; the
// user's own database is never written. The one piece of code behind the window's refresh and
// `tovan --refresh`.
//
// The fetching is done by the network module (tovan-network.so), which the first refresh of an
// enabled address book loads; a module that cannot be loaded is each book's failure.
//
// Passwords come from the environment (TOVAN_PASSWORD_N for address book N, for scripts and
// tests), else from the secret store. The variables are taken when the object is made and
// removed from the environment, so that no program started later inherits them.
class TAddressBookRefresh : public QObject {
    Q_OBJECT
public:
    using TDone = std::function<void(const std::vector<TRefreshOutcome>&)>;

    // `secrets` may be null (no secret store) and is not owned. `modulePath`: the network
    // module; empty, the one beside this program.
    TAddressBookRefresh(std::string folder, TSecretStore* secrets, QString modulePath = QString(),
                        QObject* parent = nullptr);
    ~TAddressBookRefresh() override;

    // Refreshes each enabled book of `books`; `done` receives their outcomes in that order once
    // all have ended. `now` is the time of the refresh, UTC. False, and nothing started, while
    // a refresh still runs.
    bool Start(const std::vector<TAddressBook>& books, const TDate& today, const std::string& now,
               TDone done);
    bool Running() const { return FRunning > 0; }
    void SetLimits(const TFetchLimits& limits) { FLimits = limits; }

private:
    void Fetch(std::size_t slot, const QString& password);
    void Finish(std::size_t slot, TAddressBookCache cache, QString error, int requests);

    std::string FFolder;
    TSecretStore* FSecrets;
    QString FModulePath;
    TFetchLimits FLimits;
    QMap<int, QString> FEnvironmentPasswords;
    std::unique_ptr<TAddressBookFetcher> FFetcher; // made by the first refresh

    // The refresh under way.
    struct TSlot {
        TAddressBookCache Previous;
        TRefreshOutcome Outcome;
    };
    std::vector<TSlot> FSlots;
    TDate FToday;
    std::string FNow;
    TDone FDone;
    int FRunning = 0;
};

// The name of the environment variable that holds address book N's password.
std::string PasswordVariable(int number);
