// SPDX-License-Identifier: GPL-3.0-or-later
// Which hosts count as this computer, where a password may go over plain http.
#include "platform/AddressBookRules.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(AddressBookRules, OnlyThisComputersNamesAndAddressesAreLocal) {
    // Hosts as the window meets them: taken from an address by QUrl, which writes IPv4
    // addresses in full and IPv6 ones without brackets.
    const struct {
        const char* Address;
        bool Local;
    } cases[] = {
        {"http://localhost/", true},
        {"http://LocalHost:5232/dav/", true},
        {"http://127.0.0.1/", true},
        {"http://127.255.255.254:8080/", true},
        {"http://127.1/", true},
        {"http://[::1]/", true},
        {"http://[0:0:0:0:0:0:0:1]:5232/", true},
        {"http://[::ffff:127.0.0.1]/", true},
        {"http://localhost.example.com/", false},
        {"http://localhost./", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://128.0.0.1/", false},
        {"http://126.255.255.255/", false},
        {"http://0.0.0.0/", false},
        {"http://10.0.0.1/", false},
        {"http://[::]/", false},
        {"http://[::2]/", false},
        {"http://[::ffff:128.0.0.1]/", false},
        {"http://[fe80::1]/", false},
        {"http://dav.example.org/", false},
    };
    for (const auto& c : cases) {
        const QString host = QUrl(QString::fromLatin1(c.Address)).host();
        EXPECT_EQ(IsLocalHost(host), c.Local)
            << c.Address << " (host " << host.toStdString() << ")";
    }
    // Names given as they are, not through an address.
    for (const char* host : {"localhost", "127.0.0.1", "::1"})
        EXPECT_TRUE(IsLocalHost(QString::fromLatin1(host))) << host;
    for (const char* host : {"", "[::1]", "127.0.0.256", "::1::", "127.0.0.1/8"})
        EXPECT_FALSE(IsLocalHost(QString::fromLatin1(host))) << '"' << host << '"';
    // A name with a NUL inside is not the address before the NUL.
    EXPECT_FALSE(IsLocalHost(QString::fromLatin1("127.0.0.1\0.example.com", 23)));
}

} // namespace
