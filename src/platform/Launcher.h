#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Splits a command line into program and arguments: blanks separate, double quotes group,
// a backslash before a quote or backslash escapes it. No shell is involved.
QStringList SplitCommand(const QString& commandLine);

// Starts programs and opens addresses, detached and without a shell.
class TLauncher {
public:
    virtual ~TLauncher() = default;
    // False when the program could not be started.
    virtual bool StartProgram(const QString& commandLine) = 0;
    // The desktop's default application for an address or file (xdg-open).
    virtual bool OpenUrl(const QUrl& url) = 0;
};

class TDesktopLauncher final : public TLauncher {
public:
    bool StartProgram(const QString& commandLine) override;
    bool OpenUrl(const QUrl& url) override;
};

// The warning shown when a start fails: "Unable to start your <what>. Please check that it is
// installed correctly." (`what` is "browser", "file", ...).
inline QString StartFailedText(const QString& what) {
    return QStringLiteral("Unable to start your %1. Please check that it is installed correctly.")
        .arg(what);
}
