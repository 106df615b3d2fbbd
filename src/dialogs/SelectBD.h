// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class SelectBDForm;
}
class TTovanDatabase;

// The birthday picker of "Choose date": every name of a database in the order of the Edit
// birthdays list; the user takes one with Ok or a double click. Works on its own copy of the
// database and changes nothing. The chooser does:
//
//     TSelectBDForm picker(this, database);
//     if (picker.exec() == QDialog::Accepted)
//         picker.GetSelection(name, day, month, year);
//
// Ok takes the current row, selected or not, so right after opening it takes the first name.
// With no names Ok does nothing and only Cancel closes.
class TSelectBDForm : public QDialog {
    Q_OBJECT
public:
    TSelectBDForm(QWidget* owner, const TTovanDatabase& database);
    ~TSelectBDForm() override;

    // The birthday taken by Ok; month is 0..11.
    void GetSelection(std::string& name, int& day, int& month, int& year) const;

public Q_SLOTS:
    void TovanListBoxClick();
    void OkbutClick();

private:
    void FormCreate();

    std::unique_ptr<Ui::SelectBDForm> FUi;
    std::unique_ptr<TTovanDatabase> FDatabase;
    std::vector<int> FRowMap; // FRowMap[row] = database index of the entry in that row
    std::string FName;
    int FDay = 0;
    int FMonth = 0;
    int FYear = 0;
};
