// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/EditBday2.h"

#include "base/TextFile.h"
#include "dialogs/BirthdayList.h"
#include "dialogs/addbd.h"
#include "model/AddressBookCache.h"
#include "model/DatabaseClass.h"
#include "model/VCardReader.h"
#include "platform/Desktop.h"
#include "platform/FileChooser.h"
#include "platform/Prompts.h"
#include "ui_EditBday2.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <functional>

namespace {

constexpr int kOneDatabaseWidth = 241;
constexpr int kTwoDatabaseWidth = 411;

QString FullText() {
    return QStringLiteral("The database is full: it holds %1 birthdays.")
        .arg(TTovanDatabase::Capacity);
}

QString NotCopiedText(int count) {
    return FullText() + QStringLiteral(" %1 birthdays were not added.").arg(count);
}

QString SaveChangesQuestion(const TTovanDatabase& database) {
    return QStringLiteral("Do you want to save changes to %1?")
        .arg(QString::fromStdString(database.GetFileName()));
}

} // namespace

QString TEditBirthdays2::FileFilter() {
    // "*" is every file here; "*.*" would hide the names without a dot.
    return QStringLiteral("Tovan Database (*.tvd);;All files (*)");
}

QString TEditBirthdays2::OpenFileFilter() {
    return QStringLiteral("Tovan Database (*.tvd);;vCard contacts (*.vcf *.vcard);;All files (*)");
}

QString TEditBirthdays2::ShortenPath(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    QString folder = fileName.left(slash + 1);
    const QString file = fileName.mid(slash + 1);
    const int fileLength = CharCount(file);
    if (CharCount(folder) + fileLength > 23) {
        const int kept = 20 - fileLength;
        folder = (kept > 0 ? LeftChars(folder, kept) : QString()) + QStringLiteral(".../");
    }
    return folder + file;
}

TEditBirthdays2::TEditBirthdays2(const TTovanDatabase& database, TPrompts& prompts,
                                 TFileChooser& files, TDesktop& desktop, const TDate& today,
                                 QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::EditBirthdays2>()), FPrompts(prompts),
      FFiles(files), FDesktop(desktop), FToday(today),
      FDatabase1(std::make_unique<TTovanDatabase>()) {
    FDatabase1->Assign(database);
    FProgramDir = QString::fromStdString(FDatabase1->GetProgramDir());
    FUi->setupUi(this);
    FSide1 = {FUi->TovanListBox1, FUi->TovaneLabel1, FUi->Change1, FUi->Remove1, {}, 30, 28};
    FSide2 = {FUi->TovanListBox2, FUi->TovaneLabel2, FUi->Change2, FUi->Remove2, {}, 19, 17};

    FUi->Okbut->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    FUi->CancBut->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Arrows from the source list to the target list; the first one stands right of its text.
    FUi->Add1to2->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    FUi->Add1to2->setLayoutDirection(Qt::RightToLeft);
    FUi->Add2to1->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));

    // A click changes the current row, the selection or both; either shows the entry.
    connect(FUi->TovanListBox1, &QListWidget::currentRowChanged, this,
            &TEditBirthdays2::TovanListBox1Click);
    connect(FUi->TovanListBox1, &QListWidget::itemSelectionChanged, this,
            &TEditBirthdays2::TovanListBox1Click);
    connect(FUi->TovanListBox2, &QListWidget::currentRowChanged, this,
            &TEditBirthdays2::TovanListBox2Click);
    connect(FUi->TovanListBox2, &QListWidget::itemSelectionChanged, this,
            &TEditBirthdays2::TovanListBox2Click);
    connect(FUi->Add1, &QPushButton::clicked, this, &TEditBirthdays2::Add1Click);
    connect(FUi->Change1, &QPushButton::clicked, this, &TEditBirthdays2::Change1Click);
    connect(FUi->Remove1, &QPushButton::clicked, this, &TEditBirthdays2::Remove1Click);
    connect(FUi->OpenBut, &QPushButton::clicked, this, &TEditBirthdays2::OpenButClick);
    connect(FUi->NewDatabaseBut, &QPushButton::clicked, this,
            &TEditBirthdays2::NewDatabaseButClick);
    connect(FUi->Save2But, &QPushButton::clicked, this, &TEditBirthdays2::Save2ButClick);
    connect(FUi->Add2, &QPushButton::clicked, this, &TEditBirthdays2::Add2Click);
    connect(FUi->Change2, &QPushButton::clicked, this, &TEditBirthdays2::Change2Click);
    connect(FUi->Remove2, &QPushButton::clicked, this, &TEditBirthdays2::Remove2Click);
    connect(FUi->Add1to2, &QPushButton::clicked, this, &TEditBirthdays2::Add1to2Click);
    connect(FUi->Add2to1, &QPushButton::clicked, this, &TEditBirthdays2::Add2to1Click);
    connect(FUi->Okbut, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->CancBut, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

TEditBirthdays2::~TEditBirthdays2() = default;

void TEditBirthdays2::FormCreate() {
    FSecondOpen = false;
    for (QWidget* widget : SecondSide())
        widget->hide();
    FUi->Save2But->hide();
    FUi->Save2But->setEnabled(false);
    FUi->SourceBut->hide();
    resize(kOneDatabaseWidth, height());

    FillList(FSide1); // the current row is now row 0
    ShowEntry(FSide1);
    const QString fileName = QString::fromStdString(FDatabase1->GetFileName());
    FUi->PrimLabel->setToolTip(PlainToolTip(fileName));
    FUi->PrimLabel->setText(QStringLiteral("Primary Database : ") + ShortenPath(fileName));
    RefreshButtons(FSide1);
}

void TEditBirthdays2::SetAddressBooks(const std::string& folder,
                                      const std::vector<TAddressBook>& books) {
    FSourceFolder = folder;
    FSources = books;
    delete FSourceMenu;
    FSourceMenu = nullptr;
    if (!books.empty()) {
        FSourceMenu = new QMenu(this);
        FSourceMenu->setObjectName(QStringLiteral("SourceMenu"));
        for (const TAddressBook& book : books) {
            QString title =
                QString::fromStdString(ControlCharactersVisible(CutWithEllipsis(book.Title(), 40)));
            QAction* item = FSourceMenu->addAction(title.replace(QLatin1Char('&'), "&&"));
            item->setObjectName(QStringLiteral("OpenSource%1").arg(book.Number));
            connect(item, &QAction::triggered, this,
                    [this, number = book.Number] { OpenSource(number); });
        }
    }
    FUi->SourceBut->setMenu(FSourceMenu);
    ShowSourceButton();
}

void TEditBirthdays2::ShowSourceButton() {
    FUi->SourceBut->setVisible(FSourceMenu != nullptr && !FSecondOpen);
}

std::vector<QWidget*> TEditBirthdays2::SecondSide() const {
    return {FUi->Add1to2, FUi->Add2to1,       FUi->Add2,         FUi->Change2,
            FUi->Remove2, FUi->TovanListBox2, FUi->TovaneLabel2, FUi->SecLabel};
}

TTovanDatabase* TEditBirthdays2::DatabaseOf(const TSide& side) const {
    return &side == &FSide1 ? FDatabase1.get() : FDatabase2.get();
}

void TEditBirthdays2::FillList(TSide& side) {
    side.RowMap = FillNameList(*side.List, *DatabaseOf(side));
}

void TEditBirthdays2::ShowEntry(TSide& side) {
    // Clearing the second list on closing it reports a selection change after its file is gone.
    if (!DatabaseOf(side))
        return;
    ShowCurrentEntry(*side.List, side.RowMap, *DatabaseOf(side), *side.Detail, side.MaxShown,
                     side.KeptWhenCut);
}

void TEditBirthdays2::RefreshButtons(TSide& side) {
    const QListWidgetItem* current = side.List->currentItem();
    const bool enabled = side.List->count() > 0 && current != nullptr && current->isSelected();
    const bool editable = &side == &FSide1 || !FSecondIsImport;
    side.Remove->setEnabled(enabled && editable);
    side.Change->setEnabled(enabled && editable);
    if (!enabled)
        side.Detail->clear();
}

std::vector<int> TEditBirthdays2::SelectedRows(const TSide& side) const {
    std::vector<int> rows;
    for (int row = 0; row < side.List->count(); ++row)
        if (side.List->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

void TEditBirthdays2::MoveCurrentRowDown(TSide& side) {
    const int next = side.List->currentRow() + 1;
    if (next < side.List->count()) {
        const QSignalBlocker quiet(side.List);
        side.List->setCurrentRow(next, QItemSelectionModel::NoUpdate);
    }
}

bool TEditBirthdays2::AddOn(TSide& side) {
    TTovanDatabase& database = *DatabaseOf(side);
    bool added = false;
    // A full database is refused before the user types a birthday that cannot be kept.
    if (database.Count() >= TTovanDatabase::Capacity) {
        FPrompts.Notice(this, FullText());
    } else {
        TAddBirthdayForm form(FPrompts, this);
        FDesktop.ShowModal(form);
        if (form.Accepted())
            added = database.AddBirthday(form.ResultName(), form.ResultDay(), form.ResultMonth(),
                                         form.ResultYear());
    }
    FillList(side);
    ShowEntry(side);
    RefreshButtons(side);
    return added;
}

bool TEditBirthdays2::ChangeOn(TSide& side) {
    TTovanDatabase& database = *DatabaseOf(side);
    const int row = side.List->currentRow();
    const int index =
        row >= 0 && row < static_cast<int>(side.RowMap.size()) ? side.RowMap[row] : -1;
    std::string name;
    int day = 0;
    int month = -1;
    int year = 0;
    std::unique_ptr<TAddBirthdayForm> form;
    if (database.GetBirthday(index, name, day, month, year))
        form = std::make_unique<TAddBirthdayForm>(FPrompts, name, day, month, year, this);
    else
        form = std::make_unique<TAddBirthdayForm>(FPrompts, this);
    FDesktop.ShowModal(*form);
    const bool changed =
        form->Accepted() && database.ChangeBirthday(index, form->ResultName(), form->ResultDay(),
                                                    form->ResultMonth(), form->ResultYear());
    form.reset();

    // The row number stays, even when the changed name now sorts elsewhere.
    FillList(side);
    if (row >= 0 && row < side.List->count()) {
        const QSignalBlocker quiet(side.List);
        side.List->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    }
    ShowEntry(side);
    RefreshButtons(side);
    return changed;
}

bool TEditBirthdays2::RemoveOn(TSide& side) {
    TTovanDatabase& database = *DatabaseOf(side);
    std::vector<int> marked;
    for (int row : SelectedRows(side)) {
        const int index = side.RowMap[row];
        const QString question = QStringLiteral("Are you sure you want to delete ") +
                                 QString::fromStdString(database.GetName(index));
        if (FPrompts.Ask(this, TPromptIcon::Warning, QString(), question, TPromptButtons::YesNo) ==
            TAnswer::Yes)
            marked.push_back(index);
    }
    // From the highest index down, so that each index still names the entry it was taken from.
    std::sort(marked.begin(), marked.end(), std::greater<int>());
    bool removed = false;
    for (int index : marked)
        removed = database.DeleteBirthday(index) || removed;
    FillList(side);
    ShowEntry(side);
    RefreshButtons(side);
    return removed;
}

void TEditBirthdays2::TovanListBox1Click() {
    ShowEntry(FSide1);
    RefreshButtons(FSide1);
}

void TEditBirthdays2::TovanListBox2Click() {
    ShowEntry(FSide2);
    RefreshButtons(FSide2);
}

void TEditBirthdays2::Add1Click() {
    AddOn(FSide1);
}

void TEditBirthdays2::Change1Click() {
    ChangeOn(FSide1);
}

void TEditBirthdays2::Remove1Click() {
    RemoveOn(FSide1);
}

void TEditBirthdays2::Add2Click() {
    if (FDatabase2 && !FSecondIsImport && AddOn(FSide2))
        MarkSecondChanged();
}

void TEditBirthdays2::Change2Click() {
    if (FDatabase2 && !FSecondIsImport && ChangeOn(FSide2))
        MarkSecondChanged();
}

void TEditBirthdays2::Remove2Click() {
    if (FDatabase2 && !FSecondIsImport && RemoveOn(FSide2))
        MarkSecondChanged();
}

void TEditBirthdays2::MarkSecondChanged() {
    FSecondChanged = true;
    FUi->Save2But->setEnabled(true);
}

void TEditBirthdays2::RestoreProgramDir() const {
    // The program's files are named relative to the data folder, and a file dialog may move
    // the current directory.
    if (!FProgramDir.isEmpty())
        QDir::setCurrent(FProgramDir);
}

void TEditBirthdays2::OpenButClick() {
    if (FSecondOpen) {
        CloseSecond();
        return;
    }
    // A name that does not exist yet opens as a new, empty database under that name.
    const QString fileName = FFiles.OpenOrNewFileName(this, QString(), OpenFileFilter());
    RestoreProgramDir();
    if (IsVCardFileName(fileName.toStdString())) {
        OpenImport(fileName);
    } else if (!fileName.isEmpty()) {
        auto database = std::make_unique<TTovanDatabase>();
        database->SetFileName(fileName.toStdString());
        try {
            if (database->LoadFromFile()) {
                FDatabase2 = std::move(database);
                EnterTwoDatabaseMode();
            } else {
                FPrompts.Notice(this, QStringLiteral("That is not a correct database"));
            }
        } catch (const TFileError& error) {
            FPrompts.Error(this, QString::fromStdString(error.what()));
        }
    }
    RefreshButtons(FSide1);
}

void TEditBirthdays2::NewDatabaseButClick() {
    const QString fileName = FFiles.SaveFileName(this, QString(), FileFilter());
    RestoreProgramDir();
    if (fileName.isEmpty())
        return;
    if (FileExists(fileName.toStdString())) {
        const QString question =
            QStringLiteral("This will delete the existing file %1. Are you sure?").arg(fileName);
        if (FPrompts.Ask(this, TPromptIcon::Warning, QString(), question,
                         TPromptButtons::YesCancel) != TAnswer::Yes)
            return;
    }
    // Nothing is written yet: an existing file is replaced only by the first save.
    FDatabase2 = std::make_unique<TTovanDatabase>();
    FDatabase2->SetFileName(fileName.toStdString());
    EnterTwoDatabaseMode();
}

void TEditBirthdays2::OpenImport(const QString& fileName) {
    TVCardContents contents;
    try {
        contents = ReadVCardFile(fileName.toStdString(), FToday);
    } catch (const TFileError& error) {
        FPrompts.Error(this, QString::fromStdString(error.what()));
        return;
    }
    auto database = std::make_unique<TTovanDatabase>();
    database->SetFileName(fileName.toStdString());
    int leftOut = 0;
    for (const TTovane& entry : contents.Birthdays)
        if (!database->AddBirthday(entry.Name, entry.Day, entry.Month, entry.Year))
            ++leftOut;
    const QString file = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    ShowReadOnly(std::move(database),
                 QStringLiteral("Advanced Birthday Control - import from %1 (read-only)")
                     .arg(QString::fromStdString(
                         ControlCharactersVisible(CutWithEllipsis(file.toStdString(), 40)))),
                 QStringLiteral("Import: ") + ShortenPath(fileName), PlainToolTip(fileName));

    // Cards without a birthday are the rule in an address book; only the rest is worth a word.
    if (contents.Refused.empty() && leftOut == 0 && !contents.Birthdays.empty())
        return;
    QStringList lines{QStringLiteral("%1 birthdays found in %2 contacts, %3 without a birthday.")
                          .arg(contents.Birthdays.size())
                          .arg(contents.Cards)
                          .arg(contents.WithoutBirthday)};
    if (leftOut > 0)
        lines << NotCopiedText(leftOut);
    constexpr std::size_t kListed = 10;
    if (!contents.Refused.empty())
        lines << QStringLiteral("%1 contacts were refused:").arg(contents.Refused.size());
    for (std::size_t i = 0; i < contents.Refused.size() && i < kListed; ++i) {
        const TVCardRefusal& refusal = contents.Refused[i];
        const std::string name = ControlCharactersVisible(CutWithEllipsis(refusal.Name, 40));
        lines << QString::fromStdString(
            (name.empty() ? "card " + std::to_string(refusal.Card) : name) + ": " + refusal.Reason);
    }
    if (contents.Refused.size() > kListed)
        lines << QStringLiteral("...");
    FPrompts.Notice(this, lines.join(QLatin1Char('\n')));
}

void TEditBirthdays2::OpenSource(int number) {
    const auto book = std::find_if(FSources.begin(), FSources.end(),
                                   [number](const TAddressBook& b) { return b.Number == number; });
    if (book == FSources.end() || FSecondOpen)
        return;
    TAddressBookCache cache;
    try {
        cache = ReadAddressBookCache(FSourceFolder, number, book->Url);
    } catch (const TFileError& error) {
        FPrompts.Error(this, QString::fromStdString(error.what()));
        return;
    }
    // No file name: nothing on this side can be written, least of all the cache.
    auto database = std::make_unique<TTovanDatabase>();
    for (const TCachedCollection& collection : cache.Collections)
        for (const TCachedCard& card : collection.Cards) {
            const TTovane& b = card.Birthday;
            database->AddBirthday(b.Name, b.Day, b.Month, b.Year);
        }
    const QString title =
        QString::fromStdString(ControlCharactersVisible(CutWithEllipsis(book->Title(), 40)));
    ShowReadOnly(
        std::move(database),
        QStringLiteral("Advanced Birthday Control - address book %1 (read-only)").arg(title),
        QStringLiteral("Address book: ") + title,
        PlainToolTip(QString::fromStdString(ControlCharactersVisible(book->Url))));
    RefreshButtons(FSide1);

    if (cache.Birthdays() > 0)
        return;
    QString text = cache.Refreshed.empty()
                       ? QStringLiteral("Tovan has not read the address book %1 yet.").arg(title)
                       : QStringLiteral("The address book %1 holds no birthdays.").arg(title);
    if (!cache.Error.empty())
        text += QStringLiteral(" Its last refresh failed: %1")
                    .arg(QString::fromStdString(ControlCharactersVisible(cache.Error)));
    FPrompts.Notice(this, text);
}

void TEditBirthdays2::ShowReadOnly(std::unique_ptr<TTovanDatabase> database, const QString& caption,
                                   const QString& label, const QString& toolTip) {
    FDatabase2 = std::move(database);
    FSecondIsImport = true;
    EnterTwoDatabaseMode();
    setWindowTitle(caption);
    FUi->SecLabel->setText(label);
    FUi->SecLabel->setToolTip(toolTip);
    for (QPushButton* button : {FUi->Add2, FUi->Add1to2})
        button->setEnabled(false);
}

void TEditBirthdays2::EnterTwoDatabaseMode() {
    resize(kTwoDatabaseWidth, height());
    for (QWidget* widget : SecondSide())
        widget->show();
    const QString fileName = QString::fromStdString(FDatabase2->GetFileName());
    FUi->SecLabel->setToolTip(PlainToolTip(fileName));
    FUi->SecLabel->setText(ShortenPath(fileName));
    FUi->NewDatabaseBut->hide();
    FUi->SourceBut->hide();
    FUi->Save2But->show();
    FillList(FSide2);
    ShowEntry(FSide2);
    FSecondOpen = true;
    FSecondChanged = false;
    FUi->Save2But->setEnabled(false);
    FUi->OpenBut->setText(QStringLiteral("Close &2nd"));
    RefreshButtons(FSide2);
}

void TEditBirthdays2::LeaveTwoDatabaseMode() {
    for (QWidget* widget : SecondSide())
        widget->hide();
    FUi->Save2But->hide();
    FUi->NewDatabaseBut->show();
    FDatabase2.reset();
    FSide2.RowMap.clear();
    FUi->TovanListBox2->clear();
    FUi->OpenBut->setText(QStringLiteral("Open &2nd"));
    FSecondOpen = false;
    ShowSourceButton();
    FSecondChanged = false;
    FSecondIsImport = false;
    setWindowTitle(QStringLiteral("Advanced Birthday Control"));
    for (QPushButton* button : {FUi->Add2, FUi->Add1to2})
        button->setEnabled(true);
    // The hidden side must leave the layout's minimum before the window can be narrowed.
    layout()->activate();
    resize(kOneDatabaseWidth, height());
}

bool TEditBirthdays2::SaveSecond() {
    try {
        FDatabase2->SaveToFile();
    } catch (const TFileError& error) {
        FPrompts.Error(this, QString::fromStdString(error.what()));
        return false;
    }
    FSecondChanged = false;
    FUi->Save2But->setEnabled(false);
    return true;
}

void TEditBirthdays2::CloseSecond() {
    if (FSecondChanged) {
        const TAnswer answer =
            FPrompts.Ask(this, TPromptIcon::None, QString(), SaveChangesQuestion(*FDatabase2),
                         TPromptButtons::YesNoCancel);
        if (answer == TAnswer::Cancel)
            return;
        // A failed write leaves the second database open with its changes.
        if (answer == TAnswer::Yes && !SaveSecond())
            return;
    }
    LeaveTwoDatabaseMode();
    RefreshButtons(FSide1);
}

void TEditBirthdays2::Save2ButClick() {
    // An address book shown on the right is never written.
    if (FDatabase2 && !FSecondIsImport)
        SaveSecond();
}

void TEditBirthdays2::Add1to2Click() {
    if (!FDatabase2 || FSecondIsImport)
        return;
    int notAdded = 0;
    for (int row : SelectedRows(FSide1)) {
        std::string name;
        int day = 0;
        int month = 0;
        int year = 0;
        if (!FDatabase1->GetBirthday(FSide1.RowMap[row], name, day, month, year))
            continue;
        if (!FDatabase2->HasBirthday(name, day, month, year) &&
            !FDatabase2->AddBirthday(name, day, month, year))
            ++notAdded;
        // Also a duplicate that was skipped counts as a change.
        MarkSecondChanged();
    }
    FillList(FSide2);
    MoveCurrentRowDown(FSide1);
    ShowEntry(FSide2);
    RefreshButtons(FSide1);
    RefreshButtons(FSide2);
    if (notAdded > 0)
        FPrompts.Notice(this, NotCopiedText(notAdded));
}

void TEditBirthdays2::Add2to1Click() {
    if (!FDatabase2)
        return;
    int added = 0;
    int skipped = 0;
    int notAdded = 0;
    for (int row : SelectedRows(FSide2)) {
        std::string name;
        int day = 0;
        int month = 0;
        int year = 0;
        if (!FDatabase2->GetBirthday(FSide2.RowMap[row], name, day, month, year))
            continue;
        if (FDatabase1->HasBirthday(name, day, month, year))
            ++skipped;
        else if (FDatabase1->AddBirthday(name, day, month, year))
            ++added;
        else
            ++notAdded;
    }
    FillList(FSide1);
    MoveCurrentRowDown(FSide2);
    ShowEntry(FSide1);
    QString message =
        QStringLiteral("%1 birthdays added, %2 birthdays already existed and were skipped")
            .arg(added)
            .arg(skipped);
    if (notAdded > 0)
        message += QLatin1Char('\n') + NotCopiedText(notAdded);
    FPrompts.Notice(this, message);
    RefreshButtons(FSide1);
    RefreshButtons(FSide2);
}

bool TEditBirthdays2::FormClose() {
    if (!FSecondOpen)
        return true;
    if (FSecondChanged &&
        FPrompts.Ask(this, TPromptIcon::None, QString(), SaveChangesQuestion(*FDatabase2),
                     TPromptButtons::YesNo) == TAnswer::Yes &&
        !SaveSecond())
        return false;
    LeaveTwoDatabaseMode();
    return true;
}

void TEditBirthdays2::done(int result) {
    // A failed write of the second database keeps the dialog open with its changes, and the
    // caller's exec() does not return yet.
    if (!FormClose())
        return;
    QDialog::done(result);
}

void TEditBirthdays2::CommitTo(TTovanDatabase& target) {
    if (!FDatabase1)
        return;
    target.Assign(*FDatabase1);
    FDatabase1.reset();
}
