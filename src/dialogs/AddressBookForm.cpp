// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AddressBookForm.h"

#include "base/TextFile.h"
#include "platform/AddressBookRules.h"
#include "platform/FileChooser.h"
#include "platform/Prompts.h"
#include "ui_AddressBookForm.h"

namespace {

// QString::trimmed removes leading and trailing whitespace, line breaks included, so Check only
// sees control characters that sit inside a field.
std::string Field(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

} // namespace

// The closing SetBook gives FBook and the fields defined values before any caller sets a book.
TAddressBookForm::TAddressBookForm(TPrompts& prompts, TFileChooser& files, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::AddressBookForm>()), FPrompts(prompts),
      FFiles(files) {
    FUi->setupUi(this);
    connect(FUi->FileBut, &QPushButton::clicked, this, &TAddressBookForm::FileButClick);
    connect(FUi->FolderBut, &QPushButton::clicked, this, &TAddressBookForm::FolderButClick);
    connect(FUi->OkBut, &QPushButton::clicked, this, &TAddressBookForm::OkButClick);
    // Cancel rejects the dialog without touching FBook.
    connect(FUi->CancBut, &QPushButton::clicked, this, &QDialog::reject);
    SetBook(TAddressBook{}, false);
}

TAddressBookForm::~TAddressBookForm() = default;

// FBook keeps the fields the form has no edit for, such as the number, so that OkButClick can
// start from it. The password edit is always emptied; the "unchanged" hint tells the user that
// leaving it empty keeps the stored password.
void TAddressBookForm::SetBook(const TAddressBook& book, bool passwordStored) {
    FBook = book;
    FUi->NameEdit->setText(QString::fromStdString(book.Name));
    FUi->UrlEdit->setText(QString::fromStdString(book.Url));
    FUi->UserEdit->setText(QString::fromStdString(book.User));
    FUi->PasswordEdit->clear();
    FUi->FingerprintEdit->setText(QString::fromStdString(book.Fingerprint));
    FUi->EnabledCheck->setChecked(book.Enabled);
    FUi->PasswordEdit->setPlaceholderText(passwordStored ? QStringLiteral("unchanged") : QString());
}

QString TAddressBookForm::Password() const {
    return FUi->PasswordEdit->text();
}

// An empty result from the chooser leaves the typed address as it is.
void TAddressBookForm::FileButClick() {
    const QString file = FFiles.OpenFileName(
        this, QString(), QStringLiteral("vCard contacts (*.vcf *.vcard);;All files (*)"));
    if (!file.isEmpty())
        FUi->UrlEdit->setText(file);
}

void TAddressBookForm::FolderButClick() {
    const QString folder = FFiles.FolderName(this, QString());
    if (!folder.isEmpty())
        FUi->UrlEdit->setText(folder);
}

// The checks run in order and the first one that fails gives the message: an empty address, then
// control characters in the four text fields, then in the password (which is not trimmed), then
// AddressProblem.
QString TAddressBookForm::Check(const TAddressBook& book) const {
    if (book.Url.empty())
        return QStringLiteral("Please type the address of the address book, or choose a file or "
                              "a folder.");
    const std::pair<const char*, const std::string*> fields[] = {
        {"name", &book.Name},
        {"address", &book.Url},
        {"user name", &book.User},
        {"certificate fingerprint", &book.Fingerprint}};
    for (const auto& [what, text] : fields)
        if (HasControlCharacter(*text))
            return QStringLiteral("The %1 holds a line break or another control character.")
                .arg(QLatin1String(what));
    if (HasControlCharacter(Password().toStdString()))
        return QStringLiteral("The password holds a line break or another control character.");
    const QString problem = AddressProblem(book);
    if (!problem.isEmpty())
        return QStringLiteral("This address book cannot be read as it is: %1.").arg(problem);
    return QString();
}

void TAddressBookForm::OkButClick() {
    // Starting from FBook carries over the fields that are not on the form. On a failed check
    // FBook stays as it was and the dialog stays open.
    TAddressBook book = FBook;
    book.Name = Field(FUi->NameEdit);
    book.Url = Field(FUi->UrlEdit);
    book.User = Field(FUi->UserEdit);
    book.Fingerprint = Field(FUi->FingerprintEdit);
    book.Enabled = FUi->EnabledCheck->isChecked();
    const QString fault = Check(book);
    if (!fault.isEmpty()) {
        FPrompts.Notice(this, fault);
        return;
    }
    FBook = std::move(book);
    // Book() only returns the new values once every check has passed.
    accept();
}
