// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Information, Warning and Error each map to the matching QMessageBox icon; None breaks out of the
// switch to NoIcon.
QMessageBox::Icon BoxIcon(TPromptIcon icon) {
    switch (icon) {
    case TPromptIcon::Information:
        return QMessageBox::Information;
    case TPromptIcon::Warning:
        return QMessageBox::Warning;
    case TPromptIcon::Error:
        return QMessageBox::Critical;
    case TPromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TAnswer TMessageBoxPrompts::Ask(QWidget* parent, TPromptIcon icon, const QString& caption,
                                const QString& text, TPromptButtons buttons) {
    QMessageBox box(parent);
    box.setIcon(BoxIcon(icon));
    // An empty caption falls back to the application's display name, so no box has an empty title.
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // The escape button is also the answer of a box closed by its title bar.
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (buttons) {
    case TPromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TPromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        escape = QMessageBox::No;
        break;
    case TPromptButtons::YesCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        escape = QMessageBox::Cancel;
        break;
    case TPromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        escape = QMessageBox::Cancel;
        break;
    }
    // Enter presses Ok in an Ok box and Yes in every other kind, so the default is the accepting
    // answer.
    box.setDefaultButton(buttons == TPromptButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
    box.setEscapeButton(escape);
    box.exec();

    // A box closed without a button (title bar, or Escape when no button matches) has no clicked
    // button, and standardButton gives NoButton for it. That is replaced by the escape button, so
    // a YesNo box closed this way answers No.
    QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    if (pressed == QMessageBox::NoButton)
        pressed = escape;
    switch (pressed) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    case QMessageBox::Cancel:
        return TAnswer::Cancel;
    // Ok, and any other button, which these boxes do not have.
    default:
        return TAnswer::Ok;
    }
}

std::optional<QString> TMessageBoxPrompts::AskPassword(QWidget* parent, const QString& caption,
                                                       const QString& text) {
    QInputDialog box(parent);
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
    box.setLabelText(text);
    // The text names an address that the user typed: never taken for rich text.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setTextEchoMode(QLineEdit::Password);
    // Only a rejected box gives none; an accepted empty field returns an empty password.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

// Works from the innermost modal window outward, because activeModalWidget gives the next one once
// the current one is hidden.
void CloseModalWindows() {
    QWidget* last = nullptr;
    while (QWidget* window = QApplication::activeModalWidget()) {
        // A window still active after its reject or close kept itself open; stopping here keeps
        // the loop from spinning on it.
        if (window == last)
            break; // it refused to close
        last = window;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
}
