// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/AddressBooks.h"
#include "platform/AddressBookRefresh.h"
#include "platform/Platform.h"

namespace Ui {
class AddressBookPage;
}

// The page "Address books" of the View settings: the address books whose birthdays are shown
// with the user's own, each with its state (last refresh, birthdays, last error), and Add,
// Change, Remove and Refresh.
//
// Like a countdown date, a change takes effect at once and Cancel of the dialog does not undo
// it: each address book is a section of the settings file, written in one atomic replace that
// keeps the other sections, and its password goes to the secret store, never into a file.
// Where no secret store takes it, it is kept in memory until the program ends, and the page
// says so.
class TAddressBookPage : public QWidget {
    Q_OBJECT
public:
    // Refreshes the given address books and hands over how each went: the main window's
    // refresh, so that its lines follow.
    using TRefresh =
        std::function<void(const std::vector<TAddressBook>&, TAddressBookRefresh::TDone)>;

    // `platform`'s services are not owned and must outlive the page.
    explicit TAddressBookPage(const TPlatform& platform, QWidget* parent = nullptr);
    ~TAddressBookPage() override;

    // Reads the address books of the settings file in `folder` (the data folder) and the state
    // of their caches. Without `refresh` nothing is refreshed from the page.
    void Load(const std::string& folder, TRefresh refresh);
    const std::vector<TAddressBook>& Books() const { return FBooks; }

public Q_SLOTS:
    void SourceListClick();
    void AddSourceButClick();
    void ChangeSourceButClick();
    void RemoveSourceButClick();
    void RefreshSourceButClick();

private:
    struct TState {
        std::string Refreshed; // when its cache was last read whole, UTC; empty: never
        int Birthdays = 0;
        QString Error; // why the last refresh failed
        bool Refreshing = false;
        bool PasswordStored = false; // written to the secret store from this page
    };

    const TAddressBook* Selected() const;
    void FillList(int selectNumber);
    void ShowState();
    QString Details(const TAddressBook& book, const TState& state) const;
    void ReadState(const TAddressBook& book);
    // Opens the form on `book`; false when it was cancelled.
    bool Edit(TAddressBook& book, QString& password, bool passwordStored);
    // Writes `book` into the settings file; false after an error box.
    bool Save(const TAddressBook& book);
    // Puts the typed password under the book's key (and forgets the one under `oldKey`), then
    // runs `then`.
    void StorePassword(const TAddressBook& book, const QString& password, const QString& oldKey,
                       std::function<void()> then);
    // StorePassword, then a refresh of `book` when `refresh` is set and it is switched on.
    void StoreAndRefresh(const TAddressBook& book, const QString& password, const QString& oldKey,
                         bool refresh);
    void Refresh(const TAddressBook& book);
    void Refreshed(int number, const std::vector<TRefreshOutcome>& outcomes);

    std::unique_ptr<Ui::AddressBookPage> FUi;
    TPlatform FPlatform;
    std::string FFolder;
    TRefresh FRefresh;
    std::vector<TAddressBook> FBooks;
    std::map<int, TState> FStates;
};
