// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QObject;
class QWidget;
class TPrompts;

// Splits a command line into program and arguments: blanks separate, double quotes group,
// a backslash before a quote or backslash escapes it. No shell is involved.
QStringList SplitCommand(const QString& commandLine);

// Starts programs and opens documents, without a shell and without blocking the caller: the
// result arrives later, from the event loop.
class TLauncher {
public:
    // Told once whether the start succeeded; never before the starting call has returned, and
    // not at all when the launcher is destroyed first. May be empty.
    using TDone = std::function<void(bool started)>;

    virtual ~TLauncher() = default;
    // Starts a program from a command line (see SplitCommand); it started when the system ran
    // it.
    virtual void StartProgram(const QString& commandLine, TDone done) = 0;
    // Opens an address or a file with the desktop's default application through the desktop's
    // opener (xdg-open); it started when the opener ends with status 0, which it does only once
    // it has handed the document to an application.
    virtual void OpenUrl(const QUrl& url, TDone done) = 0;
};

class TDesktopLauncher final : public TLauncher {
public:
    // `opener`: the program given the address as its only argument.
    explicit TDesktopLauncher(QString opener = QStringLiteral("xdg-open"));
    // Openers still running are stopped; their results never arrive.
    ~TDesktopLauncher() override;
    TDesktopLauncher(const TDesktopLauncher&) = delete;
    TDesktopLauncher& operator=(const TDesktopLauncher&) = delete;

    void StartProgram(const QString& commandLine, TDone done) override;
    void OpenUrl(const QUrl& url, TDone done) override;

private:
    QString FOpener;
    std::unique_ptr<QObject> FRunning; // parent of the openers not yet ended
};

// The warning shown when a start fails: "Unable to start your <what>. Please check that it is
// installed correctly." (`what` is "browser", "file", ...).
inline QString StartFailedText(const QString& what) {
    return QStringLiteral("Unable to start your %1. Please check that it is installed correctly.")
        .arg(what);
}

// A result for TLauncher that shows StartFailedText(what) as a warning with an OK button when
// the start failed, over `parent` while that still exists (the window that asked may be gone
// by then). `prompts` must outlive the start. For example:
//     launcher.OpenUrl(url, WarnOnFailure(prompts, this, QStringLiteral("file")));
TLauncher::TDone WarnOnFailure(TPrompts& prompts, QWidget* parent, const QString& what);
