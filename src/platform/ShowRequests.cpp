// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ShowRequests.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kRequest[] = "show\n";
constexpr qint64 kRequestSize = sizeof kRequest - 1;

// True when the process at the other end of `socket` runs as this user; false also when that
// cannot be told.
bool PeerIsThisUser(const QLocalSocket& socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

} // namespace

TShowRequests::TShowRequests(QObject* parent) : QObject(parent), FServer(new QLocalServer(this)) {
    // Qt creates the socket with these rights before it becomes reachable by its name.
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TShowRequests::Accept);
}

TShowRequests::~TShowRequests() = default;

bool TShowRequests::Listen(const QString& path, QString& error) {
    // With the access option Qt makes the socket aside and renames it into place, over the
    // file of a killed run.
    if (FServer->listen(path))
        return true;
    error = FServer->errorString();
    return false;
}

bool TShowRequests::Ask(const QString& path, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRequest, kRequestSize);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void TShowRequests::Accept() {
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void TShowRequests::Read(QLocalSocket* socket) {
    if (socket->bytesAvailable() < kRequestSize)
        return;
    const QByteArray request = socket->read(kRequestSize);
    socket->disconnectFromServer();
    if (request == QByteArray(kRequest, kRequestSize))
        Q_EMIT ShowRequested();
}
