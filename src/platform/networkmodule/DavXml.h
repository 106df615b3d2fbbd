// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One <response> of a WebDAV multistatus: a resource and the properties the server found.
struct TDavResponse {
    QString Href;
    int Status = 0; // the response's own status, as sync-collection gives 404 for a removed card
    bool IsAddressBook = false;
    QString ETag;
    QByteArray AddressData;
    bool HasAddressData = false;
    QString CurrentUserPrincipal; // an href
    QString AddressBookHomeSet;   // an href
    QString SyncToken;            // the collection's sync-token property
    QString CTag;                 // the collection's getctag property
};

struct TDavMultiStatus {
    std::vector<TDavResponse> Responses;
    QString SyncToken; // sync-collection's new token
};

// Reads a 207 Multi-Status body. Nothing outside the document is read: a body with a document
// type declaration (where entities would be declared) is refused. Empty with `error` set when
// the body is no multistatus.
std::optional<TDavMultiStatus> ParseMultiStatus(const QByteArray& body, QString& error);

// The request bodies. PROPFIND asks for what discovery and a collection's state need.
QByteArray PropfindBody();
// The cards that have a BDAY: their ETags, and with `withData` their FN, N, BDAY and UID.
QByteArray AddressBookQueryBody(bool withData);
QByteArray SyncCollectionBody(const QString& token);
QByteArray MultigetBody(const QStringList& hrefs);
