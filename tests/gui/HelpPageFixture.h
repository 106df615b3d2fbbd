// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUrl>

// Points the user's cache folder at a fresh temporary folder, where the help page is copied.
class THelpCache {
public:
    // FDir is declared before FOld, so the temporary folder already exists when this body runs.
    // qgetenv gives a null array for an unset variable, which lets the destructor tell "unset"
    // apart from "set but empty".
    THelpCache() : FOld(qgetenv("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(FDir.Path()));
    }
    // The destructor body runs before FDir is destroyed, so the variable is restored while the
    // temporary folder still exists.
    ~THelpCache() {
        if (FOld.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", FOld);
    }
    // A copy would restore the variable a second time, possibly after another fixture had set it.
    THelpCache(const THelpCache&) = delete;
    THelpCache& operator=(const THelpCache&) = delete;

    QUrl PageUrl() const {
        return QUrl::fromLocalFile(QString::fromStdString(FDir.Path()) + "/tovan/help/index.html");
    }
    static QByteArray Read(const QString& fileName) {
        QFile file(fileName);
        // An unreadable file reads as "<missing>", so a failed comparison shows that text in place
        // of the file's content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private:
    TTempDir FDir;
    QByteArray FOld;
};
