// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrayShell.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QSystemTrayIcon>

#include "platform/StatusNotifierItem.h"

namespace {

// The signal with which Qt's X11 platform tells that an XEmbed tray came or went, the one Qt's
// own tray icon listens to; an invalid method where the platform has none.
QMetaMethod XEmbedTrayChangedSignal(QObject*& sender) {
    // The native interface is a QObject that Qt's public headers only name.
    sender = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface());
    if (sender == nullptr)
        return {};
    const QMetaObject* meta = sender->metaObject();
    const int index = meta->indexOfSignal("systemTrayWindowChanged(QScreen*)");
    return index < 0 ? QMetaMethod() : meta->method(index);
}

} // namespace

TQtTrayShell::TQtTrayShell(QObject* parent)
    : TTrayShell(parent), FItem(new TStatusNotifierItem(QStringLiteral("Tovan"), this)) {
    connect(FItem, &TStatusNotifierItem::Activated, this, &TTrayShell::Clicked);
    connect(FItem, &TStatusNotifierItem::ContextMenuRequested, this, &TTrayShell::RightClicked);
    connect(FItem, &TStatusNotifierItem::WatcherPresentChanged, this, [this] {
        Place();
        Q_EMIT AvailableChanged();
    });
    // Without a tray the XEmbed icon waits until one comes: made at once, it would cost every
    // start without a tray Qt's tray code. Where the platform cannot tell, it is made at once and
    // Qt waits for a tray itself.
    QObject* platform = nullptr;
    const QMetaMethod trayChanged = XEmbedTrayChangedSignal(platform);
    if (trayChanged.isValid()) {
        const QMetaObject* meta = metaObject();
        FXEmbedWatched = static_cast<bool>(connect(
            platform, trayChanged, this, meta->method(meta->indexOfSlot("XEmbedTrayChanged()"))));
    }
}

TQtTrayShell::~TQtTrayShell() = default;

// Qt decides once per process, the first time it is asked, whether its icons go to a
// StatusNotifierItem host, and never changes its mind, so a late host would never get them.
// It is therefore asked the first time no watcher is found: it takes the XEmbed tray and
// leaves the bus to our item.
bool TQtTrayShell::OnBus() const {
    const bool present = FItem->WatcherPresent();
    if (!present && !FQtChose) {
        FQtChose = true;
        QSystemTrayIcon::isSystemTrayAvailable();
    }
    return present;
}

QSystemTrayIcon* TQtTrayShell::XEmbedIcon() {
    if (FXEmbed != nullptr)
        return FXEmbed;
    FXEmbed = new QSystemTrayIcon(this);
    connect(FXEmbed, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    Q_EMIT Clicked();
                    break;
                case QSystemTrayIcon::DoubleClick:
                    Q_EMIT DoubleClicked();
                    break;
                case QSystemTrayIcon::Context:
                    Q_EMIT RightClicked(QCursor::pos());
                    break;
                default:
                    break;
                }
            });
    return FXEmbed;
}

void TQtTrayShell::XEmbedTrayChanged() {
    Place();
    Q_EMIT AvailableChanged();
}

bool TQtTrayShell::Available() const {
    return OnBus() || QSystemTrayIcon::isSystemTrayAvailable();
}

bool TQtTrayShell::ReportsDoubleClicks() const {
    return !OnBus();
}

// Puts a shown icon on the tray that is there now, and takes it off the other.
void TQtTrayShell::Place() {
    const bool onBus = FShown && OnBus();
    if (onBus)
        FItem->Show(FIcon, FToolTip);
    else
        FItem->Hide();
    if (FShown && !onBus &&
        (FXEmbed != nullptr || !FXEmbedWatched || QSystemTrayIcon::isSystemTrayAvailable())) {
        QSystemTrayIcon* icon = XEmbedIcon();
        icon->setIcon(FIcon);
        icon->setToolTip(FToolTip);
        icon->show();
    } else if (FXEmbed != nullptr) {
        FXEmbed->hide();
    }
}

bool TQtTrayShell::Add(const QIcon& icon, const QString& toolTip) {
    FShown = true;
    FIcon = icon;
    FToolTip = toolTip;
    Place();
    return Available();
}

void TQtTrayShell::Modify(const QIcon& icon, const QString& toolTip) {
    FIcon = icon;
    FToolTip = toolTip;
    if (FItem->Shown()) {
        FItem->SetIcon(icon);
        FItem->SetToolTip(toolTip);
    } else if (FXEmbed != nullptr && FXEmbed->isVisible()) {
        FXEmbed->setIcon(icon);
        FXEmbed->setToolTip(toolTip);
    }
}

void TQtTrayShell::Delete() {
    FShown = false;
    Place();
}

void TQtTrayShell::SetMenu(QMenu* menu) {
    FItem->SetMenu(menu);
}
