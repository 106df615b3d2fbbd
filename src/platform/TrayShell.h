#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

// The desktop's notification area: one icon with a tool tip, and its mouse notifications.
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
    virtual bool Add(const QIcon& icon, const QString& toolTip) = 0;
    virtual void Modify(const QIcon& icon, const QString& toolTip) = 0;
    virtual void Delete() = 0;

Q_SIGNALS:
    void Clicked();
    void DoubleClicked();
    void RightClicked(const QPoint& globalPos);
};

// QSystemTrayIcon.
class QSystemTrayIcon;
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

private:
    QSystemTrayIcon* FIcon;
};
