// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <memory>

namespace Ui {
class AboutBox;
}
class TLauncher;
class TPrompts;

// The About box: title, version and credits beside a turning flag, and a link to the help
// page. A click anywhere outside the inner panel, or Escape, closes it. Shown with exec().
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // `launcher` and `prompts` are not owned and must outlive the box.
    TAboutBox(TLauncher* launcher, TPrompts* prompts, QWidget* parent = nullptr);
    ~TAboutBox() override;

    // The frame Timer1Timer shows next, 1..10.
    int NextFrame() const { return FFrame; }
    // The resource name of the frame Image1 shows ("ICON_2", ...).
    const QString& ShownFrame() const { return FShownFrame; }

public Q_SLOTS:
    void Timer1Timer();
    void Panel2Click();
    void Label13Click();
    void Panel2MouseDown();
    void Label13MouseDown();
    void Label15Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    void ShowFrame(const QString& name);
    void PressedLook();

    std::unique_ptr<Ui::AboutBox> FUi;
    TLauncher* FLauncher;
    TPrompts* FPrompts;
    QTimer Timer1;
    int FFrame = 2;
    QString FShownFrame;
};

// The application's title for captions: its display name, or "Tovan for Windows" while none
// was set.
QString ApplicationTitle();
