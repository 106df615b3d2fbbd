// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "config/AddressBooks.h"

namespace Ui {
class AddressBookForm;
}
class TFileChooser;
class TPrompts;

// "Address book": one source of birthdays, its name, address (a web address, a .vcf file or a
// folder, chosen with the file and folder choosers), user name, password, pinned certificate
// and switch. It checks the input and hands the values back; it writes nothing itself.
//
//     TAddressBookForm form(prompts, files, this);
//     form.SetBook(book, /*passwordStored=*/true);
//     if (form.exec() == QDialog::Accepted)
//         save(form.Book(), form.Password()); // an empty password: keep the stored one
class TAddressBookForm : public QDialog {
    Q_OBJECT
public:
    TAddressBookForm(TPrompts& prompts, TFileChooser& files, QWidget* parent = nullptr);
    ~TAddressBookForm() override;

    // Fills the fields; `passwordStored` says that a password is kept already, so that an empty
    // field keeps it.
    void SetBook(const TAddressBook& book, bool passwordStored);
    // After OK: the fields, without blanks around them; the number is the one given.
    const TAddressBook& Book() const { return FBook; }
    // What was typed into the password field; empty when nothing was.
    QString Password() const;

public Q_SLOTS:
    void FileButClick();
    void FolderButClick();
    void OkButClick();

private:
    // The message of the first check the input fails, or an empty text.
    QString Check(const TAddressBook& book) const;

    std::unique_ptr<Ui::AddressBookForm> FUi;
    TPrompts& FPrompts;
    TFileChooser& FFiles;
    TAddressBook FBook;
};
