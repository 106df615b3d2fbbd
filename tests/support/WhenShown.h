// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Acting on a modal window that the call under test opens and waits on.
#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

// Calls `act` once on the first modal widget of type T that shows up, unless `owner` (when
// given) is destroyed first.
template <class T> void WhenShown(std::function<void(T*)> act, QObject* owner = nullptr) {
    auto* poll = new QTimer(owner);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(widget);
        }
    });
    poll->start();
}
