// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
class TTrayShell;

// One icon with a tool tip in the notification area, over a tray shell. Knows nothing of
// birthdays: it shows, updates and removes the icon and turns the shell's mouse notifications
// into OnClick, OnDblClick and OnRightClick (after opening PopupMenu at the mouse).
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxToolTip = 62;

    // `shell` is not owned and must outlive the icon.
    TTrayIcon(TTrayShell* shell, QObject* parent = nullptr);
    ~TTrayIcon() override; // removes a shown icon

    bool Active() const { return FActive; }
    void SetActive(bool value);
    const QIcon& Icon() const { return FIcon; }
    void SetIcon(const QIcon& icon);
    const QString& ToolTip() const { return FToolTip; }
    void SetToolTip(const QString& text); // keeps the first 62 characters
    QMenu* PopupMenu() const { return FPopupMenu; }
    // Opened at the mouse on a right click, and handed to trays that draw the menu themselves.
    void SetPopupMenu(QMenu* menu);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(const QPoint& globalPos)> OnRightClick;

private:
    void Update();
    void ShellClicked();
    void ShellDoubleClicked();
    void ShellRightClicked(const QPoint& globalPos);

    TTrayShell* FShell;
    bool FActive = false;
    QIcon FIcon;
    QString FToolTip;
    QMenu* FPopupMenu = nullptr;
};
