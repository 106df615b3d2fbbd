// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SelectBD.h"

#include "dialogs/BirthdayList.h"
#include "model/DatabaseClass.h"
#include "ui_SelectBD.h"

#include <QFontMetrics>
#include <QStyle>

namespace {

// The detail label is narrow: longer texts are cut, the tool tips keep them whole.
constexpr int kMaxShown = 23;
constexpr int kKeptWhenCut = 21;

} // namespace

TSelectBDForm::TSelectBDForm(QWidget* owner, const TTovanDatabase& database)
    : QDialog(owner), FUi(std::make_unique<Ui::SelectBDForm>()),
      FDatabase(std::make_unique<TTovanDatabase>()) {
    FDatabase->Assign(database);
    FUi->setupUi(this);
    FUi->Okbut->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    FUi->CancBut->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // The detail line keeps its place while it is empty, so the list does not jump, and is wide
    // enough for the longest text it shows, in letters as wide as a bold "n".
    const QFontMetrics metrics = FUi->TovaneLabel1->fontMetrics();
    FUi->TovaneLabel1->setMinimumSize(
        metrics.horizontalAdvance(QString(kMaxShown, QLatin1Char('n'))), metrics.height());
    // A fixed border: the size of the form, or more when the font needs it.
    setFixedSize(size().expandedTo(minimumSizeHint()));

    // A click changes the current row, the selection or both; either shows the entry.
    connect(FUi->TovanListBox, &QListWidget::currentRowChanged, this,
            &TSelectBDForm::TovanListBoxClick);
    connect(FUi->TovanListBox, &QListWidget::itemSelectionChanged, this,
            &TSelectBDForm::TovanListBoxClick);
    connect(FUi->TovanListBox, &QListWidget::itemDoubleClicked, this, &TSelectBDForm::OkbutClick);
    connect(FUi->Okbut, &QPushButton::clicked, this, &TSelectBDForm::OkbutClick);
    connect(FUi->CancBut, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

TSelectBDForm::~TSelectBDForm() = default;

void TSelectBDForm::FormCreate() {
    FRowMap = FillNameList(*FUi->TovanListBox, *FDatabase);
    FUi->TovaneLabel1->clear();
}

void TSelectBDForm::TovanListBoxClick() {
    ShowCurrentEntry(*FUi->TovanListBox, FRowMap, *FDatabase, *FUi->TovaneLabel1, kMaxShown,
                     kKeptWhenCut);
}

void TSelectBDForm::OkbutClick() {
    const int row = FUi->TovanListBox->currentRow();
    if (row < 0 || row >= static_cast<int>(FRowMap.size()))
        return;
    std::string name;
    int day = 0;
    int month = 0;
    int year = 0;
    if (!FDatabase->GetBirthday(FRowMap[row], name, day, month, year))
        return;
    FName = name;
    FDay = day;
    FMonth = month;
    FYear = year;
    accept();
}

void TSelectBDForm::GetSelection(std::string& name, int& day, int& month, int& year) const {
    name = FName;
    day = FDay;
    month = FMonth;
    year = FYear;
}
