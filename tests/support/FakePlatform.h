// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test doubles of the platform services: they record what the code asked for and answer
// from what the test prepared.
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QMap>
#include <QQueue>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

#include "base/TextFile.h"
#include "platform/Clock.h"
#include "platform/ColorChooser.h"
#include "platform/Desktop.h"
#include "platform/FileChooser.h"
#include "platform/Launcher.h"
#include "platform/Notifier.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/SecretStore.h"
#include "platform/SoundPlayer.h"
#include "platform/StartupEntries.h"
#include "platform/TrayShell.h"

class TFakeClock final : public TClock {
public:
    QDateTime Time = QDateTime(QDate(2026, 12, 12), QTime(12, 0));
    QDateTime Now() const override { return Time; }
};

// Answers boxes from a queue (Ok, or Cancel for a question, when it runs dry) and records them.
class TFakePrompts final : public TPrompts {
public:
    struct TAsked {
        TPromptIcon Icon;
        QString Caption;
        QString Text;
        TPromptButtons Buttons;
        const QWidget* Parent;
    };
    QQueue<TAnswer> Answers;
    QList<TAsked> Asked;
    // Runs while a box is open, before it is answered.
    std::function<void(const TAsked&)> WhileOpen;

    TAnswer Ask(QWidget* parent, TPromptIcon icon, const QString& caption, const QString& text,
                TPromptButtons buttons) override {
        Asked.append({icon, caption, text, buttons, parent});
        if (WhileOpen)
            WhileOpen(Asked.last());
        if (!Answers.isEmpty())
            return Answers.dequeue();
        return buttons == TPromptButtons::Ok ? TAnswer::Ok : TAnswer::Cancel;
    }
    // The passwords typed into password boxes, in order; none (or an empty queue) is a
    // cancelled box. Each box is recorded in Asked as well, with the Ok buttons.
    QQueue<std::optional<QString>> Passwords;
    std::optional<QString> AskPassword(QWidget* parent, const QString& caption,
                                       const QString& text) override {
        Asked.append({TPromptIcon::None, caption, text, TPromptButtons::Ok, parent});
        if (WhileOpen)
            WhileOpen(Asked.last());
        return Passwords.isEmpty() ? std::nullopt : Passwords.dequeue();
    }
    QStringList Texts() const {
        QStringList texts;
        for (const TAsked& a : Asked)
            texts << a.Text;
        return texts;
    }
};

class TFakeTrayShell final : public TTrayShell {
public:
    bool IsAvailable = true;
    bool DoubleClicks = true;
    QStringList Calls; // "add <tip>", "modify <tip>", "delete"
    QIcon LastIcon;
    QString LastToolTip;
    bool Shown = false;
    QMenu* Menu = nullptr;

    bool Available() const override { return IsAvailable; }
    bool ReportsDoubleClicks() const override { return DoubleClicks; }
    bool Add(const QIcon& icon, const QString& tip) override {
        Calls << "add " + tip;
        LastIcon = icon;
        LastToolTip = tip;
        Shown = true;
        return IsAvailable;
    }
    void Modify(const QIcon& icon, const QString& tip) override {
        Calls << "modify " + tip;
        LastIcon = icon;
        LastToolTip = tip;
    }
    void Delete() override {
        Calls << "delete";
        Shown = false;
    }
    void SetMenu(QMenu* menu) override { Menu = menu; }
    void EmitAvailableChanged() { Q_EMIT AvailableChanged(); }
    void EmitClicked() { Q_EMIT Clicked(); }
    void EmitDoubleClicked() { Q_EMIT DoubleClicked(); }
    void EmitRightClicked(const QPoint& p) { Q_EMIT RightClicked(p); }
};

class TFakeStartupEntries final : public TStartupEntries {
public:
    bool CanOpen = true;
    bool CanChange = true; // false: Write and Delete fail as a read-only folder makes them
    QMap<QString, QString> Entries;
    bool Open() override { return CanOpen; }
    bool Exists(const QString& name) const override { return Entries.contains(name); }
    void Write(const QString& name, const QString& command) override {
        Refuse("write", name);
        Entries[name] = command;
    }
    void Delete(const QString& name) override {
        Refuse("delete", name);
        Entries.remove(name);
    }

private:
    void Refuse(const char* what, const QString& name) const {
        if (!CanChange)
            throw TFileError(std::string("Unable to ") + what + " " + name.toStdString(),
                             "Permission denied");
    }
};

class TFakeSoundPlayer final : public TSoundPlayer {
public:
    QStringList Played;
    int Stops = 0;
    void Play(const QString& fileName) override { Played << fileName; }
    void Stop() override { ++Stops; }
};

// Records every start; the results arrive only when the test calls Finish, as the event loop
// would deliver them after the opener ended.
class TFakeLauncher final : public TLauncher {
public:
    bool Succeeds = true; // the result Finish gives
    QStringList Started;
    QList<QUrl> Opened;
    QList<TDone> Pending; // starts whose result has not arrived

    void StartProgram(const QString& commandLine, TDone done) override {
        Started << commandLine;
        Pending << std::move(done);
    }
    void OpenUrl(const QUrl& url, TDone done) override {
        Opened << url;
        Pending << std::move(done);
    }
    // Gives every pending start its result.
    void Finish() {
        const QList<TDone> pending = std::exchange(Pending, {});
        for (const TDone& done : pending)
            if (done)
                done(Succeeds);
    }
};

class TFakeFileChooser final : public TFileChooser {
public:
    struct TAsked {
        QString Kind; // "open", "open or new", "save" or "folder"
        QString Caption;
        QString Filter;
    };
    // The paths chosen, in order; an empty text (or an empty queue) is a cancelled dialog.
    QQueue<QString> Answers;
    QList<TAsked> Asked;
    // When set, answering also makes this the current directory, as a real dialog may.
    QString MoveCurrentDirTo;

    QString OpenFileName(QWidget*, const QString& caption, const QString& filter) override {
        return Answer("open", caption, filter);
    }
    QString OpenOrNewFileName(QWidget*, const QString& caption, const QString& filter) override {
        return Answer("open or new", caption, filter);
    }
    QString SaveFileName(QWidget*, const QString& caption, const QString& filter) override {
        return Answer("save", caption, filter);
    }
    QString FolderName(QWidget*, const QString& caption) override {
        return Answer("folder", caption, QString());
    }

private:
    QString Answer(const QString& kind, const QString& caption, const QString& filter) {
        Asked.append({kind, caption, filter});
        if (!MoveCurrentDirTo.isEmpty())
            QDir::setCurrent(MoveCurrentDirTo);
        return Answers.isEmpty() ? QString() : Answers.dequeue();
    }
};

class TFakeColorChooser final : public TColorChooser {
public:
    struct TAsked {
        std::optional<TColor> Initial;
        QStringList CustomColors;
    };
    // The colours chosen, in order; nullopt (or an empty queue) is a cancelled dialog.
    QQueue<std::optional<TColor>> Answers;
    // Custom colour boxes the user fills before closing: box number and value.
    QMap<int, TColor> FillBoxes;
    QList<TAsked> Asked;

    std::optional<TColor> Choose(QWidget*, std::optional<TColor> initial,
                                 QStringList& customColors) override {
        Asked.append({initial, customColors});
        for (auto it = FillBoxes.cbegin(); it != FillBoxes.cend(); ++it)
            customColors[it.key()] = CustomColorText(it.key(), it.value());
        return Answers.isEmpty() ? std::nullopt : Answers.dequeue();
    }
};

// Records each notification; whether the service took it arrives only when the test calls
// Answer, as a reply from the bus would.
class TFakeNotifier final : public TNotifier {
public:
    QStringList Sent; // the summaries, in order
    QList<TSent> Pending;

    void Send(const QString& summary, TSent sent) override {
        Sent << summary;
        Pending << std::move(sent);
    }
    // Gives every pending notification the service's answer.
    void Answer(bool sent) {
        const QList<TSent> pending = std::exchange(Pending, {});
        for (const TSent& done : pending)
            done(sent);
    }
    void EmitActivated() { Q_EMIT Activated(); }
};

// Records the dialogs instead of running them, counts the program's ends, and keeps a screen
// and a taskbar of its own, so that no stored position depends on the test platform's screen.
class TFakeDesktop final : public TDesktop {
public:
    QStringList Dialogs; // class names of the dialogs shown, in order
    // Runs in place of a dialog's exec() and gives its result; none: the dialog is rejected.
    std::function<int(QDialog&)> Modal;
    int Quits = 0;
    // Runs at each end of the program, after it is counted.
    std::function<void()> OnQuit;
    QRect Screen{0, 0, 1920, 1080};   // the available area of the window's screen
    std::optional<bool> SkipsTaskbar; // what the window last asked of the taskbar

    int ShowModal(QDialog& dialog) override {
        Dialogs << QString::fromLatin1(dialog.metaObject()->className());
        return Modal ? Modal(dialog) : int(QDialog::Rejected);
    }
    void Quit() override {
        ++Quits;
        if (OnQuit)
            OnQuit();
    }
    QRect ScreenArea(const QWidget&) const override { return Screen; }
    void SkipTaskbar(QWidget&, bool skip) override { SkipsTaskbar = skip; }
};

// Passwords in a map, answered from the event loop as a real store answers; or, with Answers
// false, no secret store at all.
class TFakeSecretStore final : public TSecretStore {
public:
    bool Answers = true;
    QMap<QString, QString> Stored;
    QStringList Calls; // "read KEY", "write KEY", "remove KEY"

    void Read(const QString& key, TFound found) override {
        Calls << "read " + key;
        Later([this, key, found = std::move(found)] {
            if (!Answers)
                return found(std::nullopt, TSecretFault::NoStore, NoStore());
            if (!Stored.contains(key))
                return found(std::nullopt, TSecretFault::NotStored, "no password is stored");
            found(Stored.value(key), TSecretFault::None, QString());
        });
    }
    void Write(const QString& key, const QString& password, TDone done) override {
        Calls << "write " + key;
        Later([this, key, password, done = std::move(done)] {
            if (Answers)
                Stored[key] = password;
            done(Answers ? QString() : NoStore());
        });
    }
    void Remove(const QString& key, TDone done) override {
        Calls << "remove " + key;
        Later([this, key, done = std::move(done)] {
            if (Answers)
                Stored.remove(key);
            done(Answers ? QString() : NoStore());
        });
    }

private:
    static QString NoStore() { return QStringLiteral("no secret store answers: test"); }
    template <class F> void Later(F f) { QTimer::singleShot(0, this, std::move(f)); }
};

// All doubles together, wired into a TPlatform.
struct TFakePlatform {
    TFakeClock Clock;
    TFakePrompts Prompts;
    TFakeTrayShell Tray;
    TFakeStartupEntries Startup;
    TFakeSoundPlayer Sound;
    TFakeLauncher Launcher;
    TFakeFileChooser Files;
    TFakeColorChooser Colors;
    TFakeNotifier Notifier;
    TFakeDesktop Desktop;
    TFakeSecretStore Secrets;

    TPlatform Platform() {
        return TPlatform{&Clock, &Prompts, &Tray,     &Startup, &Sound,  &Launcher,
                         &Files, &Colors,  &Notifier, &Secrets, &Desktop};
    }
};
