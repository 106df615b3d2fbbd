// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/choosedate.h"

#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "dialogs/SelectBD.h"
#include "dialogs/addbd.h"
#include "model/DatabaseClass.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "ui_choosedate.h"

#include <QDate>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>

namespace {

// The title of a picked birthday: the name followed by this.
constexpr char kBirthdayTitle[] = "`s birthday";
static_assert(kMaxTitleLength >= TTovanDatabase::MaxNameLength + sizeof kBirthdayTitle - 1,
              "a picked birthday's title fits the title field whole");

// Turns each control character of every text the field takes (typed, pasted or set: QLineEdit
// runs its validator on each change) into a blank, as tovan.ini does with a title: a title
// goes into one line of that file. One blank for one character keeps the cursor in place.
class TTitleValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        const std::string text = input.toStdString();
        if (HasControlCharacter(text))
            input = QString::fromStdString(ControlCharactersToBlanks(text));
        return Acceptable;
    }
};

// Just wide enough for `digits` digits, as the field's typing limit allows.
void FitToDigits(QLineEdit* edit, int digits) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    // A line edit keeps 2 pixels on each side of its text, and one more for the cursor.
    const QSize text(edit->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) +
                         margins.left() + margins.right() + 5,
                     edit->fontMetrics().height());
    edit->setFixedWidth(
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width());
}

} // namespace

int TChooseDateForm::NextOccurrenceYear(int day, int month, const QDate& today) {
    const bool passed = month < today.month() || (month == today.month() && day < today.day());
    return today.year() + (passed ? 1 : 0);
}

TChooseDateForm::TChooseDateForm(const TPlatform& platform, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ChooseDateForm>()), FPlatform(platform) {
    FUi->setupUi(this);
    FUi->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    FUi->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    FitToDigits(FUi->DayEdit, FUi->DayEdit->maxLength());
    FitToDigits(FUi->YearEdit, FUi->YearEdit->maxLength());
    FUi->TitleEdit->setMaxLength(static_cast<int>(kMaxTitleLength));
    // The field stops taking characters at its limit: the user sees why.
    FUi->TitleLimit->setText(QStringLiteral("At most %1 characters").arg(kMaxTitleLength));
    FUi->TitleEdit->setValidator(new TTitleValidator(FUi->TitleEdit));
    // The form opens on the first control of its tab order; without this QDialog would give the
    // focus to OK, since that first control is a push button too.
    FUi->SelectBDBut->setFocus();

    FUi->DayUD->setRange(1, 31);
    FUi->DayUD->SetAssociate(FUi->DayEdit);
    FUi->YearUD->setRange(0, 9999);
    FUi->YearUD->SetAssociate(FUi->YearEdit);
    SetDayAndMonth(1, -1);
    FUi->YearUD->SetPosition(0);

    // After SetAssociate, so that the spin positions follow the text before these run.
    connect(FUi->DayEdit, &QLineEdit::textChanged, this, &TChooseDateForm::DayEditChange);
    // `activated` comes from the user's choice only.
    connect(FUi->MonthCB, &QComboBox::activated, this, &TChooseDateForm::MonthCBChange);
    connect(FUi->SelectBDBut, &QPushButton::clicked, this, &TChooseDateForm::SelectBDButClick);
    connect(FUi->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TChooseDateForm::~TChooseDateForm() = default;

void TChooseDateForm::SetCounter(int day, int month, int year, const std::string& title,
                                 bool turn) {
    SetDayAndMonth(day, month >= 1 && month <= 12 ? month - 1 : -1);
    FUi->YearUD->SetPosition(year);
    // A longer title from the file is kept whole: the field takes it all, and no more.
    const QString text = QString::fromStdString(title);
    FUi->TitleEdit->setMaxLength(
        std::max(static_cast<int>(kMaxTitleLength), static_cast<int>(text.size())));
    FUi->TitleEdit->setText(text);
    FUi->CTurnOnCounterDate->setChecked(turn);
}

void TChooseDateForm::SetDatabase(const TTovanDatabase& database) {
    FDatabase = &database;
}

void TChooseDateForm::GetCounter(int& day, int& month, int& year, std::string& title,
                                 bool& turn) const {
    day = FUi->DayUD->Position();
    month = FUi->MonthCB->currentIndex() + 1;
    year = FUi->YearUD->Position();
    title = FUi->TitleEdit->text().toStdString();
    turn = FUi->CTurnOnCounterDate->isChecked();
}

void TChooseDateForm::SetDayAndMonth(int day, int month) {
    FSettingDate = true;
    FUi->DayUD->SetPosition(day);
    FUi->MonthCB->setCurrentIndex(month);
    FSettingDate = false;
}

void TChooseDateForm::LimitDay() {
    const int length = TAddBirthdayForm::MonthLength(FUi->MonthCB->currentIndex());
    if (FUi->DayUD->Position() > length)
        FUi->DayUD->SetPosition(length);
}

void TChooseDateForm::DayEditChange() {
    if (!FSettingDate && FUi->MonthCB->currentIndex() >= 0)
        LimitDay();
}

void TChooseDateForm::MonthCBChange() {
    if (!FSettingDate && FUi->DayUD->Position() > 0)
        LimitDay();
}

void TChooseDateForm::SelectBDButClick() {
    const TTovanDatabase none;
    TSelectBDForm picker(this, FDatabase != nullptr ? *FDatabase : none);
    if (FPlatform.Desktop->ShowModal(picker) != QDialog::Accepted)
        return;
    std::string name;
    int day = 0;
    int month = 0;
    int year = 0;
    picker.GetSelection(name, day, month, year);
    SetDayAndMonth(day, month);
    // The year of birth plays no part: the countdown goes to the next birthday.
    FUi->YearUD->SetPosition(NextOccurrenceYear(day, month + 1, FPlatform.Clock->Now().date()));
    FUi->TitleEdit->setText(QString::fromStdString(name) + QString::fromLatin1(kBirthdayTitle));
}
