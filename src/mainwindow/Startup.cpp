// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Startup.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "config/TaalUnit.h"
#include "dialogs/StartupRegistration.h"
#include "model/DatabaseClass.h"
#include "model/DatabaseLoad.h"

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

// Thrown after a box when the session has ended; only Run catches it. Not a std::exception,
// so that no handler on the way takes it for a failure of its own.
struct TSessionEnded {};

// Asks the platform's prompts, then lets the sequence stop before the answer is used, also
// for the boxes of the start-up entry code it calls.
class TStoppingPrompts final : public TPrompts {
public:
    TStoppingPrompts(TPrompts& prompts, std::function<void()> afterBox)
        : Prompts(prompts), AfterBox(std::move(afterBox)) {}
    TAnswer Ask(QWidget* parent, TPromptIcon icon, const QString& caption, const QString& text,
                TPromptButtons buttons) override {
        const TAnswer answer = Prompts.Ask(parent, icon, caption, text, buttons);
        AfterBox();
        return answer;
    }
    std::optional<QString> AskPassword(QWidget* parent, const QString& caption,
                                       const QString& text) override {
        std::optional<QString> password = Prompts.AskPassword(parent, caption, text);
        AfterBox();
        return password;
    }

private:
    TPrompts& Prompts;
    std::function<void()> AfterBox;
};

} // namespace

void EnterFolder(const QString& folder, TPrompts& prompts, QWidget* boxParent) {
    if (!QDir::setCurrent(folder))
        prompts.Error(boxParent, QStringLiteral("Unable to open the folder %1").arg(folder));
}

TStartupSequence::TStartupSequence(TStartupWindow& window, const TPlatform& platform,
                                   QWidget* boxParent, QString programDir, QString exeName,
                                   TSettings& settings, TTovanDatabase& database)
    : Window(window),
      Boxes(std::make_unique<TStoppingPrompts>(*platform.Prompts, [this] { StopIfEnded(); })),
      Entries(*platform.Startup), BoxParent(boxParent), ProgramDir(std::move(programDir)),
      ExeName(std::move(exeName)), Settings(settings), Database(database) {}

TStartupSequence::~TStartupSequence() = default;

void TStartupSequence::StopIfEnded() const {
    if (FEnded)
        throw TSessionEnded{};
}

bool TStartupSequence::Run(const TDate& today) {
    try {
        Steps(today);
        return true;
    } catch (const TSessionEnded&) {
        return false;
    }
}

void TStartupSequence::ShowFileError(const TFileError& error) {
    Boxes->Error(BoxParent, Q(error.what()));
}

void TStartupSequence::Steps(const TDate& today) {
    EnterFolder(ProgramDir, *Boxes, BoxParent);
    // Saves cut short by a kill or a power loss leave their temporary files; the program holds
    // the single-instance lock here, so none of them belongs to a save still running.
    RemoveStaleTempFiles(ProgramDir.toStdString());

    // Settings; the first run asks, a later one warns of a missing database.
    int version = 3;
    try {
        version = SettingsFileVersion();
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
    if (version == 1)
        ConvertOldSettings(today);
    else
        LoadStartSettings(today);

    if (version == 0) {
        Window.ShowAboutBox();
        StopIfEnded();
        if (Boxes->Ask(BoxParent, TPromptIcon::Information, QString(),
                       QStringLiteral("Do you want Windows to launch Tovan at startup?"),
                       TPromptButtons::YesNo) == TAnswer::Yes)
            AddToStartup(Entries, *Boxes, BoxParent, ExeName);
    } else if (!FileExists(Settings.DatabaseFile)) {
        Boxes->Notice(BoxParent, QStringLiteral("Warning! Tovan database %1 not found. "
                                                "Empty database will be created.")
                                     .arg(Q(Settings.DatabaseFile)));
    }

    // The texts file itself is written by the first build.
    if (!TextsFileExists())
        Boxes->Notice(BoxParent,
                      QStringLiteral("There was no Tovan textfile found. The default file with "
                                     "English texts will be created. Check the website for more "
                                     "languages."));

    Window.PlaceWindow();
    CheckStartupFiles();
    LoadDatabase();
    Window.ShowLines();
    StopIfEnded();
    Window.Begin();
}

void TStartupSequence::LoadStartSettings(const TDate& today) {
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

void TStartupSequence::ConvertOldSettings(const TDate& today) {
    bool complete = true;
    try {
        ImportOldSettings(Settings, today);
    } catch (const std::runtime_error& e) {
        Boxes->Error(BoxParent, Q(e.what()));
        complete = false;
    }
    MigrateStartupEntry(Entries, *Boxes, BoxParent, ExeName);

    // A file that did not read to its end is kept as a copy before it is replaced.
    if (!complete) {
        std::string copy;
        if (!KeepCopy(kSettingsFileName, copy))
            return;
        Boxes->Notice(BoxParent,
                      QStringLiteral("The old settings file was kept as %1.").arg(Q(copy)));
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
bool TStartupSequence::KeepCopy(const std::string& fileName, std::string& copyName) {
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
    Boxes->Error(BoxParent,
                 QStringLiteral("Unable to keep a copy of %1: %2. The file is not rewritten now.")
                     .arg(Q(fileName), Q(error.message())));
    return false;
}

void TStartupSequence::CheckStartupFiles() {
    if (FileExists(kColourLinesMarker))
        Window.UseColourLines();
    if (FileExists(kOldListFile) &&
        Boxes->Ask(BoxParent, TPromptIcon::Information, QString(),
                   QStringLiteral("I found `tovan.lst`!\n"
                                  "Do you want to delete this ?\n"
                                  "(if no, run tovanto2, to translate the file to a "
                                  "new Tovan database)"),
                   TPromptButtons::YesNo) == TAnswer::Yes) {
        try {
            DeleteFile(kOldListFile);
        } catch (const TFileError& e) {
            ShowFileError(e);
        }
    }
    Window.AllowTurning();
}

void TStartupSequence::LoadDatabase() {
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
            Boxes->Error(BoxParent, QStringLiteral("Error reading database"));
            std::string copy;
            save = KeepCopy(Database.GetFileName(), copy);
            if (save)
                Boxes->Notice(BoxParent,
                              QStringLiteral("Tovan goes on with the birthdays it could read "
                                             "(%1). The database as it was is kept in %2.")
                                  .arg(Database.Count())
                                  .arg(Q(copy)));
            break;
        }
        }
    } catch (const TFileError& e) {
        ShowFileError(e);
        save = false;
    }
    if (!save)
        return;
    try {
        Database.SaveToFile();
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
}

// The database read in the earlier format becomes the backup "tovan.odb", unless a backup
// exists and the user keeps it. False when the old file could not be moved aside.
bool TStartupSequence::BackUpOldDatabase() {
    const std::string name = Database.GetFileName();
    try {
        if (!FileExists(kOldDatabaseBackup)) {
            RenameFile(name, kOldDatabaseBackup);
            return true;
        }
        if (Boxes->Ask(BoxParent, TPromptIcon::Information, QString(),
                       QStringLiteral("A backup file for the old tovan database already exists. "
                                      "Do you want to delete the old backup? (if not, no backup "
                                      "file will be created)"),
                       TPromptButtons::YesNo) == TAnswer::Yes) {
            DeleteFile(kOldDatabaseBackup);
            RenameFile(name, kOldDatabaseBackup);
        }
    } catch (const TFileError& e) {
        ShowFileError(e);
        return false;
    }
    return true;
}
