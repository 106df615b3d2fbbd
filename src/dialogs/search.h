// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class SearchForm;
}
class QPushButton;
class TTovanDatabase;

// "Search": looks birthdays up by a part of the name or by day and month, and lists the
// matches one line each. It only reads the database and hands nothing back. The main window
// does:
//
//     TSearchForm search(database, this);
//     search.exec();
//
// and neither rebuilds its display nor saves afterwards.
class TSearchForm : public QDialog {
    Q_OBJECT
public:
    // `database` is searched in place (not copied, not owned) and must outlive the dialog.
    explicit TSearchForm(const TTovanDatabase& database, QWidget* parent = nullptr);
    ~TSearchForm() override;

    // "January" .. "December" for 1..12 whatever the language of the output texts; else "".
    static QString MonthName(int month);
    // "5 March: name", or "5 March 1970: name" when the year is above 0; month is 0..11.
    static QString ResultLine(const QString& name, int day, int month, int year);

public Q_SLOTS:
    void NaamEditChange();
    void DayEditChange();
    void MonthCBChange();
    void SearchNameClick();
    void SearchBDClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    // Makes `button` the one Enter presses.
    void MakeDefault(QPushButton* button);
    // The month item the user picked (0..11), or -1 when none is picked or the text was
    // edited away from it.
    int ChosenMonth() const;
    void AddResult(int index);

    std::unique_ptr<Ui::SearchForm> FUi;
    const TTovanDatabase& FDatabase;
    bool FPlaced = false;
};
