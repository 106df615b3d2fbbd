// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SniHost.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QTest>

namespace {

// The host uses a connection of its own under this name, so its calls leave from a different bus
// name than the item under test, even when that item lives in this process; the destructor closes
// the connection by the same name.
const QString kConnectionName = QStringLiteral("tovan-test-sni-host");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
// Every call made through Call waits at most five seconds for its reply.
constexpr int kCallTimeoutMs = 5000;

// The first picture of an a(iiay), ARGB32 in network byte order.
QImage FirstPicture(const QDBusArgument& arg) {
    // The image stays null until the first picture whose data size matches its width and height.
    QImage image;
    arg.beginArray();
    while (!arg.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray data;
        arg.beginStructure();
        arg >> width >> height >> data;
        arg.endStructure();
        // The loop still reads every entry after a match, so the whole array is consumed. A
        // picture is skipped when one is already taken or its size does not fit: a 16 by 16
        // picture needs exactly 1024 bytes.
        if (!image.isNull() || data.size() != qsizetype(width) * height * 4)
            continue;
        image = QImage(width, height, QImage::Format_ARGB32);
        // Each pixel takes four bytes in the order alpha, red, green, blue, which qRgba receives
        // as in[1], in[2], in[3] and then alpha in[0].
        const auto* in = reinterpret_cast<const uchar*>(data.constData());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, in += 4)
                image.setPixel(x, y, qRgba(in[1], in[2], in[3], in[0]));
    }
    arg.endArray();
    return image;
}

} // namespace

TSniHost::TSniHost()
    : FBus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName)) {}

TSniHost::~TSniHost() {
    QDBusConnection::disconnectFromBus(kConnectionName);
}

// Waits with the event loop running, so that an item in this very process can answer.
QDBusMessage TSniHost::Call(const QString& service, const QString& path, const QString& interface,
                            const QString& member, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, member);
    call.setArguments(args);
    // BlockWithGui keeps the event loop running while the call waits, unlike a plain blocking
    // call.
    return FBus.call(call, QDBus::BlockWithGui, kCallTimeoutMs);
}

QStringList TSniHost::RegisteredItems() {
    const QDBusMessage reply = Call(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
        {QStringLiteral("org.kde.StatusNotifierWatcher"),
         QStringLiteral("RegisteredStatusNotifierItems")});
    // An error reply, for example when no watcher owns its name, gives an empty list.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // Properties.Get wraps the value in a variant, which is unwrapped here before it is read as a
    // list of strings.
    return reply.arguments().value(0).value<QDBusVariant>().variant().toStringList();
}

QString TSniHost::WaitForItem(int ms) {
    QString item;
    (void)QTest::qWaitFor(
        [&] {
            // value(0) is empty while the list is empty, and the empty string keeps the wait
            // going.
            item = RegisteredItems().value(0);
            return !item.isEmpty();
        },
        ms);
    // A watcher may keep "name/path"; the host talks to the name.
    return item.section(QLatin1Char('/'), 0, 0);
}

bool TSniHost::WaitForNoItem(int ms) {
    // The result is true as soon as the list is empty, or false once `ms` have passed with items
    // still listed.
    return QTest::qWaitFor([&] { return RegisteredItems().isEmpty(); }, ms);
}

QVariant TSniHost::ItemProperty(const QString& service, const QString& name) {
    const QDBusMessage reply =
        Call(service, kItemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {kItemInterface, name});
    // An error becomes a string that carries its name, so a failed comparison in a test shows why
    // the call failed.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("<error %1>").arg(reply.errorName());
    const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
    // The tool tip is a structure of an icon name, a picture array, a title and a text; only the
    // title is returned.
    if (name == QLatin1String("ToolTip")) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        QString iconName;
        QString title;
        QString text;
        arg.beginStructure();
        arg >> iconName;
        // The picture array is only read past here, so that the title and the text can be read
        // after it.
        FirstPicture(arg);
        arg >> title >> text;
        arg.endStructure();
        return title;
    }
    // An object path, such as the Menu property, becomes its path string so a test can compare it
    // with text.
    if (value.canConvert<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value;
}

QImage TSniHost::ItemIcon(const QString& service) {
    const QDBusMessage reply =
        Call(service, kItemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {kItemInterface, QStringLiteral("IconPixmap")});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return FirstPicture(
        reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>());
}

QDBusMessage TSniHost::CallItem(const QString& service, const QString& member,
                                const QVariantList& args) {
    return Call(service, kItemPath, kItemInterface, member, args);
}

QDBusMessage TSniHost::CallMenu(const QString& service, const QString& menuPath,
                                const QString& member, const QVariantList& args) {
    return Call(service, menuPath, kMenuInterface, member, args);
}

QList<TSniHost::TEntry> TSniHost::Menu(const QString& service, const QString& menuPath) {
    const QDBusMessage reply =
        CallMenu(service, menuPath, QStringLiteral("GetLayout"), {0, -1, QStringList()});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return {{-1, QStringLiteral("<error %1>").arg(reply.errorName())}};
    QList<TEntry> entries;
    const QDBusArgument root = reply.arguments()[1].value<QDBusArgument>();
    int rootId = -1;
    QVariantMap rootProperties;
    root.beginStructure();
    // The root's own id and properties are read only to reach its children, which are the entries
    // listed.
    root >> rootId >> rootProperties;
    root.beginArray();
    while (!root.atEnd()) {
        QDBusVariant child;
        root >> child;
        // Each child variant holds an (id, properties, children) structure.
        const QDBusArgument item = child.variant().value<QDBusArgument>();
        TEntry entry;
        QVariantMap properties;
        item.beginStructure();
        item >> entry.Id >> properties;
        item.beginArray();
        // Grandchildren are read and dropped so the argument is fully consumed; the entries of a
        // submenu are not listed.
        while (!item.atEnd()) {
            QDBusVariant grandChild;
            item >> grandChild;
        }
        item.endArray();
        item.endStructure();
        // A missing "visible" property counts as visible, and a missing "enabled" counts as
        // enabled.
        if (!properties.value(QStringLiteral("visible"), true).toBool())
            continue;
        // For example, a disabled entry labelled "Quit" gives "Quit (off)", and a separator gives
        // "-" whatever its label.
        if (properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"))
            entry.Text = QStringLiteral("-");
        else
            entry.Text = properties.value(QStringLiteral("label")).toString() +
                         (properties.value(QStringLiteral("enabled"), true).toBool()
                              ? QString()
                              : QStringLiteral(" (off)"));
        entries << entry;
    }
    root.endArray();
    root.endStructure();
    return entries;
}

QStringList TSniHost::Texts(const QList<TEntry>& entries) {
    QStringList texts;
    for (const TEntry& entry : entries)
        texts << entry.Text;
    return texts;
}

void TSniHost::Listen(const QString& service, const QString& path, const QString& name) {
    // The empty interface matches every interface, so a signal of this name from `path` counts
    // whatever interface sends it.
    FBus.connect(service, path, QString(), name, this, SLOT(Signal(QDBusMessage)));
}

void TSniHost::Signal(const QDBusMessage& message) {
    // Each signal adds its member name once, and Heard counts how often a name occurs.
    FHeard << message.member();
}

bool TSniWatcherStub::Start(const QStringList& arguments) {
    // The program's path comes from the build as TOVAN_SNI_WATCHER_STUB.
    FProcess.start(QStringLiteral(TOVAN_SNI_WATCHER_STUB), arguments);
    // The stub prints its first line only after it owns its name, so up to ten seconds are given
    // for it; on a timeout, standard error tells why.
    if (!FProcess.waitForReadyRead(10000)) {
        Error = QStringLiteral("no answer: ") + QString::fromUtf8(FProcess.readAllStandardError());
        return false;
    }
    const QByteArray line = FProcess.readLine();
    // Any first line other than exactly "ready" plus a newline counts as failure and becomes the
    // error text.
    if (line != "ready\n") {
        Error = QString::fromUtf8(line + FProcess.readAllStandardError());
        return false;
    }
    return true;
}

void TSniWatcherStub::Stop() {
    // Stop does nothing on a process that never started or has already ended, so the destructor
    // can call it at any time.
    if (FProcess.state() == QProcess::NotRunning)
        return;
    FProcess.kill();
    // The wait lets the killed process be collected before this object goes away.
    FProcess.waitForFinished(5000);
}
