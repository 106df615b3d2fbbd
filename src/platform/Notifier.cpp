// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notification itself invokes.
const QString kDefaultAction = QStringLiteral("default");
// Long enough for a service that the bus starts on demand.
constexpr int kCallTimeoutMs = 10000;

} // namespace

TDBusNotifier::TDBusNotifier(QString appName, QString desktopEntry, QObject* parent)
    : TNotifier(parent), FAppName(std::move(appName)), FDesktopEntry(std::move(desktopEntry)) {}

void TDBusNotifier::Listen() {
    if (FListening)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The slots are named: QtDBus has no connect for member-function pointers.
    FListening = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                             SLOT(ActionInvoked(uint, QString))) &&
                 bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                             this, SLOT(NotificationClosed(uint, uint)));
}

void TDBusNotifier::Send(const QString& summary, TSent sent) {
    // From the event loop: listening for the service's signals asks the bus and waits for its
    // answer, which must not hold up a window on its way to the screen.
    QMetaObject::invokeMethod(
        this, [this, summary, sent = std::move(sent)] { Call(summary, sent); },
        Qt::QueuedConnection);
}

void TDBusNotifier::Call(const QString& summary, const TSent& sent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        sent(false);
        return;
    }
    // Before the call, so that a click right after the notification appears is not missed.
    Listen();

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QStringList actions{kDefaultAction, QStringLiteral("Open Tovan")};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), FDesktopEntry}};
    call << FAppName << uint(0) << FDesktopEntry << summary << QString() << actions << hints
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, sent](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                finished->deleteLater();
                if (!reply.isError()) {
                    FShown.insert(reply.value());
                    sent(true);
                    return;
                }
                // A busy service shows the notification after all; sending it again at the
                // next start would show it twice. Its click is lost, as its number is unknown.
                sent(reply.error().type() == QDBusError::NoReply);
            });
}

void TDBusNotifier::ActionInvoked(uint id, const QString& action) {
    // Every client on the bus hears every click; only ours open the window.
    if (FShown.contains(id) && action == kDefaultAction)
        Q_EMIT Activated();
}

void TDBusNotifier::NotificationClosed(uint id, uint) {
    FShown.remove(id);
}
