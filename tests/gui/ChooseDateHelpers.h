// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

#include "dialogs/choosedate.h"

// The counter a date chooser holds, as "day-month-year title turn", for one comparison.
inline QString CounterText(const TChooseDateForm& form) {
    int day = 0, month = 0, year = 0;
    std::string title;
    bool turn = false;
    form.GetCounter(day, month, year, title, turn);
    return QStringLiteral("%1-%2-%3 %4 %5")
        .arg(day)
        .arg(month)
        .arg(year)
        .arg(QString::fromStdString(title))
        .arg(turn);
}
