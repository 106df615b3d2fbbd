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
