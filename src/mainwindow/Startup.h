// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/Prompts.h"

class QWidget;
class TFileError;
class TTovanDatabase;
struct TDate;
struct TSettings;

// What the start-up sequence asks of the window. The calls come in the order declared.
class TStartupWindow {
public:
    virtual ~TStartupWindow() = default;
    // The About box of a first run; modal.
    virtual void ShowAboutBox() = 0;
    // Puts the window where the settings say and arms its move into the tray.
    virtual void PlaceWindow() = 0;
    // The marker file is there: every line gets the background of its kind.
    virtual void UseColourLines() = 0;
    // From now on a birthday may turn the flag.
    virtual void AllowTurning() = 0;
    // Reads the address books and builds the lines; may show a box.
    virtual void ShowLines() = 0;
    // The start sound, the close-down countdown, the window style, the notifications and the
    // address books' first refresh.
    virtual void Begin() = 0;
};

// The window's start-up: the data folder, the settings (converted from the earlier format),
// the first-run questions, the texts notice, the old list file, the database (converted or
// kept), then the window's first build. Every question goes through `platform.Prompts`.
// When the session ends while a box or the About box is open, the sequence stops as soon as
// it closes: nothing after it happens, neither its answer nor any later step.
class TStartupSequence {
public:
    // `settings` and `database` are the window's and are filled here; `boxParent` is the
    // parent of every box. None is owned.
    TStartupSequence(TStartupWindow& window, const TPlatform& platform, QWidget* boxParent,
                     QString programDir, QString exeName, TSettings& settings,
                     TTovanDatabase& database);
    ~TStartupSequence();
    TStartupSequence(const TStartupSequence&) = delete;
    TStartupSequence& operator=(const TStartupSequence&) = delete;

    // Runs the whole sequence for `today`; false when the session ended during it.
    bool Run(const TDate& today);
    // The session ends: the box that is open closes by its caller, and start-up stops there.
    void End() { FEnded = true; }

private:
    // The one place an ended session stops the sequence; run after every box.
    void StopIfEnded() const;
    void Steps(const TDate& today);
    void LoadStartSettings(const TDate& today);
    void ConvertOldSettings(const TDate& today);
    void CheckStartupFiles();
    void LoadDatabase();
    bool BackUpOldDatabase();
    bool KeepCopy(const std::string& fileName, std::string& copyName);
    void ShowFileError(const TFileError& error);

    TStartupWindow& Window;
    std::unique_ptr<TPrompts> Boxes; // the platform's prompts, stopping after each box
    TStartupEntries& Entries;
    QWidget* BoxParent;
    QString ProgramDir;
    QString ExeName;
    TSettings& Settings;
    TTovanDatabase& Database;
    bool FEnded = false;
};

// Makes `folder` the current directory; a failure is shown in a box.
void EnterFolder(const QString& folder, TPrompts& prompts, QWidget* boxParent);
