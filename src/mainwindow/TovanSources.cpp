// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's address books: their cached birthdays shown with the user's own, and
// their refresh in the background.
#include "mainwindow/tovan.h"

#include <QAction>
#include <QDateTime>
#include <QTimer>
#include <algorithm>

#include "base/TextFile.h"
#include "mainwindow/TrayIcon.h"
#include "model/ShownBirthdays.h"
#include "platform/Clock.h"
#include "system/DataFolder.h"

// Returns ProgramDir without its trailing slash, but a lone "/" stays as it is. For example,
// "/home/u/.tovan/" becomes "/home/u/.tovan".
std::string TTovanForm::Folder() const {
    std::string folder = ProgramDir.toStdString();
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Rereads the address-book list from the settings file. If that read fails, the previous
// AddressBooks stay, and their caches are still read. Troubles are then kept only for books that
// are still listed and enabled, joined one per line. The background refresh is created once any
// book is enabled.
void TTovanForm::LoadAddressBooks() {
    try {
        AddressBooks = ReadAddressBooks(InFolder(Folder(), kSettingsFileName));
    } catch (const TFileError& e) {
        WriteErrorLine("tovan: " + ControlCharactersVisible(e.what()));
    }
    ReadAddressBookCaches();
    // The trouble of an address book that is gone or switched off is no longer shown.
    QStringList trouble;
    // erase returns the next iterator, so entries are removed without breaking the walk.
    for (auto it = FTroubles.begin(); it != FTroubles.end();) {
        const int number = it->first;
        const bool shown = std::any_of(
            AddressBooks.begin(), AddressBooks.end(),
            [number](const TAddressBook& book) { return book.Number == number && book.Enabled; });
        if (!shown) {
            it = FTroubles.erase(it);
            continue;
        }
        trouble << it->second;
        ++it;
    }
    FAddressBookTrouble = trouble.join(QLatin1Char('\n'));
    UpdateRefreshCommand();
    if (std::any_of(AddressBooks.begin(), AddressBooks.end(),
                    [](const TAddressBook& book) { return book.Enabled; }))
        MakeAddressBookRefresh();
}

// Builds the refresher and its repeating timer only once; later calls return at once. The timer
// fires every kAddressBookHours hours, with the interval given in milliseconds.
void TTovanForm::MakeAddressBookRefresh() {
    if (AddressBookRefresh != nullptr)
        return;
    AddressBookRefresh = new TAddressBookRefresh(Folder(), Platform.Secrets, QString(), this);
    AddressBookTimer = new QTimer(this);
    AddressBookTimer->setObjectName(QStringLiteral("AddressBookTimer"));
    AddressBookTimer->setInterval(kAddressBookHours * 3600 * 1000);
    connect(AddressBookTimer, &QTimer::timeout, this, &TTovanForm::RefreshAddressBooks);
    AddressBookTimer->start();
}

// The command is shown whenever any book is listed, but is enabled only if at least one book is
// enabled.
void TTovanForm::UpdateRefreshCommand() {
    RefreshAddressBooks1->setVisible(!AddressBooks.empty());
    RefreshAddressBooks1->setEnabled(
        std::any_of(AddressBooks.begin(), AddressBooks.end(),
                    [](const TAddressBook& book) { return book.Enabled; }));
}

void TTovanForm::ReadAddressBookCaches() {
    std::vector<std::string> errors;
    // Cache errors are only reported here; the shown birthdays come from whatever the caches could
    // give.
    SourceBirthdays = CachedBirthdays(Folder(), AddressBooks, errors);
    // The next refresh writes the cache anew and says how it went.
    for (const std::string& error : errors)
        WriteErrorLine("tovan: " + ControlCharactersVisible(error));
}

// Does nothing until MakeAddressBookRefresh has run. It rereads the list first, so the refresh
// uses the current settings.
void TTovanForm::RefreshAddressBooks() {
    if (AddressBookRefresh == nullptr)
        return;
    LoadAddressBooks();
    // One whole refresh waiting is enough.
    if (AddressBookRefresh->Running() &&
        std::any_of(
            FPendingRefreshes.begin(), FPendingRefreshes.end(),
            [this](const TPendingRefresh& p) { return !p.Done && p.Books == AddressBooks; }))
        return;
    RefreshSources(AddressBooks, {});
}

// When a refresh is already running, the request waits in FPendingRefreshes in arrival order.
// Otherwise it starts with today's date and the current UTC time, formatted "yyyy-MM-dd HH:mm:ss".
void TTovanForm::RefreshSources(std::vector<TAddressBook> books, TAddressBookRefresh::TDone done) {
    MakeAddressBookRefresh();
    if (AddressBookRefresh->Running()) {
        FPendingRefreshes.push_back({std::move(books), std::move(done)});
        return;
    }
    const QDateTime now = Platform.Clock->Now();
    AddressBookRefresh->Start(
        books, Today(), now.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
        [this, done = std::move(done)](const std::vector<TRefreshOutcome>& outcomes) {
            AddressBooksRefreshed(outcomes);
            if (done)
                done(outcomes);
            // Started from the event loop: this refresh is still ending here.
            if (!FPendingRefreshes.empty())
                QTimer::singleShot(0, this, &TTovanForm::StartPendingRefresh);
        });
}

// A refresh may have started since this was queued; in that case the entry stays for that
// refresh's end.
void TTovanForm::StartPendingRefresh() {
    if (FPendingRefreshes.empty() || AddressBookRefresh->Running())
        return;
    TPendingRefresh next = std::move(FPendingRefreshes.front());
    FPendingRefreshes.pop_front();
    RefreshSources(std::move(next.Books), std::move(next.Done));
}

// A success clears a book's trouble. A failure stores "Title: error" under the book's number,
// replacing any earlier one. LoadAddressBooks then prunes and joins these, and the display and
// notices follow the new caches.
void TTovanForm::AddressBooksRefreshed(const std::vector<TRefreshOutcome>& outcomes) {
    for (const TRefreshOutcome& outcome : outcomes) {
        if (outcome.Succeeded)
            FTroubles.erase(outcome.Book.Number);
        else
            FTroubles[outcome.Book.Number] =
                QString::fromStdString(ControlCharactersVisible(outcome.Book.Title())) +
                QStringLiteral(": ") + outcome.Error;
    }
    LoadAddressBooks();
    BuildDisplay();
    CheckNotices();
}

// With no cached address-book birthdays the database itself is returned. Otherwise ShownView is
// rebuilt on every call.
const TTovanDatabase& TTovanForm::ShownBirthdays() {
    if (SourceBirthdays.empty())
        return Database;
    ShowTogether(Database, SourceBirthdays, ShownView);
    return ShownView;
}

// Adds only the first trouble line, within the tray's 62 characters. For example, a 50-character
// tip leaves room 11, so a 20-character line becomes its first 10 characters plus "…". When room
// is under 2, the tip is returned unchanged.
QString TTovanForm::WithAddressBookTrouble(const QString& tip) const {
    const qsizetype room = TTrayIcon::MaxToolTip - tip.size() - 1;
    if (FAddressBookTrouble.isEmpty() || room < 2)
        return tip;
    const QString first = FAddressBookTrouble.section(QLatin1Char('\n'), 0, 0);
    return tip + QLatin1Char('\n') +
           (first.size() <= room ? first : first.left(room - 1) + QChar(0x2026));
}
