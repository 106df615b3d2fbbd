// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

#include "base/Date.h"
#include "config/AddressBooks.h"
#include "model/AddressBookCache.h"
#include "platform/AddressBookRules.h"

class QNetworkAccessManager;
struct TDavMultiStatus;

// One refresh of one address book. A file or a vdir folder is read anew; a vCard link is
// fetched unless unchanged; a CardDAV address book is found (from a server or account address
// through /.well-known/carddav, the current user's principal and its address book home) the
// first time, read with one addressbook-query for the cards with a birthday, and afterwards
// brought up to date with sync-collection (or, where the server has no sync token, by
// comparing its CTag and ETags), so that an unchanged one costs one small request.
//
// A password goes only to the host of the address book's own address, and only over https
// (http to this computer); a certificate the system does not trust is refused unless its
// SHA-256 fingerprint is the one pinned. Answers are bounded by TFetchLimits.
class TAddressBookFetch : public QObject {
    Q_OBJECT
public:
    // `previous` is the last good copy, which a sync builds on; `network` is not owned.
    TAddressBookFetch(QNetworkAccessManager* network, TAddressBook book, QString password,
                      TAddressBookCache previous, TDate today, TFetchLimits limits = {},
                      QObject* parent = nullptr);

    // Begins the refresh; Finished follows from the event loop (at once for files).
    void Start();

    // After Finished: the new copy, or the reason it failed in words.
    bool Succeeded() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }
    const TAddressBookCache& Result() const { return FResult; }
    // The HTTP requests the refresh made.
    int Requests() const { return FRequests; }

Q_SIGNALS:
    void Finished();

private:
    struct TReply {
        int Status = 0;
        QByteArray Body;
        QUrl Url; // where the answer came from, after redirects
        QByteArray ETag;
        QByteArray LastModified;
    };
    using TThen = std::function<void(const TReply&)>;
    struct TRequest {
        QByteArray Method;
        QUrl Url;
        QByteArray Body;
        QByteArray Depth;
        QList<QPair<QByteArray, QByteArray>> Headers;
    };

    void Send(TRequest request, TThen then, int redirects = 0);
    void Fail(const QString& error);
    void Succeed();
    bool SendsPassword(const QUrl& url) const;
    QString HttpError(const TReply& reply) const;
    std::optional<TDavMultiStatus> MultiStatus(const TReply& reply);

    void ReadLocal(const std::string& path);
    void FetchLink(const QUrl& url);
    void Discover(const QUrl& url);
    void FromPropfind(const TReply& reply, const QUrl& asked);
    void ListHome(const QUrl& home);
    void SyncCollections(std::vector<QUrl> urls);
    void SyncNext();
    void Sync(const QUrl& url, const TCachedCollection* previous);
    void ReadWhole(const QUrl& url, const TCachedCollection* previous);
    void QueryCards(TCachedCollection collection, const TCachedCollection* previous);
    void ReadAll(TCachedCollection collection);
    void ApplyChanges(TCachedCollection collection, const TReply& reply,
                      const TDavMultiStatus& changes);
    void Multiget(TCachedCollection collection, const QStringList& hrefs);
    void CollectionDone(TCachedCollection collection);
    // A card's place in the collection and what its address data gives.
    QString CardKey(const QUrl& base, const QString& href) const;
    std::optional<TCachedCard> Card(const QString& key, const QString& etag,
                                    const QByteArray& data) const;

    QNetworkAccessManager* FNetwork;
    TAddressBook FBook;
    QString FPassword;
    TAddressBookCache FPrevious;
    TDate FToday;
    TFetchLimits FLimits;
    QUrl FOrigin;                // the address book's own address: its host alone gets the password
    QByteArray FPin;             // the pinned certificate digest, empty when none
    QString FPasswordWithheldAt; // a host a redirect led to, where the password was not sent
    std::vector<QUrl> FPending;
    TAddressBookCache FResult;
    QString FError;
    bool FDone = false;
    int FRequests = 0;
};
