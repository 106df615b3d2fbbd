// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NetworkBackend.h"

#include "platform/ModuleLoader.h"
#include "system/InstallLayout.h"

// An empty path resolves NetworkModulePath through ModuleOfThisProgram; the words "network module"
// are handed to LoadModule along with `error`.
TNetworkModule* LoadNetworkModule(const QString& path, QString& error) {
    return LoadModule<TNetworkModule>(path.isEmpty() ? ModuleOfThisProgram(NetworkModulePath)
                                                     : path,
                                      QStringLiteral("network module"), error);
}
