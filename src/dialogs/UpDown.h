// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

class QLineEdit;

// Spin buttons that stand beside an edit field of their own (the associate). The field keeps
// the text as the user typed it; the position is that text read as a number (the digits read
// so far when it is not a whole number), kept within the range. A step by the buttons, the
// wheel or the Up and Down keys in the field writes the new position into the field.
//
// Laid out as a narrow spin box whose own text is never seen; the position is value().
class TUpDown : public QSpinBox {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    // `edit` is not owned; its text is read from now on.
    void SetAssociate(QLineEdit* edit);
    QLineEdit* Associate() const { return FAssociate; }

    int Position() const { return value(); }
    // Kept within the range and shown in the associate, in plain digits.
    void SetPosition(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AssociateChanged(const QString& text);
    void Stepped(int position);

    QLineEdit* FAssociate = nullptr;
};
