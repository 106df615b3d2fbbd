// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

class QMenu;

// The desktop's notification area: one icon with a tool tip, its menu, and its mouse
// notifications.
class TTrayShell : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TTrayShell() override = default;

    // Whether the desktop shows tray icons at all.
    virtual bool Available() const = 0;
    // True when the shell reports double clicks; where it does not (StatusNotifierItem hosts),
    // a single activation stands for the double click.
    virtual bool ReportsDoubleClicks() const = 0;
    // A refused icon is kept: it appears when a tray does.
    virtual bool Add(const QIcon& icon, const QString& toolTip) = 0;
    virtual void Modify(const QIcon& icon, const QString& toolTip) = 0;
    virtual void Delete() = 0;
    // The icon's menu, for trays that draw the menu themselves (not owned). Where the shell
    // reports right clicks instead, the caller opens it.
    virtual void SetMenu(QMenu* menu) = 0;

Q_SIGNALS:
    void Clicked();
    void DoubleClicked();
    void RightClicked(const QPoint& globalPos);
    // A tray came or went, so Available() and ReportsDoubleClicks() may have changed.
    void AvailableChanged();
};

// A StatusNotifierItem on the session bus while the desktop's watcher is there (Plasma, Xfce,
// stand-alone hosts, also one that starts after the program); else QSystemTrayIcon in an
// XEmbed tray, also a late one.
class QSystemTrayIcon;
class TStatusNotifierItem;
class TQtTrayShell final : public TTrayShell {
    Q_OBJECT
public:
    explicit TQtTrayShell(QObject* parent = nullptr);
    ~TQtTrayShell() override;
    bool Available() const override;
    bool ReportsDoubleClicks() const override;
    bool Add(const QIcon& icon, const QString& toolTip) override;
    void Modify(const QIcon& icon, const QString& toolTip) override;
    void Delete() override;
    void SetMenu(QMenu* menu) override;

private Q_SLOTS:
    // An XEmbed tray came or went.
    void XEmbedTrayChanged();

private:
    void Place();
    bool OnBus() const;
    QSystemTrayIcon* XEmbedIcon();

    TStatusNotifierItem* FItem;
    QSystemTrayIcon* FXEmbed = nullptr; // made when first needed
    bool FXEmbedWatched = false;        // the platform tells when an XEmbed tray comes
    bool FShown = false;
    mutable bool FQtChose = false; // Qt was asked where its tray icons go
    QIcon FIcon;
    QString FToolTip;
};
