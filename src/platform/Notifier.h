// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

// The desktop's notification service: short messages shown outside the window, which the user
// can click.
class TNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TNotifier() override = default;

    // Receives true once the service has the notification, also when its answer came too
    // late; false when there is no service or it refused.
    using TSent = std::function<void(bool sent)>;
    // Asks for a notification with the plain-text `summary`; returns at once. `sent` runs
    // later, from the event loop, never within Send.
    virtual void Send(const QString& summary, TSent sent) = 0;

Q_SIGNALS:
    // The user clicked one of the notifications this program sent.
    void Activated();
};

// org.freedesktop.Notifications on the session bus. The calls are asynchronous with a time
// limit, so a missing or hanging service never holds up the window.
class TDBusNotifier final : public TNotifier {
    Q_OBJECT
public:
    // `appName` is shown as the sender; `desktopEntry` names the desktop entry (and icon).
    TDBusNotifier(QString appName, QString desktopEntry, QObject* parent = nullptr);
    void Send(const QString& summary, TSent sent) override;

private Q_SLOTS:
    // QtDBus delivers the service's signals only to slots it finds by name.
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    void Listen();
    void Call(const QString& summary, const TSent& sent);

    QString FAppName;
    QString FDesktopEntry;
    bool FListening = false;
    QSet<uint> FShown; // our notifications the service still shows
};
