// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <string>

struct TAddressBook;

// What the window knows about an address book's address without going on the network: the
// address book page checks with it what the user typed, and the fetch obeys it.

// What one answer of a server may cost.
struct TFetchLimits {
    qint64 MaxBytes = qint64{50} << 20; // a larger answer ends the refresh with a message
    int IdleMs = 30000;                 // the longest wait for the next bytes
    int TotalMs = 120000;               // the longest time for one whole answer
    int MaxRedirects = 5;
};

// True for this computer's names: localhost, 127.0.0.0/8 and ::1.
bool IsLocalHost(const QString& host);
// True for an http:// or https:// address; anything else is a file or folder path.
bool IsWebAddress(const QString& address);
// Why the address book cannot be refreshed as it is set up, found without asking the server: a
// web address that is none, a password that would go over http to another computer, a pinned
// fingerprint that is no SHA-256. Empty when there is nothing to say.
QString AddressProblem(const TAddressBook& book);
// The bytes of a pinned SHA-256 fingerprint ("AB:CD:..", "abcd..", "AB CD"); empty when it is
// none.
QByteArray PinnedDigest(const std::string& fingerprint);
