// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/UpDown.h"

#include "base/NumberRule.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

TUpDown::TUpDown(QWidget* parent) : QSpinBox(parent) {
    // The associate takes the focus and the typing; these are only the buttons.
    setFocusPolicy(Qt::NoFocus);
    setWrapping(false);
    setGroupSeparatorShown(false);
    connect(this, &QSpinBox::valueChanged, this, &TUpDown::Stepped);
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    if (FAssociate != nullptr) {
        disconnect(FAssociate, nullptr, this, nullptr);
        FAssociate->removeEventFilter(this);
    }
    FAssociate = edit;
    if (FAssociate == nullptr)
        return;
    // Connected before any handler of the dialog, so those read the new position.
    connect(FAssociate, &QLineEdit::textChanged, this, &TUpDown::AssociateChanged);
    FAssociate->installEventFilter(this);
    AssociateChanged(FAssociate->text());
}

void TUpDown::SetPosition(int position) {
    {
        const QSignalBlocker quiet(this);
        setValue(position); // QSpinBox keeps it within the range
    }
    if (FAssociate != nullptr)
        FAssociate->setText(QString::number(value()));
}

void TUpDown::AssociateChanged(const QString& text) {
    const QSignalBlocker quiet(this);
    setValue(ParseInteger(text.toStdString()).Value); // QSpinBox keeps it within the range
}

void TUpDown::Stepped(int position) {
    if (FAssociate != nullptr)
        FAssociate->setText(QString::number(position));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FAssociate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QSpinBox::eventFilter(watched, event);
}
