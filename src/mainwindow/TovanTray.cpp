// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the tray: the turning flag, going into the tray and coming back.
#include "mainwindow/tovan.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>

#include "mainwindow/TrayIcon.h"
#include "platform/Icons.h"
#include "platform/TrayShell.h"

void TTovanForm::CreateTrayIcon() {
    TrayIcon = new TTrayIcon(Platform.Tray, this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->SetIcon(IconResource(QStringLiteral("MAINICON")));
    TrayIcon->SetToolTip(QStringLiteral("Tovan for Win 95/NT"));
    TrayIcon->OnDblClick = [this] { Viewbirthdays1Click(); };
    TrayIcon->SetPopupMenu(PopupMenu1);
    // A panel that starts or ends (StatusNotifierItem) is known at once, not at the next minute.
    connect(Platform.Tray, &TTrayShell::AvailableChanged, this, &TTovanForm::TrayChanged);
}

void TTovanForm::DraaiVlagTimerTimer() {
    TrayIcon->SetIcon(IconResource(QStringLiteral("ICON_%1").arg(FlagFrame)));
    FlagFrame = FlagFrame >= 10 ? 1 : FlagFrame + 1;
}

void TTovanForm::StopturningClick() {
    TurningAllowed = false;
    DraaiVlagTimer->stop();
    Stopturning->setEnabled(false);
}

void TTovanForm::Tray1Click() {
    PutToTrayTimer->stop();
    // Without a notification area a hidden window could never be brought back.
    if (!Platform.Tray->Available()) {
        if (Left() == kOffScreenLeft)
            Place(Settings.Left, Top());
        if (isHidden())
            show();
        return;
    }
    hide();
    RemovefromTraybar1->setEnabled(false);
    TrayIcon->SetActive(true);
}

void TTovanForm::OnAppMinimize() {
    if (!isMinimized() || !Platform.Tray->Available()) {
        TrayChanged(); // an ordinary minimised window stays in the taskbar
        return;        // (or it was restored meanwhile)
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    hide();
    RemovefromTraybar1->setEnabled(false);
    TrayIcon->SetActive(true);
    PutToTrayTimer->stop();
}

void TTovanForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        // Leaves the state change before the window is withdrawn.
        QTimer::singleShot(0, this, &TTovanForm::OnAppMinimize);
}

void TTovanForm::Viewbirthdays1Click() {
    Place(Settings.Left, Top());
    if (isHidden())
        show();
    // Minimised where no tray took it: back as it was, also from a notification.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    RemovefromTraybar1->setEnabled(true);
    ApplyWindowStyle();
    raise();
    activateWindow();
}

void TTovanForm::RemovefromTraybar1Click() {
    TrayIcon->SetActive(false);
    Settings.SystemTray = false;
    TrayChanged();
}
