// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the desktop's notification service, for a private session bus: it prints each
// Notify call on standard output. A line "click" on its standard input clicks the last
// notification (after a click on someone else's and another action, which must not count), so
// that a test clicks only once its side knows the notification. With --late it answers
// as the bus does when the answer took too long, with --refuse as a service that refuses.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>
#include <string_view>
#include <unistd.h>

namespace {

// Notify calls arrive at this name, path and interface of the desktop notification convention, and
// ActionInvoked signals go out from the same path and interface.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

class TStubService final : public QDBusVirtualObject {
public:
    // Id answers each Notify with its new id; Late and Refuse answer with an error instead, as a
    // timed-out bus or a refusing service would.
    enum class TAnswer { Id, Late, Refuse };
    explicit TStubService(TAnswer answer) : FAnswer(answer) {}

    // Sends three ActionInvoked signals, and only the last one is a default click on the newest
    // id. With two notifications so far, FLastId is 2 and the signals are (102, default), (2,
    // other), (2, default). Before any Notify, the ids are 100, 0 and 0.
    void ClickLast(const QDBusConnection& connection) const {
        Signal(connection, FLastId + 100, QStringLiteral("default"));
        Signal(connection, FLastId, QStringLiteral("other"));
        Signal(connection, FLastId, QStringLiteral("default"));
    }

    // Nothing depends on introspection, so the description stays empty.
    QString introspect(const QString&) const override { return {}; }

    // Returns false for anything other than Notify, which leaves that message to the connection's
    // other handlers.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != kInterface || message.member() != QLatin1String("Notify"))
            return false;
        const QList<QVariant> args = message.arguments();
        // Notify carries eight arguments: app name, replaced id, icon, summary, body, actions,
        // hints and timeout.
        if (args.size() != 8) {
            connection.send(message.createErrorReply(QStringLiteral("org.example.Stub.Args"),
                                                     QStringLiteral("eight arguments expected")));
            return true;
        }
        // The hints map arrives as a QDBusArgument, so it needs qdbus_cast before the
        // desktop-entry hint can be read.
        const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
        // Prints the call as one line of fields joined by '|', with the actions joined by commas,
        // for example Notify|app|0|icon|summary|body|default,Open|app|-1.
        const QString line = QStringList{QStringLiteral("Notify"),
                                         args[0].toString(),
                                         args[1].toString(),
                                         args[2].toString(),
                                         args[3].toString(),
                                         args[4].toString(),
                                         args[5].toStringList().join(QLatin1Char(',')),
                                         hints.value(QStringLiteral("desktop-entry")).toString(),
                                         args[7].toString()}
                                 .join(QLatin1Char('|'));
        std::printf("%s\n", line.toUtf8().constData());
        // The flush is needed because stdout is a pipe, and the test waits for this line before it
        // goes on.
        std::fflush(stdout);

        // The id grows even when the answer is Late or Refuse, so ClickLast always targets the
        // newest Notify. Ids start at 1.
        const uint id = ++FLastId;
        switch (FAnswer) {
        case TAnswer::Late:
            connection.send(message.createErrorReply(QDBusError::NoReply, QStringLiteral("late")));
            return true;
        case TAnswer::Refuse:
            connection.send(
                message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("no")));
            return true;
        case TAnswer::Id:
            break;
        }
        connection.send(message.createReply(QVariant::fromValue(id)));
        return true;
    }

private:
    static void Signal(const QDBusConnection& connection, uint id, const QString& action) {
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
        signal << id << action;
        connection.send(signal);
    }

    TAnswer FAnswer;
    uint FLastId = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // When both --late and --refuse are given, --late wins.
    TStubService service(args.contains(QStringLiteral("--late"))     ? TStubService::TAnswer::Late
                         : args.contains(QStringLiteral("--refuse")) ? TStubService::TAnswer::Refuse
                                                                     : TStubService::TAnswer::Id);
    QDBusConnection bus = QDBusConnection::sessionBus();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        // Reads at most 64 bytes and only checks whether they start with "click", so two lines
        // that arrive in one read count as one click. At end of input or on an error, the notifier
        // is disabled so that it stops firing.
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line);
        if (n <= 0)
            input.setEnabled(false);
        else if (std::string_view(line, static_cast<std::size_t>(n)).starts_with("click"))
            service.ClickLast(bus);
    });
    // The object is registered before the name is owned, so that any client that sees the name
    // also finds the path. If either step fails, the stub exits with 1.
    if (!bus.registerVirtualObject(kPath, &service) || !bus.registerService(kService)) {
        std::fprintf(stderr, "stub: cannot own %s\n", kService.toUtf8().constData());
        return 1;
    }
    // The test waits for "ready" before it sends anything.
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
