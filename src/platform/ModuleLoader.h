// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <string>

// The window's modules (Qt plugins of its own), loaded when first needed so that a start that
// never needs them maps none of their libraries.

// The module `modulePath` gives for this program's path: beside it, in a build folder as
// installed.
QString ModuleOfThisProgram(std::string (*modulePath)(const std::string& windowPath));

// The root object of the module at `path`, which stays loaded until the program ends: the
// objects made by it live on. Null, with `error` set ("The <what> <path> cannot be loaded:
// <reason>"), when the file cannot be loaded.
QObject* LoadModuleRoot(const QString& path, const QString& what, QString& error);

// The module's entry as a TModule; null with `error` set also when it is another module.
template <class TModule>
TModule* LoadModule(const QString& path, const QString& what, QString& error) {
    QObject* root = LoadModuleRoot(path, what, error);
    auto* module = qobject_cast<TModule*>(root);
    if (root != nullptr && module == nullptr)
        error = QStringLiteral("The %1 %2 cannot be loaded: it is another module").arg(what, path);
    return module;
}
