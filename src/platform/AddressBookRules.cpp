// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AddressBookRules.h"

#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>

#include "config/AddressBooks.h"

namespace {

// RemoveUserInfo keeps a user name or password written in the address out of messages.
QString Shown(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

} // namespace

// Colons and spaces are dropped. The result counts only when it decodes to 32 bytes and encoding
// them again matches the text, which refuses an odd length or characters that fromHex would skip.
// For example, 64 hex digits give 32 bytes, while 62 give an empty array.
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
    // Read with the C library, so that the window needs no Qt Network for the question.
    const QByteArray text = host.toLatin1();
    // inet_pton would read only the part before a NUL, so a host holding one is refused.
    if (text.contains('\0'))
        return false;
    in_addr v4{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    const auto* bytes = v6.s6_addr;
    // The first ten bytes are zero both in ::1 and in an IPv4 address written as ::ffff:a.b.c.d.
    const bool zeros = std::all_of(bytes, bytes + 10, [](unsigned char b) { return b == 0; });
    // ::1, or an IPv4 address of 127.0.0.0/8 written as IPv6 (::ffff:127.0.0.1).
    if (zeros && bytes[10] == 0 && bytes[11] == 0 && bytes[12] == 0 && bytes[13] == 0 &&
        bytes[14] == 0)
        return bytes[15] == 1;
    // In that written-as-IPv6 form, bytes 10 and 11 are 0xff and byte 12 is the first number of
    // the IPv4 address.
    return zeros && bytes[10] == 0xff && bytes[11] == 0xff && bytes[12] == 127;
}

bool IsWebAddress(const QString& address) {
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString AddressProblem(const TAddressBook& book) {
    const QString address = QString::fromStdString(book.Url);
    // File and folder paths are not checked here.
    if (!IsWebAddress(address))
        return QString();
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("%1 is not a web address").arg(address);
    // Plain http is allowed with a user only to this computer, since the password then never
    // leaves it.
    if (!book.User.empty() &&
        url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 &&
        !IsLocalHost(url.host()))
        return QStringLiteral("a password goes only over https, and %1 is http").arg(Shown(url));
    if (!book.Fingerprint.empty() && PinnedDigest(book.Fingerprint).isEmpty())
        return QStringLiteral("the pinned fingerprint is no SHA-256 fingerprint (64 hex digits)");
    return QString();
}
