#include "platform/TrayShell.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSystemTrayIcon>

namespace {

// Qt 6 on Linux puts the icon on a StatusNotifierItem host when this watcher is on the session
// bus, and falls back to an XEmbed tray otherwise.
bool StatusNotifierHostPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    return bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

} // namespace

TQtTrayShell::TQtTrayShell(QObject* parent) : TTrayShell(parent), FIcon(new QSystemTrayIcon(this)) {
    connect(FIcon, &QSystemTrayIcon::activated, this,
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
}

TQtTrayShell::~TQtTrayShell() = default;

bool TQtTrayShell::Available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TQtTrayShell::ReportsDoubleClicks() const {
    // Qt makes the same choice once per process, so one look at the bus is enough.
    static const bool reports = !StatusNotifierHostPresent();
    return reports;
}

bool TQtTrayShell::Add(const QIcon& icon, const QString& toolTip) {
    FIcon->setIcon(icon);
    FIcon->setToolTip(toolTip);
    FIcon->show();
    return Available() && FIcon->isVisible();
}

void TQtTrayShell::Modify(const QIcon& icon, const QString& toolTip) {
    FIcon->setIcon(icon);
    FIcon->setToolTip(toolTip);
}

void TQtTrayShell::Delete() {
    FIcon->hide();
}
