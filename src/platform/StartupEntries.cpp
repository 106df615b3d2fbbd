// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StartupEntries.h"

#include "base/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// The escapes every string value of a desktop entry takes: backslash, and the control
// characters a line cannot hold.
QString EscapeValue(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

} // namespace

QString DesktopExecArgument(const QString& argument) {
    QString quoted = argument;
    if (argument.isEmpty() || std::any_of(argument.begin(), argument.end(),
                                          [](QChar c) { return kReserved.contains(c); })) {
        quoted = QStringLiteral("\"");
        for (QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        quoted += u'"';
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    return EscapeValue(quoted);
}

TXdgAutostart::TXdgAutostart(QString folder) : FFolder(std::move(folder)) {
    if (FFolder.isEmpty())
        FFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  QStringLiteral("/autostart");
}

bool TXdgAutostart::Open() {
    return QDir().mkpath(FFolder);
}

QString TXdgAutostart::FileFor(const QString& name) const {
    // Letters, digits, "-", "_" and "." survive; anything else (blanks, "/") becomes "-".
    QString safe;
    for (QChar c : name) {
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
        safe += keep ? c : u'-';
    }
    if (safe.isEmpty() || safe.startsWith(u'.'))
        safe.prepend(u'-');
    return FFolder + u'/' + safe + QStringLiteral(".desktop");
}

bool TXdgAutostart::Exists(const QString& name) const {
    return QFileInfo::exists(FileFor(name));
}

void TXdgAutostart::Write(const QString& name, const QString& command) {
    // TryExec makes the session skip the entry once the program is gone, say after removing the
    // package, instead of failing to start it at every login.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=") +
                         EscapeValue(name) + QStringLiteral("\nTryExec=") + EscapeValue(command) +
                         QStringLiteral("\nExec=") + DesktopExecArgument(command) +
                         QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    WriteFileAtomic(QFile::encodeName(FileFor(name)).toStdString(), text.toStdString());
}

void TXdgAutostart::Delete(const QString& name) {
    // A missing entry, or a missing folder, leaves nothing to delete.
    RemoveFile(QFile::encodeName(FileFor(name)).toStdString());
}
