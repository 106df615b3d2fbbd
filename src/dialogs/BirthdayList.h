// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

class QLabel;
class QListWidget;
class TTovanDatabase;

// The sorted name list of the birthday dialogs, with the detail line of its current row.

// Characters (code points), not UTF-16 units, and the first `count` of them.
int CharCount(const QString& text);
QString LeftChars(const QString& text, int count);

// Qt shows a tool tip that looks like markup as rich text; names and paths must show as typed.
QString PlainToolTip(const QString& text);

// "name, day-month" with "-year" when the year is above 0; month is 0..11.
QString DetailText(const QString& name, int day, int month, int year);

// Fills `list` with the names of `database` as stored, sorted by their lower-cased form byte
// by byte in UTF-8, equal keys in database order. Returns the row map: the database index of
// the entry in each row. Afterwards no row is selected and the current row is the first;
// no signal of the list is sent.
std::vector<int> FillNameList(QListWidget& list, const TTovanDatabase& database);

// Shows the entry of the list's current row in `detail`, the tool tips of both taking the
// whole text; on the label a text longer than `maxShown` characters is cut to its first `kept`
// and "..". Nothing changes when there is no current row or its entry cannot be read.
void ShowCurrentEntry(QListWidget& list, const std::vector<int>& rowMap,
                      const TTovanDatabase& database, QLabel& detail, int maxShown, int kept);
