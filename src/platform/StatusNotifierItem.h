// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

class QDBusServiceWatcher;
class QMenu;

// The tray icon on StatusNotifierItem hosts (KDE Plasma, Xfce's panel, stand-alone hosts): an
// item on the session bus that registers with org.kde.StatusNotifierWatcher, with its menu
// published as com.canonical.dbusmenu, since such hosts draw the menu themselves.
class TStatusNotifierItem final : public QObject {
    Q_OBJECT
public:
    // A host fetches and redraws the icon on every NewIcon signal, which at the flag's ten
    // frames a second kept a panel's host busy. The icon is therefore sent at most this often.
    // 11 frame times: the flag moves on by one frame at each signal, so the host shows it
    // turning, slowly, through all its frames.
    static constexpr int MinIconIntervalMs = 1100;

    // On the session bus.
    explicit TStatusNotifierItem(QString title, QObject* parent = nullptr);
    ~TStatusNotifierItem() override; // leaves the bus

    // Whether the watcher's name has an owner, that is whether a tray of this kind is there. The
    // bus is asked when the item is made, without waiting: a call before its answer came waits.
    bool WatcherPresent();

    // Puts the item on the bus and registers it with the watcher (again after every Hide).
    // Without a watcher it returns false and stays off the bus.
    bool Show(const QIcon& icon, const QString& toolTip);
    void Hide();
    bool Shown() const { return FShown; }
    void SetIcon(const QIcon& icon);
    void SetToolTip(const QString& toolTip);
    // Not owned; the item follows its actions while shown.
    void SetMenu(QMenu* menu);

    // The item's object paths, for hosts and tests.
    static QString ItemPath();
    static QString MenuPath();

Q_SIGNALS:
    void WatcherPresentChanged();
    void Activated();                             // the host's primary activation (a click)
    void ContextMenuRequested(const QPoint& pos); // a host that asks the item for its menu

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TItemObject;
    class TMenuObject;
    friend class TItemObject;
    friend class TMenuObject;

    void WatcherOwnerChanged(const QString& newOwner);
    void TakeWatcherAnswer();
    void RegisterWithWatcher();
    void SendIcon();
    void EmitSignal(const QString& path, const QString& interface, const QString& name,
                    const QVariantList& args = {});
    void MenuChanged();

    QDBusConnection FBus; // the session bus, where the watcher is looked for
    // While shown, the item has a connection of its own and registers under its unique name,
    // as Qt's tray does: a host then knows the sender of each signal without asking the bus,
    // and closing the connection takes the item off every host.
    QString FConnectionName;
    std::optional<QDBusConnection> FItemBus;
    QString FTitle;
    QDBusServiceWatcher* FWatcher;
    bool FWatcherPresent = false;
    std::optional<QDBusPendingCall> FWatcherQuery; // the first question, until its answer is taken
    bool FShown = false;
    // Registrations the watcher refused since it came.
    static constexpr int kRegisterRetries = 25;
    static constexpr int kRegisterRetryMs = 200;
    int FRegisterRetries = 0;
    QIcon FIcon;
    QString FToolTip;
    QPointer<QMenu> FMenu;
    uint FMenuRevision = 1;
    QTimer FIconTimer;         // runs for MinIconIntervalMs after each NewIcon
    bool FIconPending = false; // a newer picture waits for the timer
    QTimer FMenuTimer;         // gathers a burst of menu changes into one LayoutUpdated
    std::unique_ptr<TItemObject> FItemObject;
    std::unique_ptr<TMenuObject> FMenuObject;
};
