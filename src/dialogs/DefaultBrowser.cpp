// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DefaultBrowser.h"

QString DefaultBrowserCommand(const QString& registryValue, bool* warn) {
    const QString upper = registryValue.toUpper();
    const qsizetype dot = upper.indexOf(u'.');
    if (warn != nullptr)
        *warn = dot < 0;
    QString command = (dot < 0 ? upper : upper.left(dot)) + QStringLiteral(".EXE ");
    if (command.contains(u'"'))
        command.remove(0, 1);
    return command;
}
