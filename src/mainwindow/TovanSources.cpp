// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's address books: their cached birthdays shown with the user's own, and
// their refresh in the background.
#include "mainwindow/tovan.h"

#include <QTimer>
#include <algorithm>
#include <iostream>

#include "base/TextFile.h"
#include "mainwindow/TrayIcon.h"
#include "model/ShownBirthdays.h"
#include "platform/Clock.h"

void TTovanForm::LoadAddressBooks() {
    try {
        AddressBooks = ReadAddressBooks(kSettingsFileName);
    } catch (const TFileError& e) {
        std::cerr << "tovan: " << ControlCharactersVisible(e.what()) << std::endl;
    }
    ReadAddressBookCaches();
    const bool any = std::any_of(AddressBooks.begin(), AddressBooks.end(),
                                 [](const TAddressBook& book) { return book.Enabled; });
    if (!any || AddressBookRefresh != nullptr)
        return;
    AddressBookRefresh = new TAddressBookRefresh(ProgramDir.toStdString(), Platform.Secrets, this);
    AddressBookTimer = new QTimer(this);
    AddressBookTimer->setObjectName(QStringLiteral("AddressBookTimer"));
    AddressBookTimer->setInterval(kAddressBookHours * 3600 * 1000);
    connect(AddressBookTimer, &QTimer::timeout, this, &TTovanForm::RefreshAddressBooks);
    AddressBookTimer->start();
}

void TTovanForm::ReadAddressBookCaches() {
    std::vector<std::string> errors;
    SourceBirthdays = CachedBirthdays(ProgramDir.toStdString(), AddressBooks, errors);
    // The next refresh writes the cache anew and says how it went.
    for (const std::string& error : errors)
        std::cerr << "tovan: " << ControlCharactersVisible(error) << std::endl;
}

void TTovanForm::RefreshAddressBooks() {
    if (AddressBookRefresh == nullptr || AddressBookRefresh->Running())
        return;
    const QDateTime now = Platform.Clock->Now();
    AddressBookRefresh->Start(
        AddressBooks, Today(),
        now.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
        [this](const std::vector<TRefreshOutcome>& outcomes) { AddressBooksRefreshed(outcomes); });
}

void TTovanForm::AddressBooksRefreshed(const std::vector<TRefreshOutcome>& outcomes) {
    QStringList trouble;
    for (const TRefreshOutcome& outcome : outcomes)
        if (!outcome.Succeeded)
            trouble << QString::fromStdString(ControlCharactersVisible(outcome.Book.Title())) +
                           QStringLiteral(": ") + outcome.Error;
    FAddressBookTrouble = trouble.join(QLatin1Char('\n'));
    ReadAddressBookCaches();
    BuildDisplay();
    CheckNotices();
}

const TTovanDatabase& TTovanForm::ShownBirthdays() {
    if (SourceBirthdays.empty())
        return Database;
    ShowTogether(Database, SourceBirthdays, ShownView);
    return ShownView;
}

QString TTovanForm::WithAddressBookTrouble(const QString& tip) const {
    const qsizetype room = TTrayIcon::MaxToolTip - tip.size() - 1;
    if (FAddressBookTrouble.isEmpty() || room < 2)
        return tip;
    const QString first = FAddressBookTrouble.section(QLatin1Char('\n'), 0, 0);
    return tip + QLatin1Char('\n') +
           (first.size() <= room ? first : first.left(room - 1) + QChar(0x2026));
}
