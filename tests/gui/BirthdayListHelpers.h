// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the birthday dialogs' tests compare: a database's entries and a list's rows as text.
#include <QListWidget>
#include <QStringList>
#include <string>

#include "model/DatabaseClass.h"

// The entries in database order as "name;day;month;year" (month zero-based).
inline QStringList Entries(const TTovanDatabase& database) {
    QStringList entries;
    for (int i = 0; i < database.Count(); ++i) {
        std::string name;
        int day = 0;
        int month = 0;
        int year = 0;
        database.GetBirthday(i, name, day, month, year);
        entries << QStringLiteral("%1;%2;%3;%4")
                       .arg(QString::fromStdString(name))
                       .arg(day)
                       .arg(month)
                       .arg(year);
    }
    return entries;
}

inline QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}
