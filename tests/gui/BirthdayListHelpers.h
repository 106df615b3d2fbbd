// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the birthday dialogs' tests compare (a database's entries and a list's rows as text),
// and how they answer the add/change form.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "dialogs/EditBday2.h"
#include "dialogs/addbd.h"
#include "model/DatabaseClass.h"
#include "support/FakePlatform.h"

// The entries in database order as "name;day;month;year" (month zero-based).
inline QStringList Entries(const TTovanDatabase& database) {
    QStringList entries;
    for (int i = 0; i < database.Count(); ++i) {
        std::string name;
        int day = 0;
        int month = 0;
        int year = 0;
        database.GetBirthday(i, name, day, month, year);
        entries << QStringLiteral("%1;%2;%3;%4")
                       .arg(QString::fromStdString(name))
                       .arg(day)
                       .arg(month)
                       .arg(year);
    }
    return entries;
}

inline QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Answers the add/change form that the dialog opens through the desktop's modal seam: `fill`
// types into it and presses its buttons, and a form left open afterwards is rejected. A form
// that opens while none is expected fails the test at once instead of waiting for an answer.
class TAnswerAddForm {
public:
    TAnswerAddForm(TFakeDesktop& desktop, std::function<void(TAddBirthdayForm&)> fill)
        : FDesktop(desktop), FFill(std::move(fill)) {
        FDesktop.Modal = [this](QDialog& shown) { return Answer(shown); };
    }
    ~TAnswerAddForm() { ExpectNoForm(FDesktop); }
    TAnswerAddForm(const TAnswerAddForm&) = delete;
    TAnswerAddForm& operator=(const TAnswerAddForm&) = delete;

    // Between answers: every form that opens is a failure.
    static void ExpectNoForm(TFakeDesktop& desktop) {
        desktop.Modal = [](QDialog& shown) {
            ADD_FAILURE() << shown.metaObject()->className() << " opened unexpectedly";
            return int(QDialog::Rejected);
        };
    }
    bool Opened() const { return FOpened; }
    // The form's fields as it opened: "name|day|month index|year".
    const QString& OpenedWith() const { return FOpenedWith; }

private:
    int Answer(QDialog& shown) {
        auto* form = qobject_cast<TAddBirthdayForm*>(&shown);
        if (form == nullptr || FOpened) {
            ADD_FAILURE() << shown.metaObject()->className() << " opened, not one form";
            return int(QDialog::Rejected);
        }
        FOpened = true;
        form->show();
        FOpenedWith =
            QStringList{form->findChild<QLineEdit*>("NameEdit")->text(),
                        form->findChild<QLineEdit*>("DayEdit")->text(),
                        QString::number(form->findChild<QComboBox*>("MonthEdit")->currentIndex()),
                        form->findChild<QLineEdit*>("YearEdit")->text()}
                .join('|');
        FFill(*form);
        if (form->isVisible())
            form->reject();
        return form->result();
    }

    TFakeDesktop& FDesktop;
    std::function<void(TAddBirthdayForm&)> FFill;
    bool FOpened = false;
    QString FOpenedWith;
};

// Fills the form's fields and presses OK; month is zero-based.
inline std::function<void(TAddBirthdayForm&)> Typing(const QString& name, int day, int month,
                                                     const QString& year = {}) {
    return [=](TAddBirthdayForm& form) {
        auto* nameEdit = form.findChild<QLineEdit*>("NameEdit");
        nameEdit->clear();
        QTest::keyClicks(nameEdit, name);
        auto* dayEdit = form.findChild<QLineEdit*>("DayEdit");
        dayEdit->clear();
        QTest::keyClicks(dayEdit, QString::number(day));
        auto* monthEdit = form.findChild<QComboBox*>("MonthEdit");
        monthEdit->setCurrentIndex(month);
        Q_EMIT monthEdit->activated(month);
        auto* yearEdit = form.findChild<QLineEdit*>("YearEdit");
        yearEdit->clear();
        QTest::keyClicks(yearEdit, year);
        QTest::mouseClick(form.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    };
}
