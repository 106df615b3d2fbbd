// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include "model/DisplayLines.h"

// One line of the main window: it only shows the text the model computed for it. Its kind,
// tag and When tell the right-click menu and the fonts what the line stands for.
class TLineLabel : public QLabel {
    Q_OBJECT
public:
    TLineLabel(const TDisplayLine& line, QWidget* parent)
        : QLabel(parent), Kind(line.Kind), Tag(line.Tag), When(line.When) {
        setObjectName(QString::fromStdString(line.ComponentName));
        setTextFormat(Qt::PlainText);
        setText(QString::fromStdString(line.Text));
    }

    const TLineKind Kind;
    const int Tag;  // 1 date, 2 moon, the countdown's number, the entry's index
    const int When; // birthdays: -1 past, 0 today, +1 future
};
