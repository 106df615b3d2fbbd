// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's life: construction, the start-up sequence and the close.
#include "mainwindow/tovan.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "config/TaalUnit.h"
#include "base/TextFile.h"
#include "dialogs/StartupRegistration.h"
#include "platform/TaskbarHint.h"
#include "mainwindow/TrayIcon.h"
#include "mainwindow/WindowPlace.h"
#include "model/DatabaseLoad.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/Prompts.h"
#include "platform/SoundPlayer.h"
#include "platform/TrayShell.h"

namespace {

constexpr const char* kOldDatabaseBackup = "tovan.odb";
constexpr const char* kOldListFile = "tovan.lst";
constexpr const char* kColourLinesMarker = "quendlix";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Renames or deletes a file; a failure throws TFileError with the system's reason.
void RenameFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw TFileError("Unable to rename " + from + " to " + to, std::strerror(errno));
}

void DeleteFile(const std::string& fileName) {
    if (std::remove(fileName.c_str()) != 0)
        throw TFileError("Unable to delete " + fileName, std::strerror(errno));
}

} // namespace

TTovanForm::TTovanForm(const TPlatform& platform, QString programDir, QString exeName,
                       QWidget* parent)
    : QMainWindow(parent), ShowModal([](QDialog& dialog) { return dialog.exec(); }),
      // exit(), not quit(): Qt 6's quit() first closes every window, which would run FormClose.
      Quit([] { QCoreApplication::exit(0); }), ScreenArea([this] {
          const QScreen* shown = screen();
          return shown ? shown->availableGeometry() : QRect();
      }),
      SkipTaskbar([this](bool skip) { SetSkipTaskbar(this, skip); }), Platform(platform),
      Teksten(std::make_unique<TTeksten>()), ExeName(std::move(exeName)),
      ProgramDir(std::move(programDir)) {
    setObjectName(QStringLiteral("TovanForm"));
    setWindowTitle(QStringLiteral("Tovan"));
    QFont own(QStringLiteral("Courier New"));
    own.setPixelSize(13);
    setFont(own);

    // The window is exactly as large as its lines (and the menu bar when shown).
    Lines = new QWidget(this);
    Lines->setObjectName(QStringLiteral("Lines"));
    Lines->setAutoFillBackground(true);
    Lines->installEventFilter(this);
    setCentralWidget(Lines);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    CreateTimers();
    CreateMenus();
    CreateTrayIcon();

    connect(Platform.Sound, &TSoundPlayer::Failed, this, [this](const QString& reason) {
        SoundPlaying = false;
        // The file name comes from tovan.ini: it passes the filter of all of tovan's messages.
        std::cerr << ControlCharactersVisible("tovan: cannot play " + Settings.SoundFile + ": " +
                                              reason.toStdString())
                  << std::endl;
    });
    // A click on a notification opens the window as the tray's "View birthdays" does.
    if (Platform.Notifier != nullptr)
        connect(Platform.Notifier, &TNotifier::Activated, this, &TTovanForm::Viewbirthdays1Click);
}

TTovanForm::~TTovanForm() = default;

TDate TTovanForm::Today() const {
    const QDate date = Platform.Clock->Now().date();
    return TDate{date.year(), date.month(), date.day()};
}

// Positions are those of the client area: before the first showing Qt does not know the
// frame, and a frame position stored at close would creep by the title bar at every start.
int TTovanForm::Left() const {
    return geometry().x();
}

int TTovanForm::Top() const {
    return geometry().y();
}

void TTovanForm::Place(int left, int top) {
    setGeometry(left, top, width(), height());
}

void TTovanForm::ShowFileError(const TFileError& error) {
    Platform.Prompts->Error(this, Q(error.what()));
}

QPoint TTovanForm::ShiftOntoScreen() const {
    const QRect area = ScreenArea();
    if (area.isEmpty())
        return {};
    const QRect frame = frameGeometry();
    return KeepInside(frame, area) - frame.topLeft();
}

// A position off the screen would bring the window back where nobody can reach it; a window
// larger than the screen is stored at the screen's corner. The off-screen left of a hidden
// start stays: the settings store turns it into its default.
void TTovanForm::StorePosition() {
    Settings.Left = Left();
    Settings.Top = Top();
    const QPoint shift = ShiftOntoScreen();
    if (Settings.Left != kOffScreenLeft)
        Settings.Left += shift.x();
    Settings.Top += shift.y();
}

// A position stored on a monitor that is gone, or a window that grew past the screen's edge
// (a large font), is pulled back within reach. A hidden start stays off screen.
void TTovanForm::KeepOnScreen() {
    if (Left() == kOffScreenLeft)
        return;
    // The window takes the size of its new lines now, not when the layout gets to it.
    layout()->activate();
    const QPoint shift = ShiftOntoScreen();
    if (!shift.isNull())
        Place(Left() + shift.x(), Top() + shift.y());
}

void TTovanForm::SavePositionAndSettings() {
    StorePosition();
    try {
        SaveSettings(Settings);
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
}

void TTovanForm::EnterProgramDir() {
    if (!QDir::setCurrent(ProgramDir))
        Platform.Prompts->Error(this,
                                QStringLiteral("Unable to open the folder %1").arg(ProgramDir));
}

void TTovanForm::FormCreate() {
    FStarting = true;
    StartUp();
    FStarting = false;
}

void TTovanForm::EndSession() {
    if (!FStarting) {
        close();
        return;
    }
    // The boxes give their Escape answers, which start-up does not act on: each step after a
    // box looks at FStartupEnded first.
    FStartupEnded = true;
    CloseModalWindows();
}

void TTovanForm::StartUp() {
    // The window stays hidden until the program shows it; it never gets a taskbar button
    // (showEvent) and minimising leads to the tray (changeEvent).
    hide();
    EnterProgramDir();
    // Saves cut short by a kill or a power loss leave their temporary files; the program holds
    // the single-instance lock here, so none of them belongs to a save still running.
    RemoveStaleTempFiles(ProgramDir.toStdString());
    FlagFrame = 2;
    const TDate today = Today();

    // Settings; the first run asks, a later one warns of a missing database.
    int version = 3;
    try {
        version = SettingsFileVersion();
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
    if (FStartupEnded)
        return;
    if (version == 1)
        ConvertOldSettings(today);
    else
        LoadStartSettings(today);
    if (FStartupEnded)
        return;

    if (version == 0) {
        About1Click();
        if (FStartupEnded)
            return;
        const TAnswer answer =
            Platform.Prompts->Ask(this, TPromptIcon::Information, QString(),
                                  QStringLiteral("Do you want Windows to launch Tovan at startup?"),
                                  TPromptButtons::YesNo);
        if (FStartupEnded)
            return;
        if (answer == TAnswer::Yes)
            AddToStartup();
    } else if (!FileExists(Settings.DatabaseFile)) {
        Platform.Prompts->Notice(this, QStringLiteral("Warning! Tovan database %1 not found. "
                                                      "Empty database will be created.")
                                           .arg(Q(Settings.DatabaseFile)));
    }
    if (FStartupEnded)
        return;

    // The texts file itself is written by the first build.
    if (!TextsFileExists())
        Platform.Prompts->Notice(
            this, QStringLiteral("There was no Tovan textfile found. The default file with "
                                 "English texts will be created. Check the website for more "
                                 "languages."));
    if (FStartupEnded)
        return;

    // Place the window and arm the move into the tray.
    Place(Settings.Left, Settings.Top);
    PutToTrayTimer->setInterval(std::clamp(Settings.TraySeconds, 0, 2000000) * 1000);
    if (Settings.HideBirthdays && Settings.TraySeconds == 0) {
        Place(kOffScreenLeft, Top());
        PutToTrayTimer->setInterval(1);
        // A window shown off screen may be pulled back by the window manager, so it is not
        // shown at all; without a tray to go to it must stay reachable.
        FStartsHidden = Platform.Tray->Available();
    }
    if (Settings.HideBirthdays)
        PutToTrayTimer->start();

    CheckStartupFiles();
    if (FStartupEnded)
        return;
    LoadDatabase();
    if (FStartupEnded)
        return;
    LoadAddressBooks();

    BuildDisplay();
    if (FStartupEnded)
        return;
    StartSound();
    StartCloseDown();
    ApplyWindowStyle();
    CheckNotices();
    // After the window is up: the network is never waited for.
    if (AddressBookRefresh != nullptr)
        QTimer::singleShot(0, this, &TTovanForm::RefreshAddressBooks);
}

void TTovanForm::TrayChanged() {
    const bool available = Platform.Tray->Available();
    Gototraybar1->setEnabled(available);
    Gototray1->setEnabled(available);
    SkipTaskbar(available && TrayIcon->Active());
}

void TTovanForm::LoadStartSettings(const TDate& today) {
    try {
        LoadSettings(Settings, today);
        return;
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
    // The file could not be read or the one key not written back: take what it holds (or the
    // defaults) without writing.
    try {
        LoadSettings(Settings, today, kSettingsFileName, /*writeBack=*/false);
    } catch (const TFileError&) {
        LoadSettings(Settings, today, std::string(), /*writeBack=*/false);
    }
}

void TTovanForm::ConvertOldSettings(const TDate& today) {
    bool complete = true;
    try {
        ImportOldSettings(Settings, today);
    } catch (const std::runtime_error& e) {
        Platform.Prompts->Error(this, Q(e.what()));
        complete = false;
    }
    if (FStartupEnded)
        return;
    MigrateStartupEntry();
    if (FStartupEnded)
        return;

    // A file that did not read to its end is kept as a copy before it is replaced.
    if (!complete) {
        std::string copy;
        if (!KeepCopy(kSettingsFileName, copy))
            return;
        Platform.Prompts->Notice(
            this, QStringLiteral("The old settings file was kept as %1.").arg(Q(copy)));
        if (FStartupEnded)
            return;
    }
    try {
        DeleteFile(kSettingsFileName);
    } catch (const TFileError& e) {
        ShowFileError(e);
        return;
    }
    try {
        SaveSettings(Settings);
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
}

// Copies `fileName` beside itself as "<name>.unreadable" (or ".unreadable.1", ".2", ...);
// `copyName` gets the copy's full path. A failure is shown and gives false.
bool TTovanForm::KeepCopy(const std::string& fileName, std::string& copyName) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path source = fs::absolute(fileName, error);
    for (int n = 0; !error; ++n) {
        fs::path target = source;
        target += ".unreadable";
        if (n > 0)
            target += "." + std::to_string(n);
        if (fs::exists(target, error) || error)
            continue;
        fs::copy_file(source, target, fs::copy_options::none, error);
        if (!error) {
            copyName = target.string();
            return true;
        }
    }
    Platform.Prompts->Error(
        this, QStringLiteral("Unable to keep a copy of %1: %2. The file is not rewritten now.")
                  .arg(Q(fileName), Q(error.message())));
    return false;
}

void TTovanForm::CheckStartupFiles() {
    if (FileExists(kColourLinesMarker))
        ColourLines = true;
    if (FileExists(kOldListFile) &&
        Platform.Prompts->Ask(this, TPromptIcon::Information, QString(),
                              QStringLiteral("I found `tovan.lst`!\n"
                                             "Do you want to delete this ?\n"
                                             "(if no, run tovanto2, to translate the file to a "
                                             "new Tovan database)"),
                              TPromptButtons::YesNo) == TAnswer::Yes &&
        !FStartupEnded) {
        try {
            DeleteFile(kOldListFile);
        } catch (const TFileError& e) {
            ShowFileError(e);
        }
    }
    TurningAllowed = true;
    Stopturning->setEnabled(false);
}

void TTovanForm::AddToStartup() {
    ::AddToStartup(*Platform.Startup, *Platform.Prompts, this, ExeName);
}

void TTovanForm::MigrateStartupEntry() {
    ::MigrateStartupEntry(*Platform.Startup, *Platform.Prompts, this, ExeName);
}

void TTovanForm::LoadDatabase() {
    Database.SetFileName(Settings.DatabaseFile);
    Database.SetProgramDir(ProgramDir.toStdString());

    // Nothing that could not be read is replaced by the save below.
    bool save = true;
    try {
        switch (LoadOrImport(Database)) {
        case TLoadResult::Loaded:
            break;
        case TLoadResult::OldFormat:
            save = BackUpOldDatabase();
            break;
        case TLoadResult::Unreadable:
        case TLoadResult::TooMany: {
            Platform.Prompts->Error(this, QStringLiteral("Error reading database"));
            if (FStartupEnded)
                return;
            std::string copy;
            save = KeepCopy(Database.GetFileName(), copy);
            if (save)
                Platform.Prompts->Notice(
                    this, QStringLiteral("Tovan goes on with the birthdays it could read (%1). "
                                         "The database as it was is kept in %2.")
                              .arg(Database.Count())
                              .arg(Q(copy)));
            break;
        }
        }
    } catch (const TFileError& e) {
        ShowFileError(e);
        save = false;
    }
    if (!save || FStartupEnded)
        return;
    try {
        Database.SaveToFile();
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
}

// The database read in the earlier format becomes the backup "tovan.odb", unless a backup
// exists and the user keeps it. False when the old file could not be moved aside.
bool TTovanForm::BackUpOldDatabase() {
    const std::string name = Database.GetFileName();
    try {
        if (!FileExists(kOldDatabaseBackup)) {
            RenameFile(name, kOldDatabaseBackup);
            return true;
        }
        const TAnswer answer = Platform.Prompts->Ask(
            this, TPromptIcon::Information, QString(),
            QStringLiteral("A backup file for the old tovan database already exists. Do you "
                           "want to delete the old backup? (if not, no backup file will be "
                           "created)"),
            TPromptButtons::YesNo);
        // Ended meanwhile: both files stay as they are, and the old one is not converted.
        if (FStartupEnded)
            return false;
        if (answer == TAnswer::Yes) {
            DeleteFile(kOldDatabaseBackup);
            RenameFile(name, kOldDatabaseBackup);
        }
    } catch (const TFileError& e) {
        ShowFileError(e);
        return false;
    }
    return true;
}

void TTovanForm::StartSound() {
    SoundPlaying = false;
    if (BirthdayToday && Settings.SoundEnabled && !Settings.SoundFile.empty()) {
        SoundPlaying = true;
        Platform.Sound->Play(Q(Settings.SoundFile));
    }
}

void TTovanForm::StartCloseDown() {
    CloseDownCount = 5;
    if (Settings.CloseIfNoBirthdays && BirthdayCount == 0) {
        setWindowTitle(QStringLiteral("Tovan 5 secs"));
        CloseDownTimer->start();
    }
}

void TTovanForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    Quit();
}

void TTovanForm::FormClose() {
    // A close by the session after a close by the user writes nothing twice.
    if (FClosed)
        return;
    FClosed = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    ClearLines();
    StorePosition();
    try {
        SaveSettings(Settings);
    } catch (const TFileError& e) {
        QApplication::restoreOverrideCursor();
        ShowFileError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void TTovanForm::showEvent(QShowEvent* event) {
    // Before the window is mapped, so that no taskbar shows it even for a moment.
    TrayChanged();
    QMainWindow::showEvent(event);
}
