// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AddressBookRefresh.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "base/TextFile.h"
#include "model/AddressBookCache.h"
#include "platform/NetworkBackend.h"
#include "platform/SecretStore.h"

namespace {

// An environment variable whose name is this prefix followed by an address book's number holds
// that book's password; for example, TOVAN_PASSWORD_3 holds book 3's.
constexpr const char* kPasswordPrefix = "TOVAN_PASSWORD_";

} // namespace

std::string PasswordVariable(int number) {
    return kPasswordPrefix + std::to_string(number);
}

TAddressBookRefresh::TAddressBookRefresh(std::string folder, TSecretStore* secrets,
                                         QString modulePath, QObject* parent)
    : QObject(parent), FFolder(std::move(folder)), FSecrets(secrets),
      FModulePath(std::move(modulePath)) {
    // Names are gathered first and removed after the loop, because unsetting a variable while
    // walking environ would change the array being read.
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto equals = text.find('=');
        if (text.rfind(kPasswordPrefix, 0) != 0 || equals == std::string_view::npos)
            continue;
        // A suffix that is no number (TOVAN_PASSWORD_X) stores no password, yet its variable is
        // still removed below. For "TOVAN_PASSWORD_2=secret", n is 2 and the password is "secret".
        bool number = false;
        const int n = QString::fromUtf8(text.substr(std::strlen(kPasswordPrefix),
                                                    equals - std::strlen(kPasswordPrefix)))
                          .toInt(&number);
        if (number)
            FEnvironmentPasswords.insert(n, QString::fromUtf8(text.substr(equals + 1)));
        names.emplace_back(text.substr(0, equals));
    }
    for (const std::string& name : names)
        ::unsetenv(name.c_str());
}

TAddressBookRefresh::~TAddressBookRefresh() {
    // Fetches ended now answer no more, while the slots they would answer into are still there.
    FFetcher.reset();
}

bool TAddressBookRefresh::Start(const std::vector<TAddressBook>& books, const TDate& today,
                                const std::string& now, TDone done) {
    if (Running())
        return false;
    // Running() is false here, so no callback of an earlier run still holds an index into the
    // slots.
    FSlots.clear();
    FToday = today;
    FNow = now;
    FDone = std::move(done);
    for (const TAddressBook& book : books) {
        if (!book.Enabled)
            continue;
        // Each enabled book gets one slot, and callbacks carry its index. The vector is not
        // changed again until every slot has finished, so those indices stay valid.
        TSlot& slot = FSlots.emplace_back();
        slot.Outcome.Book = book;
        try {
            slot.Previous = ReadAddressBookCache(FFolder, book.Number, book.Url);
        } catch (const TFileError&) {
            // Unreadable: the refresh reads everything anew and writes the cache over it.
        }
    }
    // Finish counts this down, and the slot that brings it to zero calls done.
    FRunning = static_cast<int>(FSlots.size());
    if (FRunning == 0) {
        // Even with no enabled book, done is called, but queued, so it never runs before Start has
        // returned.
        QMetaObject::invokeMethod(
            this, [this] { FDone({}); }, Qt::QueuedConnection);
        return true;
    }
    // Loaded now, not at start: most runs have no address book.
    QString moduleError;
    if (FFetcher == nullptr)
        if (TNetworkModule* module = LoadNetworkModule(FModulePath, moduleError))
            FFetcher = module->CreateFetcher();
    // Every slot fails with the loader's error, queued like the empty case. Each Finish still
    // writes the previous copy back with that reason.
    if (FFetcher == nullptr) {
        QMetaObject::invokeMethod(
            this,
            [this, moduleError, count = FSlots.size()] {
                for (std::size_t i = 0; i < count; ++i)
                    Finish(i, {}, moduleError, 0);
            },
            Qt::QueuedConnection);
        return true;
    }
    for (std::size_t i = 0; i < FSlots.size(); ++i) {
        const TAddressBook& book = FSlots[i].Outcome.Book;
        // A book without a user, or one whose address is a file path, is fetched without a
        // password.
        if (book.User.empty() || !IsWebAddress(QString::fromStdString(book.Url))) {
            Fetch(i, QString());
        } else if (FEnvironmentPasswords.contains(book.Number)) {
            Fetch(i, FEnvironmentPasswords.value(book.Number));
        } else if (FSecrets != nullptr) {
            // The store answers later through this callback; when no password comes back, the slot
            // ends with the store's error.
            FSecrets->Read(SecretKey(book), [this, i](std::optional<QString> password, TSecretFault,
                                                      const QString& error) {
                if (password)
                    return Fetch(i, *password);
                Finish(i, {}, error, 0);
            });
        } else {
            QMetaObject::invokeMethod(
                this, [this, i] { Finish(i, {}, QStringLiteral("no secret store answers"), 0); },
                Qt::QueuedConnection);
        }
    }
    return true;
}

void TAddressBookRefresh::Fetch(std::size_t slot, const QString& password) {
    FFetcher->Fetch(FSlots[slot].Outcome.Book, password, FSlots[slot].Previous, FToday, FLimits,
                    [this, slot](const TFetchResult& result) {
                        Finish(slot, result.Cache, result.Error, result.Requests);
                    });
}

void TAddressBookRefresh::Finish(std::size_t slot, TAddressBookCache cache, QString error,
                                 int requests) {
    TSlot& s = FSlots[slot];
    TRefreshOutcome& outcome = s.Outcome;
    outcome.Requests = requests;
    // A fetch that worked but holds more birthdays than the database can take is turned into a
    // failure, so the previous copy is kept.
    if (error.isEmpty() && cache.Birthdays() > TTovanDatabase::Capacity)
        error = QStringLiteral("the address book holds %1 birthdays, more than the %2 Tovan keeps")
                    .arg(cache.Birthdays())
                    .arg(TTovanDatabase::Capacity);
    if (error.isEmpty()) {
        cache.Refreshed = FNow;
        cache.Error.clear();
    } else {
        // The last good copy stays, with the reason it was not renewed.
        cache = std::move(s.Previous);
        // The previous copy is default-made when its cache could not be read, so the book's
        // present address is set on it here.
        cache.Url = outcome.Book.Url;
        cache.Error = error.toStdString();
    }
    try {
        WriteAddressBookCache(FFolder, outcome.Book.Number, cache);
    } catch (const TFileError& e) {
        // A failed write becomes the outcome's error only when the fetch itself succeeded;
        // otherwise the fetch's reason is kept.
        if (error.isEmpty())
            error = QString::fromStdString(e.what());
    }
    outcome.Succeeded = error.isEmpty();
    // The reason may quote a server or a file: shown in the tray's tip, the page and on a
    // terminal, its control characters are made visible once, here.
    outcome.Error = QString::fromStdString(ControlCharactersVisible(error.toStdString()));
    // These come from the copy just written: the new one, or on failure the previous one.
    outcome.Birthdays = cache.Birthdays();
    outcome.Refreshed = cache.Refreshed;
    // The last slot to finish collects every outcome in slot order, which is the order of the
    // enabled books in `books`. It then clears the slots, so Running() is already false while done
    // runs.
    if (--FRunning == 0) {
        std::vector<TRefreshOutcome> outcomes;
        for (TSlot& done : FSlots)
            outcomes.push_back(std::move(done.Outcome));
        FSlots.clear();
        FDone(outcomes);
    }
}
