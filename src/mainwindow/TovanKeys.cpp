// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's key commands, which act when a key is released.
#include "mainwindow/tovan.h"

#include <QKeyEvent>

#include "mainwindow/LineLabel.h"

void TTovanForm::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its press, but was released only once.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    FormKeyUp(event->key(), event->modifiers());
}

void TTovanForm::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    StopCloseDown();
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    if (key == Qt::Key_Tab && held == Qt::ControlModifier)
        ToggleView();
    if (key == Qt::Key_F9 && held == ctrlShift)
        BuildDisplay();
    if (key == Qt::Key_F11 && held == ctrlShift)
        ShowEasterEgg();

    // Letter keys are their upper-case letters; any other key is some other character, so
    // that every released key (Shift too) breaks the word.
    KeyBuffer += key > 0 && key < 0x80 ? QChar(key) : QChar(QChar::ReplacementCharacter);
    if (KeyBuffer == QLatin1String("QUENDLIX")) {
        ColourLines = !ColourLines;
        BuildDisplay();
        KeyBuffer.clear();
    }
    if (key == Qt::Key_Escape)
        KeyBuffer.clear();
}

void TTovanForm::ShowEasterEgg() {
    if (ColourLines) {
        DisplayHidden = !DisplayHidden;
        return;
    }
    // Without a date line the message has nowhere to appear.
    if (DateLine == nullptr)
        return;
    DateLine->setText(QStringLiteral("Yay, you found the Easteregg!\n"
                                     "(press CTRL+SHIFT+F9 to resume)"));
    DateLine->adjustSize();
    delete MoonLine;
    MoonLine = nullptr;
    for (TLineLabel*& line : CounterLines) {
        delete line;
        line = nullptr;
    }
    for (TLineLabel*& line : BirthdayLines) {
        delete line;
        line = nullptr;
    }
    FitToLines();
}
