// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/TrayIcon.h"

#include "platform/TrayShell.h"

#include <QMenu>

TTrayIcon::TTrayIcon(TTrayShell* shell, QObject* parent) : QObject(parent), FShell(shell) {
    connect(FShell, &TTrayShell::Clicked, this, &TTrayIcon::ShellClicked);
    connect(FShell, &TTrayShell::DoubleClicked, this, &TTrayIcon::ShellDoubleClicked);
    connect(FShell, &TTrayShell::RightClicked, this, &TTrayIcon::ShellRightClicked);
}

TTrayIcon::~TTrayIcon() {
    if (FActive)
        FShell->Delete();
}

void TTrayIcon::SetActive(bool value) {
    if (value == FActive)
        return;
    FActive = value;
    // A refused icon (no tray yet) still counts as active; later updates try again.
    if (FActive)
        FShell->Add(FIcon, FToolTip);
    else
        FShell->Delete();
}

void TTrayIcon::SetIcon(const QIcon& icon) {
    FIcon = icon;
    Update();
}

void TTrayIcon::SetToolTip(const QString& text) {
    FToolTip = text.left(MaxToolTip);
    Update();
}

void TTrayIcon::SetPopupMenu(QMenu* menu) {
    FPopupMenu = menu;
    FShell->SetMenu(menu);
}

void TTrayIcon::Update() {
    // While inactive the new picture or text waits for the next add.
    if (FActive)
        FShell->Modify(FIcon, FToolTip);
}

void TTrayIcon::ShellClicked() {
    // StatusNotifierItem hosts never report a double click; there the single click must do
    // the double click's work, or the tray icon could not bring the window back.
    if (!FShell->ReportsDoubleClicks()) {
        ShellDoubleClicked();
        return;
    }
    if (OnClick)
        OnClick();
}

void TTrayIcon::ShellDoubleClicked() {
    if (OnDblClick)
        OnDblClick();
}

void TTrayIcon::ShellRightClicked(const QPoint& globalPos) {
    if (FPopupMenu != nullptr)
        FPopupMenu->popup(globalPos);
    if (OnRightClick)
        OnRightClick(globalPos);
}
