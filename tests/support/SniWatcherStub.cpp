// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the desktop's StatusNotifierWatcher, for a private session bus: it keeps the
// items that register (dropping each when its bus name goes away), says a host is there, and
// prints "ready" once it owns its name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");
const QString kInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

// The virtual object receives every call to its path, and handleMessage decides which of them to
// answer.
class TStubWatcher final : public QDBusVirtualObject {
public:
    // `refusals`: how many registrations to refuse first, as a watcher does that takes its name
    // before it serves its object.
    TStubWatcher(const QDBusConnection& bus, int refusals)
        : FOwners(QString(), bus, QDBusServiceWatcher::WatchForUnregistration),
          FRefusals(refusals) {
        // The lambda keeps its own copy of the bus, so Drop can send the unregistered signal
        // later.
        QObject::connect(&FOwners, &QDBusServiceWatcher::serviceUnregistered,
                         [this, bus](const QString& name) { Drop(bus, name); });
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QList<QVariant> args = message.arguments();
        // The properties are built again for each call from the current FItems.
        // IsStatusNotifierHostRegistered is always true, whether or not a host registered.
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            const QVariantMap properties{{QStringLiteral("RegisteredStatusNotifierItems"), FItems},
                                         {QStringLiteral("IsStatusNotifierHostRegistered"), true},
                                         {QStringLiteral("ProtocolVersion"), 0}};
            // GetAll answers with the whole map. Get needs exactly the interface and a property
            // name, and it ignores the interface.
            if (message.member() == QLatin1String("GetAll"))
                connection.send(message.createReply(properties));
            else if (message.member() == QLatin1String("Get") && args.size() == 2)
                connection.send(message.createReply(
                    QVariant::fromValue(QDBusVariant(properties.value(args[1].toString())))));
            else
                return false;
            return true;
        }
        // The refusal check comes before the argument check, so any register call uses up a
        // refusal, whatever its arguments.
        if (message.member() == QLatin1String("RegisterStatusNotifierItem") && FRefusals > 0) {
            --FRefusals;
            connection.send(message.createErrorReply(QDBusError::UnknownObject,
                                                     QStringLiteral("not served yet")));
            return true;
        }
        if (message.member() == QLatin1String("RegisterStatusNotifierItem") && args.size() == 1) {
            // Either a bus name, or an object path on the caller's connection.
            QString service = args[0].toString();
            // The watched owner is always a bus name. For example, when ":1.7" registers
            // "/StatusNotifierItem", the stub stores ":1.7/StatusNotifierItem" and watches ":1.7".
            const QString owner =
                service.startsWith(QLatin1Char('/')) ? message.service() : service;
            if (service.startsWith(QLatin1Char('/')))
                service = message.service() + service;
            // A second registration of the same item adds nothing and sends no signal, but it is
            // still answered.
            if (!FItems.contains(service)) {
                FItems << service;
                FOwners.addWatchedService(owner);
                Signal(connection, QStringLiteral("StatusNotifierItemRegistered"), service);
            }
            connection.send(message.createReply());
            return true;
        }
        // A host's registration is acknowledged but not stored.
        if (message.member() == QLatin1String("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    void Drop(const QDBusConnection& bus, const QString& name) {
        // The loop walks backwards so that removeAt does not skip the entry after a removed one.
        for (qsizetype i = FItems.size() - 1; i >= 0; --i) {
            // This matches both a bare name and the "name/path" form. The slash keeps ":1.4" from
            // matching ":1.42/...".
            if (FItems[i] == name || FItems[i].startsWith(name + QLatin1Char('/'))) {
                Signal(bus, QStringLiteral("StatusNotifierItemUnregistered"), FItems[i]);
                FItems.removeAt(i);
            }
        }
    }

    static void Signal(const QDBusConnection& bus, const QString& name, const QString& item) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, name);
        signal << item;
        bus.send(signal);
    }

    QDBusServiceWatcher FOwners;
    QStringList FItems;
    // The remaining refusals, counted down once for each refused registration.
    int FRefusals;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // "--refuse-first" gives exactly one refusal; without it there are none.
    TStubWatcher watcher(bus, app.arguments().contains(QStringLiteral("--refuse-first")) ? 1 : 0);
    // The object is served before the name is taken, so once the name is owned, calls to it
    // already get answers.
    if (!bus.registerVirtualObject(kPath, &watcher) || !bus.registerService(kService)) {
        std::fprintf(stderr, "watcher stub: cannot own %s\n", kService.toUtf8().constData());
        return 1;
    }
    // The flush sends "ready" at once through the pipe, where the parent's waitForReadyRead is
    // waiting for it.
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
