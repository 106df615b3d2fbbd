// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's store of programs started with the desktop session (XDG autostart).
class TStartupEntries {
public:
    virtual ~TStartupEntries() = default;
    // Opens the store, creating it when missing; false when it cannot be opened or created.
    virtual bool Open() = 0;
    virtual bool Exists(const QString& name) const = 0;
    // Throws TFileError with the system's reason when the entry cannot be written or removed.
    virtual void Write(const QString& name, const QString& command) = 0;
    virtual void Delete(const QString& name) = 0;
};

// One argument of a desktop entry's Exec= value: in double quotes when it holds a reserved
// character (with a backslash before each of " ` $ and backslash inside), "%" doubled, then the
// string escapes every value of the file takes (a backslash is written twice).
QString DesktopExecArgument(const QString& argument);

// $XDG_CONFIG_HOME/autostart/<name made file-safe>.desktop; Name= holds the entry's name and
// Exec= its command, quoted as desktop entries require.
class TXdgAutostart final : public TStartupEntries {
public:
    // `folder` empty: $XDG_CONFIG_HOME/autostart (~/.config/autostart).
    explicit TXdgAutostart(QString folder = QString());
    bool Open() override;
    bool Exists(const QString& name) const override;
    // `command` is the program's path, written as one argument.
    void Write(const QString& name, const QString& command) override;
    void Delete(const QString& name) override;
    QString FileFor(const QString& name) const;

private:
    QString FFolder;
};
