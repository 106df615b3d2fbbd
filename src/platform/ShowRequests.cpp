// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ShowRequests.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kRequest[] = "show\n";
constexpr qsizetype kRequestSize = sizeof kRequest - 1;

// Fills `address` with `path`; false when the path does not fit a socket address.
bool SocketAddress(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype{sizeof address.sun_path})
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

// True when the process at the other end of `fd` runs as this user; false also when that
// cannot be told.
bool PeerIsThisUser(int fd) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Waits until `fd` is ready for `events`; false on timeout or error.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd watched{fd, events, 0};
    int ready;
    do
        ready = ::poll(&watched, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready == 1 && (watched.revents & events) != 0;
}

QString Reason(const char* what, const QByteArray& path, int error) {
    return QStringLiteral("Cannot %1 %2: %3")
        .arg(QLatin1String(what), QFile::decodeName(path),
             QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

TShowRequests::TShowRequests(QObject* parent) : QObject(parent) {}

TShowRequests::~TShowRequests() {
    for (auto& [fd, peer] : FPeers)
        ::close(fd);
    if (FListener >= 0) {
        ::close(FListener);
        ::unlink(FPath.constData());
    }
}

bool TShowRequests::Listen(const QString& path, QString& error) {
    const QByteArray name = QFile::encodeName(path);
    // Bound aside, made the user's alone, then renamed into place over the file of a killed run:
    // the socket is never reachable by its name with wider rights.
    const QByteArray aside = name + ".new" + QByteArray::number(::getpid());
    sockaddr_un address;
    if (!SocketAddress(aside, address)) {
        error = QStringLiteral("The socket path %1 is too long").arg(path);
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = Reason("listen at", name, errno);
        return false;
    }
    ::unlink(aside.constData());
    const char* step = nullptr;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        step = "listen at";
    else if (::chmod(aside.constData(), S_IRUSR | S_IWUSR) != 0)
        step = "set the rights of";
    else if (::listen(fd, SOMAXCONN) != 0)
        step = "listen at";
    else if (::rename(aside.constData(), name.constData()) != 0)
        step = "replace";
    if (step != nullptr) {
        const int reason = errno;
        ::close(fd);
        ::unlink(aside.constData());
        error = Reason(step, name, reason);
        return false;
    }
    FListener = fd;
    FPath = name;
    FListening = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(FListening, &QSocketNotifier::activated, this, &TShowRequests::Accept);
    return true;
}

bool TShowRequests::Ask(const QString& path, int timeoutMs) {
    sockaddr_un address;
    if (!SocketAddress(QFile::encodeName(path), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A full queue of a window that hangs makes the connection wait: never longer than asked.
    bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected && (errno == EAGAIN || errno == EINPROGRESS) &&
        WaitFor(fd, POLLOUT, timeoutMs)) {
        int failure = 0;
        socklen_t size = sizeof failure;
        connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
    }
    bool sent = false;
    if (connected && WaitFor(fd, POLLOUT, timeoutMs))
        sent = ::send(fd, kRequest, kRequestSize, MSG_NOSIGNAL) == kRequestSize;
    ::close(fd);
    return sent;
}

void TShowRequests::Accept() {
    for (;;) {
        const int fd = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return; // nothing more waiting, or a peer that already left
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        FPeers.emplace(fd, TPeer{notifier, {}});
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
        Read(fd);
    }
}

void TShowRequests::Read(int fd) {
    const auto found = FPeers.find(fd);
    if (found == FPeers.end())
        return;
    QByteArray& received = found->second.Received;
    char buffer[kRequestSize];
    const ssize_t got =
        ::recv(fd, buffer, static_cast<std::size_t>(kRequestSize - received.size()), 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0)
        return Drop(fd);
    received.append(buffer, got);
    if (received.size() < kRequestSize)
        return;
    const bool asked = received == QByteArray(kRequest, kRequestSize);
    Drop(fd);
    if (asked)
        Q_EMIT ShowRequested();
}

void TShowRequests::Drop(int fd) {
    const auto found = FPeers.find(fd);
    if (found == FPeers.end())
        return;
    // The notifier may be the one whose signal runs now: it goes later, but is switched off at
    // once, so that a new peer given the same descriptor number is not watched twice.
    found->second.Notifier->setEnabled(false);
    found->second.Notifier->deleteLater();
    FPeers.erase(found);
    ::close(fd);
}
