// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class AddBirthdayForm;
}
class TPrompts;

// Asks for one birthday: a name, a day, a month and, optionally, a year of birth. It checks
// the input and hands the values back; it never touches a database.
//
// The caller constructs it plain (to add) or preset with an entry (to change), runs exec(),
// then reads Accepted() and, when it is true, the four results. The main window's
// "Change <name>" command on a birthday line does:
//
//     if (database.GetBirthday(index, name, day, month, year)) {
//         TAddBirthdayForm form(prompts, name, day, month, year, this);
//         form.exec();
//         if (form.Accepted())
//             database.ChangeBirthday(index, form.ResultName(), form.ResultDay(),
//                                     form.ResultMonth(), form.ResultYear());
//     }
//     BuildDisplay();         // whether or not anything changed,
//     database.SaveToFile();  // then the save (a TFileError goes to an error box)
//
// Only a successful OK accepts; Cancel, Escape and the close box leave Accepted() false.
class TAddBirthdayForm : public QDialog {
    Q_OBJECT
public:
    // Opens empty: name "", day 0, month -1 (none), year 0.
    explicit TAddBirthdayForm(TPrompts& prompts, QWidget* parent = nullptr);
    // Opens with an entry filled in; `month` is 0..11, a year not above 0 shows empty.
    TAddBirthdayForm(TPrompts& prompts, const std::string& name, int day, int month, int year,
                     QWidget* parent = nullptr);
    ~TAddBirthdayForm() override;

    bool Accepted() const { return FAccepted; }
    const std::string& ResultName() const { return FResultName; }
    int ResultDay() const { return FResultDay; }
    int ResultMonth() const { return FResultMonth; } // 0..11
    int ResultYear() const { return FResultYear; }   // 0 = unknown
    // The greatest day the chosen month allows (31 while none is chosen).
    int MaxDay() const { return FMaxDay; }

    // Days in a month of the date fields (0 = January); February always allows the 29th,
    // and an index outside 0..11 gives 31.
    static int MonthLength(int month);

public Q_SLOTS:
    void MonthEditChange();
    void AddButClick();
    void CancelButClick();

private:
    void FormCreate();
    // The message of the first check the input fails, or an empty text.
    QString InputFault() const;

    std::unique_ptr<Ui::AddBirthdayForm> FUi;
    TPrompts& FPrompts;
    std::string FResultName;
    int FResultDay = 0;
    int FResultMonth = -1;
    int FResultYear = 0;
    bool FAccepted = false;
    int FMaxDay = 31;
};
