// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "dialogs/AddressBookPage.h"
#include "platform/Platform.h"

namespace Ui {
class Days;
}
class QCheckBox;
class QLabel;
struct TCounterSettings;
struct TSettings;
class TTovanDatabase;

// "View": what the main window shows, how the window and the tray icon behave, the birthday
// sound, the output language and the start-up entry, on five pages; a sixth lists the address
// books whose birthdays are shown as well.
//
// It works on the caller's settings object. The controls are copied back only by
// SaveToSettings, after OK; three choices take effect at once and stay after Cancel: a
// countdown date chosen with a "Settings" button and a sound file chosen with "select" (both
// written into the settings object), and adding or removing the start-up entry. Address books
// added, changed or removed on their page are written to the settings file at once. The main
// window does:
//
//     TDays dialog(platform, exeName, this);
//     dialog.LoadFromSettings(settings);
//     dialog.SetDatabase(database);
//     dialog.SetAddressBooks(dataFolder, refresh);
//     if (dialog.exec() == QDialog::Accepted)
//         fault = dialog.SaveToSettings(settings); // a fault stops here: no rebuild, no save
//     // then, whatever the result: back to the data folder, rebuild, restyle, store the
//     // position and save the settings
//
// Files are named relative to the current directory, the data folder.
class TDays : public QDialog {
    Q_OBJECT
public:
    // `platform`'s services are not owned and must outlive the dialog; `exeName` is the
    // program that the start-up entry starts.
    TDays(const TPlatform& platform, QString exeName, QWidget* parent = nullptr);
    ~TDays() override;

    // Remembers `settings` (which must outlive the dialog) and fills every control from it.
    void LoadFromSettings(TSettings& settings);
    // Remembers the birthdays that the countdown date chooser offers.
    void SetDatabase(const TTovanDatabase& database);
    // Fills the page "Address books" from the settings file and caches in `folder`, the data
    // folder; `refresh` is the main window's refresh of address books.
    void SetAddressBooks(const std::string& folder, TAddressBookPage::TRefresh refresh);
    // Copies the controls into `settings`, the object given to LoadFromSettings, in a fixed
    // order. A number field whose text is not a whole number stops the copy there: the
    // settings before it are stored, the later ones keep their values, and the result is
    // "'<text>' is not a valid integer value". Empty when everything was stored.
    QString SaveToSettings(TSettings& settings);

    // "day-month-year: title", a title of 26 characters or more cut to 23 and " ...".
    static QString CountdownText(const TCounterSettings& counter);
    // The part of `path` after its last "/" (all of it when it holds none).
    static QString FileNameOnly(const QString& path);
    // Both choices of the sound file chooser.
    static QString SoundFilter();

public Q_SLOTS:
    void CMoonClick();
    void CDateClick();
    void CInTraybarClick();
    void CHideBdaysClick();
    void CPlaySoundClick();
    void CNotifyClick();
    void SetCountBut1Click();
    void SetCountBut2Click();
    void SetCountBut3Click();
    void selectbutClick();
    void testbutClick();
    void Label14Click();
    void updateLanguagelistClick();
    void AddToRegButClick();
    void RemoveFromRegButClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void SetCountButClick(int counter);
    void ShowCountdown(int counter);
    void FillLanguages();
    void ShowRegistered(bool registered);
    void SoundFailed(const QString& reason);

    std::unique_ptr<Ui::Days> FUi;
    TAddressBookPage* FAddressBooks = nullptr;
    TPlatform FPlatform;
    QString FExeName;
    TSettings* FSettings = nullptr;
    const TTovanDatabase* FDatabase = nullptr;
    // The sound file chooser's last choice within this dialog.
    QString FLastSoundFile;
    bool FTestPlayed = false;
    bool FPlaced = false;
};
