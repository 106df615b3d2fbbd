// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ModuleLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QPluginLoader>

QString ModuleOfThisProgram(std::string (*modulePath)(const std::string& windowPath)) {
    // The program path is encoded to the file system's 8-bit form and passed to modulePath, and
    // the returned path is decoded back.
    return QFile::decodeName(QByteArray::fromStdString(
        modulePath(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString())));
}

QObject* LoadModuleRoot(const QString& path, const QString& what, QString& error) {
    // The library stays loaded when `loader` goes.
    QPluginLoader loader(path);
    QObject* root = loader.instance();
    // A null instance means the library or its root object could not be loaded. `error` is set
    // only in that case and is left untouched on success.
    if (root == nullptr)
        error =
            QStringLiteral("The %1 %2 cannot be loaded: %3").arg(what, path, loader.errorString());
    return root;
}
