// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Icons.h"

#include <QFile>

namespace {

QString IconPath(const QString& name) {
    return QStringLiteral(":/icons/%1.png").arg(name);
}

} // namespace

QIcon IconResource(const QString& name) {
    // QIcon loads lazily and is not null even for a file that is not there.
    const QString path = IconPath(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QPixmap IconPixmap(const QString& name) {
    return QPixmap(IconPath(name));
}
