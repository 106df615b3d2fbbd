// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class HelpForm;
}
class TLauncher;
class TPrompts;

// Points the user to the help page; "&Close" (Enter or Escape) closes it with the Cancel
// result. Shown with exec().
class THelpForm : public QDialog {
    Q_OBJECT
public:
    // `launcher` and `prompts` are not owned and must outlive the window.
    THelpForm(TLauncher* launcher, TPrompts* prompts, QWidget* parent = nullptr);
    ~THelpForm() override;

public Q_SLOTS:
    void Label1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::HelpForm> FUi;
    TLauncher* FLauncher;
    TPrompts* FPrompts;
};
