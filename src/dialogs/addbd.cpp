// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/addbd.h"

#include "base/NumberRule.h"
#include "base/TextFile.h"
#include "model/DatabaseClass.h"
#include "platform/Prompts.h"
#include "ui_addbd.h"

#include <QPalette>
#include <QStyle>

namespace {

constexpr int kMonthLengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The program's number reading of a field: the value counts even when the text is not a number.
TIntParse ReadNumber(const QString& text) {
    return ParseInteger(text.toStdString());
}

} // namespace

int TAddBirthdayForm::MonthLength(int month) {
    return month >= 0 && month < 12 ? kMonthLengths[month] : 31;
}

TAddBirthdayForm::TAddBirthdayForm(TPrompts& prompts, QWidget* parent)
    : TAddBirthdayForm(prompts, std::string(), 0, -1, 0, parent) {}

TAddBirthdayForm::TAddBirthdayForm(TPrompts& prompts, const std::string& name, int day, int month,
                                   int year, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::AddBirthdayForm>()), FPrompts(prompts),
      FResultName(name), FResultDay(day), FResultMonth(month), FResultYear(year) {
    FUi->setupUi(this);
    // The three required fields are marked red.
    for (QWidget* label : {FUi->Name, FUi->Label1, FUi->Label2}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
    }
    FUi->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    FUi->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    // `activated` comes from the user's choice only, not from FormCreate's preset.
    connect(FUi->MonthEdit, &QComboBox::activated, this, &TAddBirthdayForm::MonthEditChange);
    connect(FUi->BitBtn1, &QPushButton::clicked, this, &TAddBirthdayForm::AddButClick);
    connect(FUi->BitBtn2, &QPushButton::clicked, this, &TAddBirthdayForm::CancelButClick);
    FormCreate();
}

TAddBirthdayForm::~TAddBirthdayForm() = default;

void TAddBirthdayForm::FormCreate() {
    FUi->NameEdit->setText(QString::fromStdString(FResultName));
    FUi->DayEdit->setText(FResultDay > 0 ? QString::number(FResultDay) : QString());
    FUi->MonthEdit->setCurrentIndex(FResultMonth >= 0 && FResultMonth < 12 ? FResultMonth : -1);
    FUi->YearEdit->setText(FResultYear > 0 ? QString::number(FResultYear) : QString());
    FMaxDay = MonthLength(FUi->MonthEdit->currentIndex());
}

void TAddBirthdayForm::MonthEditChange() {
    FMaxDay = MonthLength(FUi->MonthEdit->currentIndex());
    const int day = ReadNumber(FUi->DayEdit->text()).Value;
    if (day > FMaxDay)
        FUi->DayEdit->setText(QString::number(FMaxDay));
    else if (day <= 0)
        FUi->DayEdit->setText(QStringLiteral("1"));
}

QString TAddBirthdayForm::InputFault() const {
    const QString name = FUi->NameEdit->text();
    const TIntParse day = ReadNumber(FUi->DayEdit->text());
    const QString yearText = FUi->YearEdit->text();
    if (name.isEmpty())
        return QStringLiteral("Please enter a name");
    // The .tvd file separates the year from the name with ";".
    if (name.contains(QLatin1Char(';')))
        return QStringLiteral("Character: `;` not allowed!");
    // A pasted line break or Ctrl-Z would split or end the name's line in the file.
    if (HasControlCharacter(name.toStdString()))
        return QStringLiteral("Line breaks, tabs and other control characters not allowed!");
    if (Utf8Length(name.toStdString()) > TTovanDatabase::MaxNameLength)
        return QStringLiteral("A name can have at most %1 characters!")
            .arg(TTovanDatabase::MaxNameLength);
    if (!day.Ok)
        return QStringLiteral("Day should be a number");
    if (day.Value < 1 || day.Value > FMaxDay)
        return QStringLiteral("Day does not exist");
    if (FUi->MonthEdit->currentIndex() < 0)
        return QStringLiteral("Please choose a month");
    if (!yearText.isEmpty() && !ReadNumber(yearText).Ok)
        return QStringLiteral("Year should be a number");
    return QString();
}

void TAddBirthdayForm::AddButClick() {
    // The dialog stays open with the input as the user left it.
    const QString fault = InputFault();
    if (!fault.isEmpty()) {
        FPrompts.Notice(this, fault);
        return;
    }
    FAccepted = true;
    FResultName = FUi->NameEdit->text().toStdString();
    FResultDay = ReadNumber(FUi->DayEdit->text()).Value;
    FResultMonth = FUi->MonthEdit->currentIndex();
    FResultYear = ReadNumber(FUi->YearEdit->text()).Value; // an empty year reads as 0
    accept();
}

void TAddBirthdayForm::CancelButClick() {
    FAccepted = false;
    reject();
}
