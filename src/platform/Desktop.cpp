// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QDialog>
#include <QScreen>
#include <QWidget>

#include "platform/TaskbarHint.h"

int TQtDesktop::ShowModal(QDialog& dialog) {
    // The dialog's own event loop runs until it closes, and its result code is passed on
    // unchanged.
    return dialog.exec();
}

void TQtDesktop::Quit() {
    QCoreApplication::exit(0);
}

QRect TQtDesktop::ScreenArea(const QWidget& window) const {
    const QScreen* shown = window.screen();
    // A window not yet on any screen gives a null QRect, which counts as empty.
    return shown ? shown->availableGeometry() : QRect();
}

void TQtDesktop::SkipTaskbar(QWidget& window, bool skip) {
    SetSkipTaskbar(&window, skip);
}
