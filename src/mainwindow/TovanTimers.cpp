// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's timers: the minute tick that follows the date and the close-down countdown.
// (The flag's frames and the move into the tray live with the tray behaviour.)
#include "mainwindow/tovan.h"

#include <QTimer>

#include "mainwindow/Notifications.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"

void TTovanForm::CreateTimers() {
    const auto make = [this](const char* name, int interval, void (TTovanForm::*handler)()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, handler);
        return timer;
    };
    UpdateMinuutTimer = make("UpdateMinuutTimer", 60000, &TTovanForm::UpdateMinuutTimerTimer);
    DraaiVlagTimer = make("DraaiVlagTimer", 100, &TTovanForm::DraaiVlagTimerTimer);
    PutToTrayTimer = make("PutToTrayTimer", 10000, &TTovanForm::Tray1Click);
    CloseDownTimer = make("CloseDownTimer", 1000, &TTovanForm::CloseDownTimerTimer);
    UpdateMinuutTimer->start();
}

void TTovanForm::UpdateMinuutTimerTimer() {
    const QDateTime now = Platform.Clock->Now();
    if (now.time().toString(QStringLiteral("HH-mm-ss")).startsWith(QLatin1String("00-00")))
        BuildDisplay();
    // Also catches a clock set forward or back, by any number of days (the day of the month
    // alone would miss a jump by whole months): the lines follow within a minute.
    const QString day = QStringLiteral("%1").arg(now.date().day(), 2, 10, QLatin1Char('0'));
    if (day != ShownDay || now.date() != ShownDate)
        BuildDisplay();
    // Once a day, whichever of the two builds saw the day change.
    if (now.date() != Notices->CheckedDay())
        CheckNotices();
    // A panel started, ended or restarted meanwhile.
    TrayChanged();
}

void TTovanForm::CloseDownTimerTimer() {
    --CloseDownCount;
    if (CloseDownCount > 0) {
        setWindowTitle(QStringLiteral("Tovan %1 secs").arg(CloseDownCount));
        return;
    }
    setWindowTitle(QStringLiteral("Tovan 0 secs"));
    CloseDownTimer->stop();
    // Ends the program without FormClose: the settings are not written.
    Platform.Desktop->Quit();
}

void TTovanForm::StopCloseDown() {
    if (!CloseDownTimer->isActive())
        return;
    setWindowTitle(QStringLiteral("Tovan"));
    CloseDownTimer->stop();
}

int TTovanForm::RunDialog(QDialog& dialog) {
    StopCloseDown();
    return Platform.Desktop->ShowModal(dialog);
}

void TTovanForm::PopupMenu2Popup() {
    StopCloseDown();
    TrayChanged();
}
