// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QDialog;
class QWidget;

// What the main window asks of the desktop around it: running its dialogs, ending the
// program, the room on its screen and its place in the taskbar.
class TDesktop {
public:
    virtual ~TDesktop() = default;
    // Shows a modal dialog and returns its result.
    virtual int ShowModal(QDialog& dialog) = 0;
    // Ends the program at once, without closing any window.
    virtual void Quit() = 0;
    // The available area of the screen `window` stands on; empty when it stands on none.
    virtual QRect ScreenArea(const QWidget& window) const = 0;
    // Keeps `window` out of the taskbar (true) or lets the taskbar list it.
    virtual void SkipTaskbar(QWidget& window, bool skip) = 0;
};

class TQtDesktop final : public TDesktop {
public:
    int ShowModal(QDialog& dialog) override;
    // exit(), not quit(): Qt 6's quit() first closes every window, which would close the
    // window as the user does.
    void Quit() override;
    QRect ScreenArea(const QWidget& window) const override;
    void SkipTaskbar(QWidget& window, bool skip) override;
};
