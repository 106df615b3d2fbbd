#pragma once

// Test doubles of the platform services: they record what the code asked for and answer
// from what the test prepared.
#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QQueue>
#include <QStringList>

#include "platform/Clock.h"
#include "platform/ColorChooser.h"
#include "platform/FileChooser.h"
#include "platform/Launcher.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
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
    };
    QQueue<TAnswer> Answers;
    QList<TAsked> Asked;

    TAnswer Ask(QWidget*, TPromptIcon icon, const QString& caption, const QString& text,
                TPromptButtons buttons) override {
        Asked.append({icon, caption, text, buttons});
        if (!Answers.isEmpty())
            return Answers.dequeue();
        return buttons == TPromptButtons::Ok ? TAnswer::Ok : TAnswer::Cancel;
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
    void EmitClicked() { Q_EMIT Clicked(); }
    void EmitDoubleClicked() { Q_EMIT DoubleClicked(); }
    void EmitRightClicked(const QPoint& p) { Q_EMIT RightClicked(p); }
};

class TFakeStartupEntries final : public TStartupEntries {
public:
    bool CanOpen = true;
    QMap<QString, QString> Entries;
    bool Open() override { return CanOpen; }
    bool Exists(const QString& name) const override { return Entries.contains(name); }
    void Write(const QString& name, const QString& command) override { Entries[name] = command; }
    void Delete(const QString& name) override { Entries.remove(name); }
};

class TFakeSoundPlayer final : public TSoundPlayer {
public:
    QStringList Played;
    int Stops = 0;
    void Play(const QString& fileName) override { Played << fileName; }
    void Stop() override { ++Stops; }
};

class TFakeLauncher final : public TLauncher {
public:
    bool Succeeds = true;
    QStringList Started;
    QList<QUrl> Opened;
    bool StartProgram(const QString& commandLine) override {
        Started << commandLine;
        return Succeeds;
    }
    bool OpenUrl(const QUrl& url) override {
        Opened << url;
        return Succeeds;
    }
};

class TFakeFileChooser final : public TFileChooser {
public:
    struct TAsked {
        QString Kind; // "open", "open or new" or "save"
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

    TPlatform Platform() {
        return TPlatform{&Clock, &Prompts, &Tray, &Startup, &Sound, &Launcher, &Files, &Colors};
    }
};
