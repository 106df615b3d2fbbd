// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/search.h"

#include "base/NumberRule.h"
#include "model/DatabaseClass.h"
#include "ui_search.h"

#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>

QString TSearchForm::MonthName(int month) {
    static const char* const kNames[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    // Month 1..12 gives its English name; any other number gives an empty text.
    return month >= 1 && month <= 12 ? QString::fromLatin1(kNames[month - 1]) : QString();
}

QString TSearchForm::ResultLine(const QString& name, int day, int month, int year) {
    // The month comes as 0..11, as GetBirthday gives it, hence the +1: ResultLine("Ann", 5, 2,
    // 1990) reads "5 March 1990: Ann", and with year 0 it reads "5 March: Ann".
    QString line = QString::number(day) + QLatin1Char(' ') + MonthName(month + 1);
    if (year > 0)
        line += QLatin1Char(' ') + QString::number(year);
    return line + QStringLiteral(": ") + name;
}

TSearchForm::TSearchForm(const TTovanDatabase& database, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::SearchForm>()), FDatabase(database) {
    FUi->setupUi(this);
    FUi->Image1->setPixmap(QPixmap(QStringLiteral(":/icons/MAINICON.png")));
    // A typed month is never matched against the items: only a month picked from the list
    // counts, so the combo box must not pick one for the user when typing ends.
    FUi->MonthCB->setCompleter(nullptr);
    // Removes every connection from the editor's editingFinished to the combo box itself, whatever
    // slot it has.
    disconnect(FUi->MonthCB->lineEdit(), &QLineEdit::editingFinished, FUi->MonthCB, nullptr);

    connect(FUi->NaamEdit, &QLineEdit::textChanged, this, &TSearchForm::NaamEditChange);
    // The spin buttons count on from the typed day.
    FUi->UpDown1->SetAssociate(FUi->DayEdit);
    connect(FUi->DayEdit, &QLineEdit::textChanged, this, &TSearchForm::DayEditChange);
    connect(FUi->MonthCB, &QComboBox::editTextChanged, this, &TSearchForm::MonthCBChange);
    // Typing a month and picking one from the list both make Search birthday the default button.
    connect(FUi->MonthCB, &QComboBox::currentIndexChanged, this, &TSearchForm::MonthCBChange);
    connect(FUi->SearchName, &QPushButton::clicked, this, &TSearchForm::SearchNameClick);
    connect(FUi->SearchBD, &QPushButton::clicked, this, &TSearchForm::SearchBDClick);
    connect(FUi->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

TSearchForm::~TSearchForm() = default;

void TSearchForm::FormCreate() {
    {
        // Opening is not a change by the user: Enter still closes.
        const QSignalBlocker quietDay(FUi->DayEdit);
        const QSignalBlocker quietMonth(FUi->MonthCB);
        FUi->DayEdit->clear();
        FUi->MonthCB->setCurrentIndex(-1);
        FUi->MonthCB->setEditText(QString());
    }
    MakeDefault(FUi->CloseButton);
}

void TSearchForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the form only on its first showing; shown again, it stays where it was.
    if (!FPlaced && screen() != nullptr) {
        FPlaced = true;
        move(screen()->availableGeometry().center() - rect().center());
    }
}

void TSearchForm::MakeDefault(QPushButton* button) {
    // Exactly one of the three buttons is the default afterwards, so Enter runs the search the
    // user last typed for.
    for (QPushButton* b : {FUi->SearchName, FUi->SearchBD, FUi->CloseButton})
        b->setDefault(b == button);
}

void TSearchForm::NaamEditChange() {
    MakeDefault(FUi->SearchName);
}

void TSearchForm::DayEditChange() {
    MakeDefault(FUi->SearchBD);
}

void TSearchForm::MonthCBChange() {
    MakeDefault(FUi->SearchBD);
}

int TSearchForm::ChosenMonth() const {
    const int index = FUi->MonthCB->currentIndex();
    // A month counts only while the edit text still equals the item at the current index: after
    // picking March and typing "Marc", the index stays 2 but the result is -1.
    return index >= 0 && FUi->MonthCB->currentText() == FUi->MonthCB->itemText(index) ? index : -1;
}

void TSearchForm::AddResult(int index) {
    std::string name;
    int day = 0;
    int month = 0;
    int year = 0;
    // Entries GetBirthday refuses are left out.
    if (FDatabase.GetBirthday(index, name, day, month, year))
        FUi->OutputLB->addItem(ResultLine(QString::fromStdString(name), day, month, year));
}

void TSearchForm::SearchNameClick() {
    FUi->OutputLB->clear();
    const QString typed = FUi->NaamEdit->text();
    // An empty name lists nothing; the list was already cleared.
    if (typed.isEmpty())
        return;
    const bool matchCase = FUi->MatchCase->isChecked();
    // Without Match case both sides are lowered, so "an" finds "Ann"; with it, "an" does not. The
    // match is on any part of the name.
    const QString wanted = matchCase ? typed : typed.toLower();
    for (int i = 0; i < FDatabase.Count(); ++i) {
        const QString name = QString::fromStdString(FDatabase.GetName(i));
        if ((matchCase ? name : name.toLower()).contains(wanted))
            AddResult(i);
    }
}

void TSearchForm::SearchBDClick() {
    FUi->OutputLB->clear();
    const QString dayText = FUi->DayEdit->text();
    // An empty day or "0" stands for any day, as an empty month text stands for any month.
    const bool anyDay = dayText.isEmpty() || dayText == QLatin1String("0");
    const bool anyMonth = FUi->MonthCB->currentText().isEmpty();
    // With neither given the list stays empty rather than listing everyone.
    if (anyDay && anyMonth)
        return;
    const TIntParse day = ParseInteger(dayText.toStdString());
    const int month = ChosenMonth();
    // A day that is not a number, or a month text that is no picked item, matches nothing.
    if ((!anyDay && !day.Ok) || (!anyMonth && month < 0))
        return;
    for (int i = 0; i < FDatabase.Count(); ++i) {
        std::string name;
        int entryDay = 0;
        int entryMonth = 0;
        int year = 0;
        if (!FDatabase.GetBirthday(i, name, entryDay, entryMonth, year))
            continue;
        // The picked index, 0 for January, is compared with the entry's month as GetBirthday gives
        // it; day "5" with no month lists each entry on the 5th.
        if ((anyDay || entryDay == day.Value) && (anyMonth || entryMonth == month))
            FUi->OutputLB->addItem(
                ResultLine(QString::fromStdString(name), entryDay, entryMonth, year));
    }
}
