// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StatusNotifierItem.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMetaObject>
#include <QtEndian>
#include <utility>

namespace {

// The watcher's bus name, which RegisterWithWatcher also uses as the interface of its
// RegisterStatusNotifierItem call; the constructor's service watcher and NameHasOwner query both
// track its owner.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// Both the interface name the item's properties are answered under and the interface every item
// signal (NewIcon, NewToolTip, NewMenu) is sent on.
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
// Calls on this interface are answered from a property map by AnswerProperties; every other
// interface goes to the object's own method dispatch.
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The size a picture without sizes of its own is sent in.
constexpr int kIconSide = 32;

// One picture of the icon: width, height, ARGB32 pixels in network byte order.
struct TSniPixmap {
    // Marshalled in this order as (iiay); Pixmaps fills Data with Width * Height * 4 bytes, one
    // big-endian ARGB word per pixel.
    int Width = 0;
    int Height = 0;
    QByteArray Data;
};
using TSniPixmaps = QList<TSniPixmap>;

// Marshalled as (sa(iiay)ss): icon name, pictures, title, text. The item's Properties sends only
// Title set, with empty name and text and no pictures.
struct TSniToolTip {
    QString IconName;
    TSniPixmaps Pixmaps;
    QString Title;
    QString Text;
};

// A menu item with its properties, and with its children in a layout.
struct TMenuItem {
    // Id 0 is the menu itself; other ids come from TMenuObject::Id. Sent as (ia{sv}) in the reply
    // to GetGroupProperties.
    int Id = 0;
    QVariantMap Properties;
};
using TMenuItems = QList<TMenuItem>;

// Recursive in type, but Layout fills Children only for the root and leaves each child's own
// Children empty.
struct TMenuLayout {
    int Id = 0;
    QVariantMap Properties;
    QList<TMenuLayout> Children;
};

} // namespace

// Lets QVariant hold these types; RegisterTypes then ties each to its D-Bus signature through the
// stream operators below.
Q_DECLARE_METATYPE(TSniPixmap)
Q_DECLARE_METATYPE(TSniToolTip)
Q_DECLARE_METATYPE(TMenuItem)
Q_DECLARE_METATYPE(TMenuLayout)

namespace {

// Field order must match the a(iiay) signature the item's introspection advertises for IconPixmap.
QDBusArgument& operator<<(QDBusArgument& arg, const TSniPixmap& p) {
    arg.beginStructure();
    arg << p.Width << p.Height << p.Data;
    arg.endStructure();
    return arg;
}
// qDBusRegisterMetaType needs both directions, so each marshalled type has a reader as well as a
// writer.
const QDBusArgument& operator>>(const QDBusArgument& arg, TSniPixmap& p) {
    arg.beginStructure();
    arg >> p.Width >> p.Height >> p.Data;
    arg.endStructure();
    return arg;
}

// Writes (sa(iiay)ss); the pixmap list marshals through the registered TSniPixmaps type.
QDBusArgument& operator<<(QDBusArgument& arg, const TSniToolTip& t) {
    arg.beginStructure();
    arg << t.IconName << t.Pixmaps << t.Title << t.Text;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, TSniToolTip& t) {
    arg.beginStructure();
    arg >> t.IconName >> t.Pixmaps >> t.Title >> t.Text;
    arg.endStructure();
    return arg;
}

// Writes (ia{sv}), the element of GetGroupProperties' a(ia{sv}) reply.
QDBusArgument& operator<<(QDBusArgument& arg, const TMenuItem& item) {
    arg.beginStructure();
    arg << item.Id << item.Properties;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, TMenuItem& item) {
    arg.beginStructure();
    arg >> item.Id >> item.Properties;
    arg.endStructure();
    return arg;
}

// The children are variants that each hold a layout: (ia{sv}av).
QDBusArgument& operator<<(QDBusArgument& arg, const TMenuLayout& layout) {
    // Each child is wrapped in a QDBusVariant and marshals through this same operator, so
    // TMenuLayout must be registered before a layout is sent.
    arg.beginStructure();
    arg << layout.Id << layout.Properties;
    // The array is typed as variants even when Children is empty, so an empty menu still writes a
    // well-formed av.
    arg.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const TMenuLayout& child : layout.Children)
        arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}
// Reads children until the array ends, unwrapping each variant with qdbus_cast, which recurses
// into this operator.
const QDBusArgument& operator>>(const QDBusArgument& arg, TMenuLayout& layout) {
    arg.beginStructure();
    arg >> layout.Id >> layout.Properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        layout.Children << qdbus_cast<TMenuLayout>(child.variant());
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

// The static initialiser runs the registrations once per process, however many items are
// constructed; each constructor calls this.
void RegisterTypes() {
    static const bool once = [] {
        qDBusRegisterMetaType<TSniPixmap>();
        qDBusRegisterMetaType<TSniPixmaps>();
        qDBusRegisterMetaType<TSniToolTip>();
        qDBusRegisterMetaType<TMenuItem>();
        qDBusRegisterMetaType<TMenuItems>();
        qDBusRegisterMetaType<TMenuLayout>();
        return true;
    }();
    (void)once;
}

// One picture per size the icon lists. An icon with no listed sizes but not null gets a single
// 32x32 picture; a null icon gives an empty list.
TSniPixmaps Pixmaps(const QIcon& icon) {
    TSniPixmaps pixmaps;
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty() && !icon.isNull())
        sizes << QSize(kIconSide, kIconSide);
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        TSniPixmap p{image.width(), image.height(), {}};
        // Widened to qsizetype before multiplying; a 32x32 picture takes 32 * 32 * 4 = 4096 bytes.
        p.Data.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(p.Data.data());
        for (int y = 0; y < image.height(); ++y) {
            // Reading each line through constScanLine follows the image's own line stride; each
            // ARGB32 pixel is one native quint32, and qToBigEndian stores it so its bytes go out
            // as A, R, G, B.
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        pixmaps << p;
    }
    return pixmaps;
}

// Answers org.freedesktop.DBus.Properties from the object's whole property map.
bool AnswerProperties(const QDBusMessage& message, const QDBusConnection& connection,
                      const QString& interface, const QVariantMap& properties) {
    // The first argument names the interface asked about. A mismatch is answered with an error,
    // and the function still returns true because the message has been answered.
    const QList<QVariant> args = message.arguments();
    const QString member = message.member();
    if (args.isEmpty() || args[0].toString() != interface) {
        connection.send(message.createErrorReply(QDBusError::UnknownInterface,
                                                 QStringLiteral("no such interface")));
        return true;
    }
    if (member == QLatin1String("GetAll")) {
        // GetAll replies with the whole map as a{sv}.
        connection.send(message.createReply(properties));
    } else if (member == QLatin1String("Get") && args.size() == 2 &&
               properties.contains(args[1].toString())) {
        // Get wraps the value in QDBusVariant so the reply carries type v.
        connection.send(message.createReply(
            QVariant::fromValue(QDBusVariant(properties.value(args[1].toString())))));
    } else {
        // Set and unknown names both land here, because no property is writable.
        connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                                                 QStringLiteral("read-only or unknown property")));
    }
    return true;
}

// dbusmenu marks the mnemonic with "_" where Qt uses "&".
QString MenuLabel(QString text) {
    // Underscores are doubled first so that the mnemonic "_" written next is the only single one:
    // "Save_&As" becomes "Save__&As", then "Save___As".
    text.replace(QLatin1Char('_'), QStringLiteral("__"));
    // Only the first "&" is examined. "&Open" becomes "_Open"; "Fish && Chips" has "&&" there, so
    // no mnemonic is made and the next step gives "Fish & Chips". A trailing "&" is left as it is.
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp + 1 < text.size() && text[amp + 1] != QLatin1Char('&'))
        text[amp] = QLatin1Char('_');
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text;
}

} // namespace

// org.kde.StatusNotifierItem at ItemPath().
class TStatusNotifierItem::TItemObject final : public QDBusVirtualObject {
public:
    // Holds a reference to its item, which owns this object through a unique_ptr.
    explicit TItemObject(TStatusNotifierItem& item) : FItem(item) {}

    // The same description is given for any path asked; GetAll also answers properties this text
    // does not list, such as OverlayIconName.
    QString introspect(const QString&) const override {
        return QStringLiteral(
            R"xml(<interface name="org.kde.StatusNotifierItem">
<property name="Category" type="s" access="read"/>
<property name="Id" type="s" access="read"/>
<property name="Title" type="s" access="read"/>
<property name="Status" type="s" access="read"/>
<property name="WindowId" type="i" access="read"/>
<property name="IconName" type="s" access="read"/>
<property name="IconPixmap" type="a(iiay)" access="read"/>
<property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
<property name="ItemIsMenu" type="b" access="read"/>
<property name="Menu" type="o" access="read"/>
<method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
<method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
<method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
<method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
<signal name="NewTitle"/>
<signal name="NewIcon"/>
<signal name="NewToolTip"/>
<signal name="NewStatus"><arg name="status" type="s"/></signal>
<signal name="NewMenu"/>
</interface>
)xml");
    }

    // Properties are read fresh for each call. Activate and ContextMenu raise the item's signals,
    // with the position given as (x, y). SecondaryActivate, Scroll and ProvideXdgActivationToken
    // get an empty reply and no effect. False leaves any other member unhandled by this object.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == kPropertiesInterface)
            return AnswerProperties(message, connection, kItemInterface, Properties());
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        // Taken only when there are exactly two arguments; members other than ContextMenu ignore
        // it.
        const QPoint pos = args.size() == 2 ? QPoint(args[0].toInt(), args[1].toInt()) : QPoint();
        if (member == QLatin1String("Activate")) {
            Q_EMIT FItem.Activated();
        } else if (member == QLatin1String("ContextMenu")) {
            Q_EMIT FItem.ContextMenuRequested(pos);
        } else if (member != QLatin1String("SecondaryActivate") &&
                   member != QLatin1String("Scroll") &&
                   member != QLatin1String("ProvideXdgActivationToken")) {
            return false;
        }
        connection.send(message.createReply());
        return true;
    }

private:
    // Built on each request from the item's current title, icon, tooltip and menu, so a host
    // fetching after NewIcon sees the latest icon. The pictures are rendered anew on each call.
    QVariantMap Properties() const {
        const QString empty;
        return {
            {QStringLiteral("Category"), QStringLiteral("ApplicationStatus")},
            {QStringLiteral("Id"), QGuiApplication::desktopFileName().isEmpty()
                                       ? QCoreApplication::applicationName()
                                       : QGuiApplication::desktopFileName()},
            {QStringLiteral("Title"), FItem.FTitle},
            {QStringLiteral("Status"), QStringLiteral("Active")},
            {QStringLiteral("WindowId"), 0},
            {QStringLiteral("IconThemePath"), empty},
            {QStringLiteral("IconName"), empty},
            {QStringLiteral("IconPixmap"), QVariant::fromValue(Pixmaps(FItem.FIcon))},
            {QStringLiteral("OverlayIconName"), empty},
            {QStringLiteral("OverlayIconPixmap"), QVariant::fromValue(TSniPixmaps())},
            {QStringLiteral("AttentionIconName"), empty},
            {QStringLiteral("AttentionIconPixmap"), QVariant::fromValue(TSniPixmaps())},
            {QStringLiteral("AttentionMovieName"), empty},
            {QStringLiteral("ToolTip"),
             QVariant::fromValue(TSniToolTip{empty, {}, FItem.FToolTip, empty})},
            {QStringLiteral("ItemIsMenu"), false},
            {QStringLiteral("Menu"),
             QVariant::fromValue(
                 QDBusObjectPath(FItem.FMenu ? MenuPath() : QStringLiteral("/NO_DBUSMENU")))},
        };
    }

    TStatusNotifierItem& FItem;
};

// com.canonical.dbusmenu at MenuPath(): the menu's actions as a flat list, id 0 the menu itself.
class TStatusNotifierItem::TMenuObject final : public QDBusVirtualObject {
public:
    // Hands out dbusmenu ids for the item's QMenu actions and answers the host's menu calls from
    // them.
    explicit TMenuObject(TStatusNotifierItem& item) : FItem(item) {}

    // Returned for any path asked.
    QString introspect(const QString&) const override {
        return QStringLiteral(
            R"xml(<interface name="com.canonical.dbusmenu">
<property name="Version" type="u" access="read"/>
<property name="TextDirection" type="s" access="read"/>
<property name="Status" type="s" access="read"/>
<property name="IconThemePath" type="as" access="read"/>
<method name="GetLayout"><arg type="i" name="parentId" direction="in"/><arg type="i" name="recursionDepth" direction="in"/><arg type="as" name="propertyNames" direction="in"/><arg type="u" name="revision" direction="out"/><arg type="(ia{sv}av)" name="layout" direction="out"/></method>
<method name="GetGroupProperties"><arg type="ai" name="ids" direction="in"/><arg type="as" name="propertyNames" direction="in"/><arg type="a(ia{sv})" name="properties" direction="out"/></method>
<method name="GetProperty"><arg type="i" name="id" direction="in"/><arg type="s" name="name" direction="in"/><arg type="v" name="value" direction="out"/></method>
<method name="Event"><arg type="i" name="id" direction="in"/><arg type="s" name="eventId" direction="in"/><arg type="v" name="data" direction="in"/><arg type="u" name="timestamp" direction="in"/></method>
<method name="EventGroup"><arg type="a(isvu)" name="events" direction="in"/><arg type="ai" name="idErrors" direction="out"/></method>
<method name="AboutToShow"><arg type="i" name="id" direction="in"/><arg type="b" name="needUpdate" direction="out"/></method>
<method name="AboutToShowGroup"><arg type="ai" name="ids" direction="in"/><arg type="ai" name="updatesNeeded" direction="out"/><arg type="ai" name="idErrors" direction="out"/></method>
<signal name="ItemsPropertiesUpdated"><arg type="a(ia{sv})" name="updatedProps"/><arg type="a(ias)" name="removedProps"/></signal>
<signal name="LayoutUpdated"><arg type="u" name="revision"/><arg type="i" name="parent"/></signal>
<signal name="ItemActivationRequested"><arg type="i" name="id"/><arg type="u" name="timestamp"/></signal>
</interface>
)xml");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == kPropertiesInterface) {
            // Version is sent as unsigned 3, as the u type requires, and TextDirection follows the
            // current locale.
            return AnswerProperties(
                message, connection, kMenuInterface,
                {{QStringLiteral("Version"), 3u},
                 {QStringLiteral("TextDirection"), QLocale().textDirection() == Qt::RightToLeft
                                                       ? QStringLiteral("rtl")
                                                       : QStringLiteral("ltr")},
                 {QStringLiteral("Status"), QStringLiteral("normal")},
                 {QStringLiteral("IconThemePath"), QStringList()}});
        }
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        // Arguments are (parentId, recursionDepth, propertyNames); the reply pairs the current
        // revision with the layout.
        if (member == QLatin1String("GetLayout") && args.size() == 3) {
            const TMenuLayout layout =
                Layout(args[0].toInt(), args[1].toInt(), args[2].toStringList());
            connection.send(message.createReply(
                QVariantList{FItem.FMenuRevision, QVariant::fromValue(layout)}));
        } else if (member == QLatin1String("GetGroupProperties") && args.size() == 2) {
            // Ids with no action are left out of the reply; id 0, the root, is always answered.
            TMenuItems items;
            for (int id : qdbus_cast<QList<int>>(args[0]))
                if (id == 0 || Action(id) != nullptr)
                    items << TMenuItem{id, Properties(id, args[1].toStringList())};
            connection.send(message.createReply(QVariant::fromValue(items)));
        } else if (member == QLatin1String("GetProperty") && args.size() == 2) {
            // An empty name list makes Properties return the item's full map, from which the one
            // name asked is looked up.
            connection.send(message.createReply(QVariant::fromValue(
                QDBusVariant(Properties(args[0].toInt(), {}).value(args[1].toString())))));
        } else if (member == QLatin1String("Event") && args.size() == 4) {
            // The reply goes out whether or not the id was found.
            Event(args[0].toInt(), args[1].toString());
            connection.send(message.createReply());
        } else if (member == QLatin1String("EventGroup") && args.size() == 1) {
            // The a(isvu) array arrives as a raw QDBusArgument and is walked by hand; ids with no
            // action are returned as idErrors.
            QList<int> unknown;
            const QDBusArgument events = args[0].value<QDBusArgument>();
            events.beginArray();
            while (!events.atEnd()) {
                int id = 0;
                QString eventId;
                QDBusVariant data;
                uint timestamp = 0;
                events.beginStructure();
                events >> id >> eventId >> data >> timestamp;
                events.endStructure();
                if (!Event(id, eventId))
                    unknown << id;
            }
            events.endArray();
            connection.send(message.createReply(QVariant::fromValue(unknown)));
        } else if (member == QLatin1String("AboutToShow") && args.size() == 1) {
            // Replies false (no update needed): layout changes are announced through LayoutUpdated
            // instead.
            Opened(args[0].toInt());
            connection.send(message.createReply(false));
        } else if (member == QLatin1String("AboutToShowGroup") && args.size() == 1) {
            for (int id : qdbus_cast<QList<int>>(args[0]))
                Opened(id);
            // Replies two empty lists, no updates needed and no id errors, whatever ids were asked
            // for.
            connection.send(message.createReply(QVariantList{QVariant::fromValue(QList<int>()),
                                                             QVariant::fromValue(QList<int>())}));
        } else {
            return false;
        }
        return true;
    }

private:
    // Ids stay with their actions, so that a click on a menu the host fetched before a change
    // still reaches the item shown.
    int Id(const QAction* action) {
        // Ids are given from 1 upward on first sight of an action. FLastId only grows, so an id is
        // not reused: with actions A and B seen as 1 and 2, a later C gets 3 even if B is removed.
        auto it = FIds.constFind(action);
        if (it == FIds.constEnd())
            it = FIds.insert(action, ++FLastId);
        return it.value();
    }

    // Linear search over the menu's current actions, giving ids to any seen for the first time;
    // nullptr when there is no menu or the action with that id is no longer in it.
    QAction* Action(int id) {
        if (FItem.FMenu == nullptr)
            return nullptr;
        for (QAction* action : FItem.FMenu->actions())
            if (Id(action) == id)
                return action;
        return nullptr;
    }

    // Root: children-display=submenu. Separators: type only. Other actions: label and enabled.
    // Every action also gets visible. An unknown id gives an empty map; a non-empty name list
    // keeps only the names present.
    QVariantMap Properties(int id, const QStringList& names) {
        QVariantMap all;
        if (id == 0) {
            all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        } else if (const QAction* action = Action(id)) {
            if (action->isSeparator()) {
                all.insert(QStringLiteral("type"), QStringLiteral("separator"));
            } else {
                all.insert(QStringLiteral("label"), MenuLabel(action->text()));
                all.insert(QStringLiteral("enabled"), action->isEnabled());
            }
            all.insert(QStringLiteral("visible"), action->isVisible());
        }
        if (names.isEmpty())
            return all;
        QVariantMap asked;
        for (const QString& name : names)
            if (all.contains(name))
                asked.insert(name, all.value(name));
        return asked;
    }

    // Only the root expands, and only one level down; a depth of 0 asks for no children. A
    // non-zero parent is returned with its properties alone.
    TMenuLayout Layout(int parent, int depth, const QStringList& names) {
        TMenuLayout layout{parent, Properties(parent, names), {}};
        if (parent != 0 || depth == 0 || FItem.FMenu == nullptr)
            return layout;
        for (const QAction* action : FItem.FMenu->actions())
            layout.Children << TMenuLayout{Id(action), Properties(Id(action), names), {}};
        return layout;
    }

    // False for an item that is not there.
    bool Event(int id, const QString& eventId) {
        if (id == 0) {
            if (eventId == QLatin1String("opened"))
                Opened(0);
            else if (eventId == QLatin1String("closed") && FItem.FMenu != nullptr)
                Q_EMIT FItem.FMenu->aboutToHide();
            return true;
        }
        // Events other than "clicked" on an existing action, such as hovers, are accepted and
        // ignored.
        QAction* action = Action(id);
        if (action == nullptr)
            return false;
        // After the reply: the action may open a modal dialog, which must not hold up the host.
        // A disabled action ignores the trigger.
        if (eventId == QLatin1String("clicked"))
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        return true;
    }

    // The host opens the menu: the same signal as when it pops up on the screen.
    void Opened(int id) {
        if (id == 0 && FItem.FMenu != nullptr)
            Q_EMIT FItem.FMenu->aboutToShow();
    }

    TStatusNotifierItem& FItem;
    // Keyed by action pointer and kept for this object's life, so ids stay stable across layout
    // fetches.
    QHash<const QAction*, int> FIds;
    int FLastId = 0;
};

TStatusNotifierItem::TStatusNotifierItem(QString title, QObject* parent)
    : QObject(parent), FBus(QDBusConnection::sessionBus()), FTitle(std::move(title)),
      FWatcher(new QDBusServiceWatcher(kWatcherService, FBus,
                                       QDBusServiceWatcher::WatchForOwnerChange, this)),
      FItemObject(std::make_unique<TItemObject>(*this)),
      FMenuObject(std::make_unique<TMenuObject>(*this)) {
    RegisterTypes();
    // Each item gets its own named connection, and so its own unique bus name, which it registers
    // with the watcher and which hosts watch to drop it.
    static int instances = 0;
    FConnectionName = QStringLiteral("tovan-status-notifier-item-%1").arg(++instances);
    connect(FWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                WatcherOwnerChanged(newOwner);
            });
    // Asked without waiting, so that the window is not held up on its way to the screen; by the
    // time the answer is needed it has mostly come.
    if (FBus.isConnected() && FBus.interface() != nullptr) {
        // Kept in FWatcherQuery so WatcherPresent can take the answer early (blocking) if it is
        // needed before this handler runs.
        FWatcherQuery =
            FBus.interface()->asyncCall(QStringLiteral("NameHasOwner"), kWatcherService);
        auto* answered = new QDBusPendingCallWatcher(*FWatcherQuery, this);
        connect(answered, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    // The answer was already taken by WatcherPresent or made stale by an owner
                    // change.
                    if (!FWatcherQuery)
                        return;
                    TakeWatcherAnswer();
                    // Emits only when a watcher is found.
                    if (FWatcherPresent)
                        Q_EMIT WatcherPresentChanged();
                });
    }

    // Rate-limits NewIcon. After each send, SetIcon calls within MinIconIntervalMs only mark a
    // pending icon, and the timeout sends once: three changes in one interval give one NewIcon,
    // and the host then fetches the last icon set.
    FIconTimer.setSingleShot(true);
    FIconTimer.setTimerType(Qt::PreciseTimer); // stays in step with the flag's frames
    FIconTimer.setInterval(MinIconIntervalMs);
    connect(&FIconTimer, &QTimer::timeout, this, [this] {
        if (FIconPending)
            SendIcon();
    });
    // A zero-interval single shot coalesces every action change made in one pass of the event loop
    // into one revision bump. The revision advances even while hidden, so a later GetLayout
    // reports the current one.
    FMenuTimer.setSingleShot(true);
    FMenuTimer.setInterval(0);
    connect(&FMenuTimer, &QTimer::timeout, this, [this] {
        ++FMenuRevision;
        if (FShown)
            EmitSignal(MenuPath(), kMenuInterface, QStringLiteral("LayoutUpdated"),
                       {FMenuRevision, 0});
    });
}

// Unregisters the objects and drops the private connection before the members they point to are
// destroyed.
TStatusNotifierItem::~TStatusNotifierItem() {
    Hide();
}

// A fixed path works for every item because each item serves it on its own connection.
QString TStatusNotifierItem::ItemPath() {
    return QStringLiteral("/StatusNotifierItem");
}

QString TStatusNotifierItem::MenuPath() {
    return QStringLiteral("/MenuBar");
}

void TStatusNotifierItem::TakeWatcherAnswer() {
    // The optional is emptied before the wait, so the handler in the constructor then finds
    // nothing to take. waitForFinished blocks only if the answer has not arrived; an error reply
    // counts as no watcher.
    QDBusPendingReply<bool> reply = *std::exchange(FWatcherQuery, std::nullopt);
    reply.waitForFinished();
    FWatcherPresent = reply.isValid() && reply.value();
}

// May block on the first question's answer; after an owner change it returns at once.
bool TStatusNotifierItem::WatcherPresent() {
    if (FWatcherQuery)
        TakeWatcherAnswer();
    return FWatcherPresent;
}

void TStatusNotifierItem::WatcherOwnerChanged(const QString& newOwner) {
    // Newer than the answer to the first question, if that is still to come.
    FWatcherQuery.reset();
    // An empty new owner means the watcher left. The retry count is reset so a new watcher gets
    // the full number of registration tries.
    FWatcherPresent = !newOwner.isEmpty();
    FRegisterRetries = 0;
    Q_EMIT WatcherPresentChanged();
}

// When already shown, updates the icon and tooltip through the setters, which signal hosts.
// Otherwise it keeps them for Properties and opens a private connection whose unique name the
// watcher is given.
bool TStatusNotifierItem::Show(const QIcon& icon, const QString& toolTip) {
    if (FShown) {
        SetIcon(icon);
        SetToolTip(toolTip);
        return true;
    }
    FIcon = icon;
    FToolTip = toolTip;
    if (!WatcherPresent())
        return false;
    // A connection of its own, so Hide can make the item's name vanish, which is how hosts drop
    // the item.
    FItemBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, FConnectionName);
    if (!FItemBus->isConnected() ||
        !FItemBus->registerVirtualObject(ItemPath(), FItemObject.get()) ||
        !FItemBus->registerVirtualObject(MenuPath(), FMenuObject.get())) {
        // On any failure the partial connection is dropped by name, leaving the item hidden so a
        // later Show starts afresh.
        FItemBus.reset();
        QDBusConnection::disconnectFromBus(FConnectionName);
        return false;
    }
    FShown = true;
    RegisterWithWatcher();
    return true;
}

// Stopping the icon timer and clearing the pending flag keeps a queued NewIcon from being sent
// after the connection is gone; the menu timer's handler checks FShown itself.
void TStatusNotifierItem::Hide() {
    if (!FShown)
        return;
    FShown = false;
    FIconTimer.stop();
    FIconPending = false;
    // Hosts drop the item when its name goes away.
    FItemBus->unregisterObject(ItemPath());
    FItemBus->unregisterObject(MenuPath());
    FItemBus.reset();
    QDBusConnection::disconnectFromBus(FConnectionName);
}

// The argument is the private connection's unique name; the item is served at ItemPath() under
// that name.
void TStatusNotifierItem::RegisterWithWatcher() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << FItemBus->baseService();
    // Asynchronous: a hanging panel must not hold up the window.
    auto* pending = new QDBusPendingCallWatcher(FItemBus->asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // A watcher may take its name before it serves its object, and then refuses the call:
        // ask again for a few seconds rather than stay off the panel for good.
        if (!w->isError() || !FShown || !FWatcherPresent || ++FRegisterRetries > kRegisterRetries)
            return;
        QTimer::singleShot(kRegisterRetryMs, this, [this] {
            if (FShown && FWatcherPresent)
                RegisterWithWatcher();
        });
    });
}

// The icon is stored even while hidden, so the next Show uses it. NewIcon carries no data; hosts
// fetch IconPixmap again, rendered from FIcon.
void TStatusNotifierItem::SetIcon(const QIcon& icon) {
    FIcon = icon;
    if (!FShown)
        return;
    if (FIconTimer.isActive()) {
        FIconPending = true;
        return;
    }
    SendIcon();
}

// Restarting the timer opens a new quiet interval in which further changes wait.
void TStatusNotifierItem::SendIcon() {
    FIconPending = false;
    EmitSignal(ItemPath(), kItemInterface, QStringLiteral("NewIcon"));
    FIconTimer.start();
}

void TStatusNotifierItem::SetToolTip(const QString& toolTip) {
    // An unchanged text sends nothing.
    if (toolTip == FToolTip)
        return;
    FToolTip = toolTip;
    if (FShown)
        EmitSignal(ItemPath(), kItemInterface, QStringLiteral("NewToolTip"));
}

// The event filter moves to the new menu, so only its action changes reach MenuChanged; NewMenu
// tells hosts to fetch the Menu property again.
void TStatusNotifierItem::SetMenu(QMenu* menu) {
    if (FMenu != nullptr)
        FMenu->removeEventFilter(this);
    FMenu = menu;
    if (FMenu != nullptr)
        FMenu->installEventFilter(this);
    if (FShown)
        EmitSignal(ItemPath(), kItemInterface, QStringLiteral("NewMenu"));
    MenuChanged();
}

bool TStatusNotifierItem::eventFilter(QObject* watched, QEvent* event) {
    // Adding, changing or removing an action of the watched menu schedules a layout update.
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved:
        MenuChanged();
        break;
    default:
        break;
    }
    // Observes only; every event goes on to the menu.
    return QObject::eventFilter(watched, event);
}

void TStatusNotifierItem::MenuChanged() {
    // Restarting the zero-interval timer folds several changes made before the event loop runs
    // into one LayoutUpdated.
    FMenuTimer.start();
}

// Sends on the item's private connection. Every caller checks FShown first, directly or through
// the stopped icon timer, so FItemBus is set.
void TStatusNotifierItem::EmitSignal(const QString& path, const QString& interface,
                                     const QString& name, const QVariantList& args) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(args);
    FItemBus->send(signal);
}
