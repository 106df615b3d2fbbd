// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AddressBookPage.h"

#include "base/TextFile.h"
#include "config/IniFile.h"
#include "config/SettingsUnit.h"
#include "dialogs/AddressBookForm.h"
#include "dialogs/BirthdayList.h"
#include "model/AddressBookCache.h"
#include "platform/AddressBookRules.h"
#include "platform/Desktop.h"
#include "platform/Prompts.h"
#include "platform/SecretStore.h"
#include "system/DataFolder.h"
#include "ui_AddressBookPage.h"

#include <QDateTime>
#include <QHeaderView>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimeZone>
#include <algorithm>

namespace {

// Column order of SourceList. The name column also carries the book's number as UserRole data,
// which Selected uses to find the book again.
enum TColumn { kNameColumn, kBirthdaysColumn, kRefreshedColumn, kStateColumn };

// Every text from the settings or a cache goes through here before it is shown.
QString Q(const std::string& text) {
    return QString::fromStdString(ControlCharactersVisible(text));
}

// A cache's time of refresh, "YYYY-MM-DD HH:MM:SS" UTC, in local time as the program writes
// dates: 25-12-2026 18:30.
QString LocalTime(const std::string& utc) {
    // An empty time means the cache has never been refreshed.
    if (utc.empty())
        return QStringLiteral("never");
    // fromString gives a local time; setTimeZone then reads the same clock fields as UTC. Example:
    // "2026-12-25 17:30:00" in a zone one hour ahead of UTC shows as "25-12-2026 18:30".
    QDateTime time =
        QDateTime::fromString(QString::fromStdString(utc), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Text that does not fit the pattern is shown as it stands rather than dropped.
    if (!time.isValid())
        return Q(utc);
    time.setTimeZone(QTimeZone::utc());
    return time.toLocalTime().toString(QStringLiteral("d-M-yyyy HH:mm"));
}

// A password is only stored or asked for when there is a user name and the address is a web
// address; a file or folder never needs one.
bool NeedsPassword(const TAddressBook& book) {
    return !book.User.empty() && IsWebAddress(QString::fromStdString(book.Url));
}

// The key the book's password was stored under; empty when it needs none.
QString KeyOf(const TAddressBook& book) {
    return NeedsPassword(book) ? SecretKey(book) : QString();
}

} // namespace

TAddressBookPage::TAddressBookPage(const TPlatform& platform, QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::AddressBookPage>()), FPlatform(platform) {
    FUi->setupUi(this);
    // The state column takes the remaining width, and the other three fit their contents.
    FUi->SourceList->header()->setStretchLastSection(true);
    for (const int column : {kNameColumn, kBirthdaysColumn, kRefreshedColumn})
        FUi->SourceList->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The note stays hidden until a password cannot be kept.
    FUi->SecretNote->hide();
    connect(FUi->SourceList, &QTreeWidget::currentItemChanged, this,
            &TAddressBookPage::SourceListClick);
    connect(FUi->SourceList, &QTreeWidget::itemDoubleClicked, this,
            &TAddressBookPage::ChangeSourceButClick);
    connect(FUi->AddSourceBut, &QPushButton::clicked, this, &TAddressBookPage::AddSourceButClick);
    connect(FUi->ChangeSourceBut, &QPushButton::clicked, this,
            &TAddressBookPage::ChangeSourceButClick);
    connect(FUi->RemoveSourceBut, &QPushButton::clicked, this,
            &TAddressBookPage::RemoveSourceButClick);
    connect(FUi->RefreshSourceBut, &QPushButton::clicked, this,
            &TAddressBookPage::RefreshSourceButClick);
}

TAddressBookPage::~TAddressBookPage() = default;

// The settings are read again on each call. When reading fails, the error is shown and the page
// carries on with no books. Each book's state then comes from its cache, and the first book in the
// list is selected.
void TAddressBookPage::Load(const std::string& folder, TRefresh refresh) {
    FFolder = folder;
    FRefresh = std::move(refresh);
    FBooks.clear();
    FStates.clear();
    try {
        FBooks = ReadAddressBooks(InFolder(FFolder, kSettingsFileName));
    } catch (const TFileError& e) {
        FPlatform.Prompts->Error(this, QString::fromStdString(e.what()));
    }
    for (const TAddressBook& book : FBooks)
        ReadState(book);
    FillList(FBooks.empty() ? 0 : FBooks.front().Number);
}

void TAddressBookPage::ReadState(const TAddressBook& book) {
    // operator[] creates the state when it is missing. Refreshing and PasswordStored keep their
    // values; only the cache's fields are replaced.
    TState& state = FStates[book.Number];
    try {
        const TAddressBookCache cache = ReadAddressBookCache(FFolder, book.Number, book.Url);
        state.Refreshed = cache.Refreshed;
        state.Birthdays = cache.Birthdays();
        state.Error = Q(cache.Error);
    } catch (const TFileError& e) {
        // A cache that cannot be read becomes this book's error text instead of stopping the page.
        state.Error = QString::fromStdString(e.what());
    }
}

// The current row is mapped back through its stored number. The result is nullptr when no row is
// current or FBooks no longer holds that number. The pointer points into FBooks, so it must not be
// kept across a change to FBooks.
const TAddressBook* TAddressBookPage::Selected() const {
    const QTreeWidgetItem* item = FUi->SourceList->currentItem();
    if (item == nullptr)
        return nullptr;
    const int number = item->data(kNameColumn, Qt::UserRole).toInt();
    const auto it = std::find_if(FBooks.begin(), FBooks.end(), [number](const TAddressBook& book) {
        return book.Number == number;
    });
    return it == FBooks.end() ? nullptr : &*it;
}

void TAddressBookPage::FillList(int selectNumber) {
    QTreeWidget* list = FUi->SourceList;
    {
        // Without the blocker, clear and setCurrentItem would emit currentItemChanged and run
        // ShowState on a half-built list; ShowState runs once, after the block.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const TAddressBook& book : FBooks) {
            // operator[] adds a default state for a book that has none yet.
            const TState& state = FStates[book.Number];
            auto* item = new QTreeWidgetItem(list);
            item->setData(kNameColumn, Qt::UserRole, book.Number);
            item->setText(kNameColumn, Q(book.Title()));
            // The count is left blank for a book that was never refreshed and has a count of 0;
            // "0" only appears once a refresh has found no birthdays.
            item->setText(kBirthdaysColumn, state.Refreshed.empty() && state.Birthdays == 0
                                                ? QString()
                                                : QString::number(state.Birthdays));
            item->setTextAlignment(kBirthdaysColumn, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(kRefreshedColumn, LocalTime(state.Refreshed));
            // A running refresh shows first, then a switched-off book, then "ok" when there is no
            // error; otherwise the error text itself is shown.
            const QString shown = state.Refreshing        ? QStringLiteral("refreshing...")
                                  : !book.Enabled         ? QStringLiteral("switched off")
                                  : state.Error.isEmpty() ? QStringLiteral("ok")
                                                          : state.Error;
            item->setText(kStateColumn, shown);
            item->setToolTip(kStateColumn, PlainToolTip(shown));
            // When no book has selectNumber (0 for an empty list), no row becomes current and
            // ShowState clears the details.
            if (book.Number == selectNumber)
                list->setCurrentItem(item);
        }
    }
    ShowState();
}

QString TAddressBookPage::Details(const TAddressBook& book, const TState& state) const {
    // The address is always the first line; the other lines appear only when they apply.
    QStringList lines{QStringLiteral("Address: ") + Q(book.Url)};
    if (!book.User.empty())
        lines << QStringLiteral("User name: ") + Q(book.User);
    if (!book.Enabled)
        lines << QStringLiteral("Switched off: its birthdays are not shown.");
    lines << (state.Refreshed.empty()
                  ? QStringLiteral("Not read yet.")
                  : QStringLiteral("Last refresh: %1, %2 %3.")
                        .arg(LocalTime(state.Refreshed))
                        .arg(state.Birthdays)
                        .arg(state.Birthdays == 1 ? QStringLiteral("birthday")
                                                  : QStringLiteral("birthdays")));
    if (state.Refreshing)
        lines << QStringLiteral("Refreshing...");
    if (!state.Error.isEmpty())
        lines << QStringLiteral("Last error: ") + state.Error;
    // Only a book that needs a password gets a password line. It tells which of four cases holds:
    // no store is set up, the store refused the password and it is held in memory, the password
    // was stored while this page was open, or the store is left to supply it.
    if (NeedsPassword(book)) {
        const TSecretStore* secrets = FPlatform.Secrets;
        if (secrets == nullptr)
            lines << QStringLiteral("Password: no secret store is set up, so none is kept.");
        else if (secrets->KeptInMemory(SecretKey(book)))
            lines << QStringLiteral("Password: kept only in memory until Tovan ends, because "
                                    "the secret store did not take it.");
        else if (state.PasswordStored)
            lines << QStringLiteral("Password: in the desktop's secret store.");
        else
            lines << QStringLiteral("Password: taken from the desktop's secret store, or asked "
                                    "for when it holds none.");
    }
    return lines.join(QLatin1Char('\n'));
}

void TAddressBookPage::ShowState() {
    const TAddressBook* book = Selected();
    FUi->SourceDetails->setText(book != nullptr ? Details(*book, FStates[book->Number])
                                                : QString());
    FUi->ChangeSourceBut->setEnabled(book != nullptr);
    FUi->RemoveSourceBut->setEnabled(book != nullptr);
    // Refresh needs a selected, switched-on book, a refresh call from Load, and no refresh already
    // running for that book.
    FUi->RefreshSourceBut->setEnabled(book != nullptr && book->Enabled && FRefresh &&
                                      !FStates[book->Number].Refreshing);
}

void TAddressBookPage::SourceListClick() {
    ShowState();
}

// The form runs modally. book and password only change when the user accepts.
bool TAddressBookPage::Edit(TAddressBook& book, QString& password, bool passwordStored) {
    TAddressBookForm form(*FPlatform.Prompts, *FPlatform.Files, this);
    form.SetBook(book, passwordStored);
    if (FPlatform.Desktop->ShowModal(form) != QDialog::Accepted)
        return false;
    book = form.Book();
    password = form.Password();
    return true;
}

// On failure the error is shown and false is returned, so the callers stop before FBooks or the
// list change.
bool TAddressBookPage::Save(const TAddressBook& book) {
    try {
        SaveAddressBook(InFolder(FFolder, kSettingsFileName), book);
        return true;
    } catch (const TFileError& e) {
        FPlatform.Prompts->Error(this, QString::fromStdString(e.what()));
        return false;
    }
}

void TAddressBookPage::AddSourceButClick() {
    TAddressBook book;
    try {
        // A settings file that cannot be read stops the addition with its error.
        book.Number = FreeAddressBookNumber(TIniFile(InFolder(FFolder, kSettingsFileName)));
    } catch (const TFileError& e) {
        FPlatform.Prompts->Error(this, QString::fromStdString(e.what()));
        return;
    }
    // A free number of 0 means every number is taken, which is reported as the limit.
    if (book.Number == 0) {
        FPlatform.Prompts->Notice(
            this, QStringLiteral("Tovan reads at most %1 address books.").arg(kMaxAddressBooks));
        return;
    }
    QString password;
    // Cancel or a failed save leaves FBooks and the list unchanged.
    if (!Edit(book, password, false) || !Save(book))
        return;
    FBooks.push_back(book);
    // FBooks is kept in order of number, which is the order the list shows.
    std::sort(FBooks.begin(), FBooks.end(),
              [](const TAddressBook& a, const TAddressBook& b) { return a.Number < b.Number; });
    // A cache left by an earlier address book of that number and address is its last good copy.
    ReadState(book);
    // A new book always asks for a refresh; StoreAndRefresh drops the request when the book is
    // switched off or there is no refresh call.
    StoreAndRefresh(book, password, QString(), true);
}

void TAddressBookPage::ChangeSourceButClick() {
    const TAddressBook* selected = Selected();
    if (selected == nullptr)
        return;
    // A copy, because `selected` points into FBooks. It is also the value used to find the element
    // that the edited book replaces.
    const TAddressBook before = *selected;
    TAddressBook book = before;
    QString password;
    if (!Edit(book, password, NeedsPassword(before)) || !Save(book))
        return;
    *std::find(FBooks.begin(), FBooks.end(), before) = book;
    // A new address means a different cache, so the state is read again; otherwise the counts
    // stay.
    if (book.Url != before.Url)
        ReadState(book);
    // The old password is removed only when its key changes, for example after a new user name, or
    // after a switch to a file, which leaves KeyOf(book) empty.
    const QString oldKey = KeyOf(before) != KeyOf(book) ? KeyOf(before) : QString();
    // Refresh only when the book changed or a new password was typed; OK with nothing changed
    // starts nothing.
    StoreAndRefresh(book, password, oldKey, book != before || !password.isEmpty());
}

void TAddressBookPage::StoreAndRefresh(const TAddressBook& book, const QString& password,
                                       const QString& oldKey, bool refresh) {
    // Said at once: the refresh waits for the secret store.
    refresh = refresh && FRefresh && book.Enabled;
    FStates[book.Number].Refreshing = refresh;
    FillList(book.Number);
    StorePassword(book, password, oldKey, [this, book, refresh] {
        if (refresh)
            Refresh(book);
    });
}

// The steps run in order. The settings entry goes first, and a failure there stops everything. A
// cache that cannot be removed is reported but the removal goes on. The password's removal result
// is ignored.
void TAddressBookPage::RemoveSourceButClick() {
    const TAddressBook* selected = Selected();
    if (selected == nullptr)
        return;
    // A copy, because `selected` points into the FBooks element that is erased below.
    const TAddressBook book = *selected;
    const QString question =
        QStringLiteral("Remove the address book %1? Its birthdays are no longer shown; the "
                       "address book itself stays as it is.")
            .arg(Q(book.Title()));
    if (FPlatform.Prompts->Ask(this, TPromptIcon::Warning, QString(), question,
                               TPromptButtons::YesNo) != TAnswer::Yes)
        return;
    try {
        RemoveAddressBook(InFolder(FFolder, kSettingsFileName), book.Number);
    } catch (const TFileError& e) {
        FPlatform.Prompts->Error(this, QString::fromStdString(e.what()));
        return;
    }
    // Its copy of other people's birthdays and its password go with it.
    try {
        RemoveAddressBookCache(FFolder, book.Number);
    } catch (const TFileError& e) {
        FPlatform.Prompts->Error(this, QString::fromStdString(e.what()));
    }
    if (NeedsPassword(book) && FPlatform.Secrets != nullptr)
        FPlatform.Secrets->Remove(SecretKey(book), [](const QString&) {});
    FBooks.erase(std::find(FBooks.begin(), FBooks.end(), book));
    FStates.erase(book.Number);
    // After a removal the first remaining book is selected.
    FillList(FBooks.empty() ? 0 : FBooks.front().Number);
}

void TAddressBookPage::RefreshSourceButClick() {
    if (const TAddressBook* book = Selected())
        Refresh(*book);
}

void TAddressBookPage::StorePassword(const TAddressBook& book, const QString& password,
                                     const QString& oldKey, std::function<void()> then) {
    // The old key is removed first, whatever follows. `then` runs at once when there is nothing to
    // store or no store; otherwise it runs from the store's callback, and not at all if the page
    // is gone by then.
    TSecretStore* secrets = FPlatform.Secrets;
    if (secrets != nullptr && !oldKey.isEmpty())
        secrets->Remove(oldKey, [](const QString&) {});
    if (password.isEmpty() || !NeedsPassword(book))
        return then();
    if (secrets == nullptr) {
        FUi->SecretNote->setText(
            QStringLiteral("No secret store is set up: the password of %1 was not kept.")
                .arg(Q(book.Title())));
        FUi->SecretNote->show();
        return then();
    }
    secrets->Write(SecretKey(book), password,
                   [page = QPointer<TAddressBookPage>(this), book,
                    then = std::move(then)](const QString& error) {
                       // QPointer becomes null when the page is destroyed before the store
                       // answers; nothing else runs then, `then` included.
                       if (page.isNull())
                           return;
                       // This flag only changes the password line of Details.
                       page->FStates[book.Number].PasswordStored = error.isEmpty();
                       if (!error.isEmpty()) {
                           page->FUi->SecretNote->setText(
                               QStringLiteral("The desktop's secret store did not take the "
                                              "password of %1 (%2). It is kept only in memory "
                                              "until Tovan ends, and asked for at its next start.")
                                   .arg(Q(book.Title()), error));
                           page->FUi->SecretNote->show();
                       }
                       page->ShowState();
                       then();
                   });
}

// Refreshing is set and the list redrawn before the call, because FRefresh may answer later. The
// callback keeps the number, not a pointer into FBooks, and QPointer drops an answer that arrives
// after the page is gone.
void TAddressBookPage::Refresh(const TAddressBook& book) {
    if (!FRefresh || !book.Enabled)
        return;
    FStates[book.Number].Refreshing = true;
    FillList(book.Number);
    FRefresh({book}, [page = QPointer<TAddressBookPage>(this),
                      number = book.Number](const std::vector<TRefreshOutcome>& outcomes) {
        if (!page.isNull())
            page->Refreshed(number, outcomes);
    });
}

// Refreshing is cleared even when no outcome is for this book. Among the outcomes for it, the last
// one wins, and success clears the error.
void TAddressBookPage::Refreshed(int number, const std::vector<TRefreshOutcome>& outcomes) {
    TState& state = FStates[number];
    state.Refreshing = false;
    for (const TRefreshOutcome& outcome : outcomes) {
        if (outcome.Book.Number != number)
            continue;
        state.Refreshed = outcome.Refreshed;
        state.Birthdays = outcome.Birthdays;
        state.Error = outcome.Succeeded ? QString() : outcome.Error;
    }
    // The selection may have moved during the refresh. It is kept; only when nothing is selected
    // does the refreshed book become current.
    const TAddressBook* selected = Selected();
    FillList(selected != nullptr ? selected->Number : number);
}
