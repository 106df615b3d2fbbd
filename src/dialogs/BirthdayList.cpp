// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/BirthdayList.h"

#include "model/DatabaseClass.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>
#include <string>

// toUcs4 gives one element per code point, so a text of two letters and one character outside the
// Basic Multilingual Plane has size() 4 but counts 3.
int CharCount(const QString& text) {
    return static_cast<int>(text.toUcs4().size());
}

// Cutting the UCS-4 list never splits a surrogate pair; std::min makes a count above the length
// return the whole text.
QString LeftChars(const QString& text, int count) {
    const QList<uint> chars = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()),
                             std::min<qsizetype>(count, chars.size()));
}

QString PlainToolTip(const QString& text) {
    // Only texts that look like markup are converted: escaped and kept on one line; any other text
    // is used as it is.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

QString DetailText(const QString& name, int day, int month, int year) {
    // Month 0..11 is shown as 1..12: "Dovu", day 5, month 2, year 1990 gives "Dovu, 5-3-1990", and
    // year 0 gives "Dovu, 5-3".
    QString text = QStringLiteral("%1, %2-%3").arg(name).arg(day).arg(month + 1);
    if (year > 0)
        text += QStringLiteral("-%1").arg(year);
    return text;
}

std::vector<int> FillNameList(QListWidget& list, const TTovanDatabase& database) {
    const int count = database.Count();
    // QByteArray compares byte by byte, so the UTF-8 of the lower-cased names sets the order.
    std::vector<QByteArray> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i)
        keys.push_back(QString::fromStdString(database.GetName(i)).toLower().toUtf8());
    std::vector<int> rowMap(count);
    for (int i = 0; i < count; ++i)
        rowMap[i] = i;
    // stable_sort keeps the database order of names whose keys are equal.
    std::stable_sort(rowMap.begin(), rowMap.end(),
                     [&keys](int a, int b) { return keys[a] < keys[b]; });

    // Blocks the list's signals until the function returns, so clear, addItem and setCurrentRow
    // reach no handler.
    const QSignalBlocker quiet(&list);
    list.clear();
    for (int index : rowMap)
        list.addItem(QString::fromStdString(database.GetName(index)));
    list.setCurrentRow(0, QItemSelectionModel::NoUpdate);
    return rowMap;
}

void ShowCurrentEntry(QListWidget& list, const std::vector<int>& rowMap,
                      const TTovanDatabase& database, QLabel& detail, int maxShown, int kept) {
    const int row = list.currentRow();
    // Covers -1 (no current row) and a row past the end of the map.
    if (row < 0 || row >= static_cast<int>(rowMap.size()))
        return;
    std::string name;
    int day = 0;
    int month = 0;
    int year = 0;
    if (!database.GetBirthday(rowMap[row], name, day, month, year))
        return;
    const QString text = DetailText(QString::fromStdString(name), day, month, year);
    detail.setToolTip(PlainToolTip(text));
    list.setToolTip(PlainToolTip(text));
    // With maxShown 30 and kept 28, a 40-character text shows its first 28 characters and "..", 30
    // in all.
    detail.setText(CharCount(text) > maxShown ? LeftChars(text, kept) + QStringLiteral("..")
                                              : text);
}
