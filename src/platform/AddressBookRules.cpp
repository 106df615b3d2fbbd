// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AddressBookRules.h"

#include <QHostAddress>
#include <QUrl>

#include "config/AddressBooks.h"

namespace {

QString Shown(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

} // namespace

QByteArray PinnedDigest(const std::string& fingerprint) {
    QByteArray hex;
    for (const char c : fingerprint)
        if (c != ':' && c != ' ')
            hex += c;
    const QByteArray digest = QByteArray::fromHex(hex);
    return digest.size() == 32 && digest.toHex().compare(hex, Qt::CaseInsensitive) == 0
               ? digest
               : QByteArray();
}

bool IsLocalHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool IsWebAddress(const QString& address) {
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString AddressProblem(const TAddressBook& book) {
    const QString address = QString::fromStdString(book.Url);
    if (!IsWebAddress(address))
        return QString();
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("%1 is not a web address").arg(address);
    if (!book.User.empty() &&
        url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 &&
        !IsLocalHost(url.host()))
        return QStringLiteral("a password goes only over https, and %1 is http").arg(Shown(url));
    if (!book.Fingerprint.empty() && PinnedDigest(book.Fingerprint).isEmpty())
        return QStringLiteral("the pinned fingerprint is no SHA-256 fingerprint (64 hex digits)");
    return QString();
}

