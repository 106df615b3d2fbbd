// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace Ui {
class ChooseDateForm;
}
class QDate;
class TTovanDatabase;

// "Choose date": the day, month, year, title and flag setting of one countdown, with a
// button that takes a person's next birthday from the database. It hands the values back and
// writes nothing itself. A caller does:
//
//     TChooseDateForm form(platform, this);
//     form.SetCounter(counter.Day, counter.Month, counter.Year, counter.Title, counter.Turn);
//     form.SetDatabase(database);
//     if (form.exec() == QDialog::Accepted)
//         form.GetCounter(counter.Day, counter.Month, counter.Year, counter.Title, counter.Turn);
//
// Months are 1..12 here, as the settings hold them; 0 stands for no month chosen.
class TChooseDateForm : public QDialog {
    Q_OBJECT
public:
    // `platform`'s clock gives today for the birthday button; it must outlive the dialog.
    explicit TChooseDateForm(const TPlatform& platform, QWidget* parent = nullptr);
    ~TChooseDateForm() override;

    // Fills the fields. A day or year outside its spin range shows the nearest end; a month
    // outside 1..12 chooses none. Control characters in the title become blanks.
    void SetCounter(int day, int month, int year, const std::string& title, bool turn);
    // The database the birthday button picks from; not copied, it must outlive the dialog.
    void SetDatabase(const TTovanDatabase& database);
    // The fields as they stand; read them after exec() returned QDialog::Accepted.
    void GetCounter(int& day, int& month, int& year, std::string& title, bool& turn) const;

    // The year in which a birthday on `day` and `month` (1..12) next falls, counted from
    // `today`; a birthday today gives this year.
    static int NextOccurrenceYear(int day, int month, const QDate& today);

public Q_SLOTS:
    void SelectBDButClick();
    void DayEditChange();
    void MonthCBChange();

private:
    // The day no later than the last day of the chosen month (February has 29).
    void LimitDay();
    // Sets day and month at once, so that the day is not fitted into the previous month.
    void SetDayAndMonth(int day, int month);

    std::unique_ptr<Ui::ChooseDateForm> FUi;
    TPlatform FPlatform;
    const TTovanDatabase* FDatabase = nullptr;
    bool FSettingDate = false;
};
