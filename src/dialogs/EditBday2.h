// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "base/Date.h"
#include "config/AddressBooks.h"

namespace Ui {
class EditBirthdays2;
}
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class TDesktop;
class TFileChooser;
class TPrompts;
class TTovanDatabase;

// "Advanced Birthday Control": the whole database as a sorted list of names with Add, Change
// and Remove, and beside it, on demand, a second database file with copying both ways.
//
// The primary side works on a copy of the caller's database; the caller takes it back only
// after OK. The second database is a file of its own, written by its Save button or by the
// questions when it is closed, whatever the dialog's result. The main window does:
//
//     TEditBirthdays2 dialog(database, prompts, files, Today(), this);
//     if (dialog.exec() == QDialog::Accepted) {
//         dialog.CommitTo(database);
//         database.SaveToFile(); // a TFileError goes to an error box
//     }
//     BuildDisplay(); // whatever the result
//
// A failed write of the second database while closing keeps the dialog open, so exec()
// returns only after the second database is dealt with.
class TEditBirthdays2 : public QDialog {
    Q_OBJECT
public:
    // `database` is copied (entries, file name, data folder); `prompts`, `files` and `desktop`
    // (which shows the add/change form) are not owned and must outlive the dialog. `today`
    // judges the birth years of an address book.
    TEditBirthdays2(const TTovanDatabase& database, TPrompts& prompts, TFileChooser& files,
                    TDesktop& desktop, const TDate& today, QWidget* parent = nullptr);
    ~TEditBirthdays2() override;

    // The address books whose cached birthdays "Address book" offers to show on the right, read
    // only, and the data folder that holds their caches. Without any, the button is hidden.
    void SetAddressBooks(const std::string& folder, const std::vector<TAddressBook>& books);

    // Makes `target` a copy of the working copy and drops the working copy. Call once, after
    // exec() returned QDialog::Accepted.
    void CommitTo(TTovanDatabase& target);

    // The working copy (null after CommitTo) and the second database (null while none is open).
    const TTovanDatabase* Database1() const { return FDatabase1.get(); }
    const TTovanDatabase* Database2() const { return FDatabase2.get(); }
    bool SecondOpen() const { return FSecondOpen; }
    bool SecondChanged() const { return FSecondChanged; }
    // The second side shows the birthdays of an address book (a vCard file, or the cache of an
    // address book of the settings): they can be copied to the primary side, but neither edited
    // nor saved.
    bool SecondIsImport() const { return FSecondIsImport; }

    // A file name cut to about 23 characters for the path labels: the start of its folder,
    // ".../" and the whole file part.
    static QString ShortenPath(const QString& fileName);

    // The filter of the Save dialog of Create New.
    static QString FileFilter();
    // The filter of the Open dialog of Open 2nd: databases, then address books.
    static QString OpenFileFilter();

public Q_SLOTS:
    void TovanListBox1Click();
    void Add1Click();
    void Change1Click();
    void Remove1Click();
    void OpenButClick();
    void NewDatabaseButClick();
    void Save2ButClick();
    void TovanListBox2Click();
    void Add2Click();
    void Change2Click();
    void Remove2Click();
    void Add1to2Click();
    void Add2to1Click();

    // Every closing (OK, Cancel, Escape, close box) passes FormClose first.
    void done(int result) override;

private:
    // The controls and row map of one list; side 1 is the working copy, side 2 the second file.
    struct TSide {
        QListWidget* List = nullptr;
        QLabel* Detail = nullptr;
        QPushButton* Change = nullptr;
        QPushButton* Remove = nullptr;
        std::vector<int> RowMap; // RowMap[row] = database index of the entry shown in that row
        int MaxShown = 0;        // longest detail text shown whole
        int KeptWhenCut = 0;     // characters kept before ".." when it is longer
    };

    void FormCreate();
    // The controls shown only in two-database mode (Save2But has its own rule).
    std::vector<QWidget*> SecondSide() const;
    TTovanDatabase* DatabaseOf(const TSide& side) const;
    void FillList(TSide& side);
    void ShowEntry(TSide& side);
    void RefreshButtons(TSide& side);
    std::vector<int> SelectedRows(const TSide& side) const;
    void MoveCurrentRowDown(TSide& side);
    // Add, Change and Remove on one side; true when the database changed.
    bool AddOn(TSide& side);
    bool ChangeOn(TSide& side);
    bool RemoveOn(TSide& side);

    void EnterTwoDatabaseMode();
    // Opens the birthdays of a vCard file as a second side that is only copied from.
    void OpenImport(const QString& fileName);
    // The same for the cached birthdays of address book `number`; its cache is only read.
    void OpenSource(int number);
    // Shows `database` as that read-only second side.
    void ShowReadOnly(std::unique_ptr<TTovanDatabase> database, const QString& caption,
                      const QString& label, const QString& toolTip);
    void ShowSourceButton();
    void LeaveTwoDatabaseMode();
    void CloseSecond();
    void MarkSecondChanged();
    // Writes the second database; false (after an error box) when the write failed.
    bool SaveSecond();
    // False when the second database could not be saved and the dialog must stay open.
    bool FormClose();
    void RestoreProgramDir() const;

    std::unique_ptr<Ui::EditBirthdays2> FUi;
    TPrompts& FPrompts;
    TFileChooser& FFiles;
    TDesktop& FDesktop;
    TDate FToday;
    std::unique_ptr<TTovanDatabase> FDatabase1;
    std::unique_ptr<TTovanDatabase> FDatabase2;
    QString FProgramDir;
    TSide FSide1;
    TSide FSide2;
    bool FSecondOpen = false;
    bool FSecondChanged = false;
    bool FSecondIsImport = false;
    std::string FSourceFolder;
    std::vector<TAddressBook> FSources;
    QMenu* FSourceMenu = nullptr;
};
