// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a StatusNotifierItem host does with an item, on a connection of its own to the session
// bus: the watcher's list, the item's properties and signals, its dbusmenu.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

class TSniHost : public QObject {
    Q_OBJECT
public:
    TSniHost();
    ~TSniHost() override;

    // The watcher's RegisteredStatusNotifierItems; empty without a watcher.
    QStringList RegisteredItems();
    // Waits up to `ms` for an item to register; the bus name of the first one, or empty.
    QString WaitForItem(int ms = 10000);
    // Waits up to `ms` until no item is registered.
    bool WaitForNoItem(int ms = 10000);

    // A property of the item `service`: plain values as they are, the icon as a picture
    // ("IconPixmap": the first picture), the tool tip as its title ("ToolTip").
    QVariant ItemProperty(const QString& service, const QString& name);
    QImage ItemIcon(const QString& service);
    QDBusMessage CallItem(const QString& service, const QString& member, const QVariantList& args);

    // The menu's entries as a host shows them: labels, "-" for a separator, "(off)" after a
    // disabled label; with the ids to send events to.
    struct TEntry {
        int Id = 0;
        QString Text;
    };
    QList<TEntry> Menu(const QString& service, const QString& menuPath);
    static QStringList Texts(const QList<TEntry>& entries);
    QDBusMessage CallMenu(const QString& service, const QString& menuPath, const QString& member,
                          const QVariantList& args);

    // Counts the signals `name` of the item's objects from now on.
    void Listen(const QString& service, const QString& path, const QString& name);
    int Heard(const QString& name) const { return FHeard.count(name); }

private Q_SLOTS:
    void Signal(const QDBusMessage& message);

private:
    QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                      const QString& member, const QVariantList& args);

    QDBusConnection FBus;
    QStringList FHeard;
};

// The stand-in watcher (SniWatcherStub.cpp) as a child process, ended with this object.
class TSniWatcherStub {
public:
    ~TSniWatcherStub() { Stop(); }
    // Starts it and waits until it owns its name; false with the reason in Error.
    bool Start(const QStringList& arguments = {});
    void Stop();
    QString Error;

private:
    QProcess FProcess;
};
