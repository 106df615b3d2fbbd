// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <map>

class QSocketNotifier;

// A second start asks the running window to come forward through a local socket beside the
// instance lock. Only a process of the same user is heard: the socket file is the user's alone,
// and the peer's user id is checked on every connection. Plain POSIX sockets watched by the event
// loop: the window needs no network library for this at start.
class TShowRequests : public QObject {
    Q_OBJECT
public:
    explicit TShowRequests(QObject* parent = nullptr);
    ~TShowRequests() override;

    // Listens at `path`, replacing a socket file that a killed run left (the caller holds the
    // instance lock, so no other window listens there). False, with `error` set, when it cannot.
    bool Listen(const QString& path, QString& error);

    // Asks the window listening at `path` to come forward; false when none answers within
    // `timeoutMs`.
    static bool Ask(const QString& path, int timeoutMs = 1000);

Q_SIGNALS:
    // A second start of this user asked for the window.
    void ShowRequested();

private:
    void Accept();
    void Read(int fd);
    void Drop(int fd);

    int FListener = -1;
    QByteArray FPath;
    QSocketNotifier* FListening = nullptr;
    struct TPeer {
        QSocketNotifier* Notifier;
        QByteArray Received;
    };
    std::map<int, TPeer> FPeers;
};
