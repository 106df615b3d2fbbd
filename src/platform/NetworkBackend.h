// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

#include "base/Date.h"
#include "config/AddressBooks.h"
#include "model/AddressBookCache.h"
#include "platform/AddressBookRules.h"
#include "platform/SecretStore.h"

// The network side of the address books, built as a module of its own that the window loads
// when it first refreshes an address book or looks a password up: Qt Network and QtKeychain
// bring Kerberos, GSSAPI, libproxy and more, which would cost every start time and memory,
// and most runs have no address book.

// How one address book's fetch ended.
struct TFetchResult {
    QString Error;           // why it failed, in words; empty when it succeeded
    TAddressBookCache Cache; // the new copy
    int Requests = 0;        // the HTTP requests it made
};

// Refreshes address books, any number at once. Fetches still under way when it goes end
// without an answer.
class TAddressBookFetcher {
public:
    using TFetched = std::function<void(const TFetchResult& result)>;
    virtual ~TAddressBookFetcher() = default;
    // Begins the refresh of `book`, whose last good copy is `previous`; `fetched` runs once it
    // ended, from the event loop (or at once for a file or folder).
    virtual void Fetch(const TAddressBook& book, const QString& password,
                       const TAddressBookCache& previous, const TDate& today,
                       const TFetchLimits& limits, TFetched fetched) = 0;
};

// The desktop's secret store (Secret Service through QtKeychain), as TSecretStore describes its
// operations. Answers that have not come when it goes never come.
class TKeychainBackend {
public:
    virtual ~TKeychainBackend() = default;
    virtual void Read(const QString& key, TSecretStore::TFound found) = 0;
    virtual void Write(const QString& key, const QString& password, TSecretStore::TDone done) = 0;
    virtual void Remove(const QString& key, TSecretStore::TDone done) = 0;
};

// The module's entry.
class TNetworkModule {
public:
    virtual ~TNetworkModule() = default;
    virtual std::unique_ptr<TAddressBookFetcher> CreateFetcher() = 0;
    // A store that does not answer within `timeoutMs` (a locked keyring waiting for the user)
    // counts as not answering.
    virtual std::unique_ptr<TKeychainBackend> CreateKeychain(int timeoutMs) = 0;
};

#define TOVAN_NETWORK_MODULE_IID "io.github.tovan.Tovan.NetworkModule/1"
Q_DECLARE_INTERFACE(TNetworkModule, TOVAN_NETWORK_MODULE_IID)

// The network module at `path` (empty: the one beside this program); null, with `error` set to
// the reason in words, when it cannot be loaded.
TNetworkModule* LoadNetworkModule(const QString& path, QString& error);
