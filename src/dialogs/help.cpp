// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/help.h"

#include "dialogs/HelpPage.h"
#include "ui_help.h"

#include <QMouseEvent>
#include <QScreen>

THelpForm::THelpForm(TLauncher* launcher, TPrompts* prompts, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::HelpForm>()), FLauncher(launcher),
      FPrompts(prompts) {
    FUi->setupUi(this);
    // Fixes the window at the size setupUi gave it, so it cannot be resized.
    setFixedSize(size());
    connect(FUi->Button1, &QPushButton::clicked, this, &QDialog::reject);
    // The label's clicks arrive through eventFilter, which turns a left-button release inside it
    // into Label1Click.
    FUi->Label1->installEventFilter(this);
}

THelpForm::~THelpForm() = default;

void THelpForm::Label1Click() {
    OpenHelpPage(*FLauncher, *FPrompts, this);
}

bool THelpForm::eventFilter(QObject* watched, QEvent* event) {
    // Every mouse release on the label is swallowed; only a left release still inside it, as after
    // a press not dragged away, opens the help page.
    if (watched == FUi->Label1 && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            FUi->Label1->rect().contains(mouse->position().toPoint()))
            Label1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void THelpForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}
