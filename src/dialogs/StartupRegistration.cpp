// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/StartupRegistration.h"

#include "base/TextFile.h"
#include "platform/Prompts.h"
#include "platform/StartupEntries.h"

namespace {

// A failed open only shows a notice; each caller still goes on to read or write the store.
void OpenStore(TStartupEntries& store, TPrompts& prompts, QWidget* parent) {
    if (!store.Open())
        prompts.Notice(parent,
                       QStringLiteral("Er gaat iets fout bij het openen van de startup key"));
}

// Only a TFileError is caught and shown in an error box with its text, giving false; any other
// exception passes to the caller.
bool WriteEntry(TStartupEntries& store, TPrompts& prompts, QWidget* parent,
                const QString& exeName) {
    try {
        store.Write(QString::fromLatin1(kStartupEntryName), exeName);
        return true;
    } catch (const TFileError& e) {
        prompts.Error(parent, QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace

bool AddToStartup(TStartupEntries& store, TPrompts& prompts, QWidget* parent,
                  const QString& exeName) {
    OpenStore(store, prompts, parent);
    return WriteEntry(store, prompts, parent, exeName);
}

bool RemoveFromStartup(TStartupEntries& store, TPrompts& prompts, QWidget* parent) {
    OpenStore(store, prompts, parent);
    const QString name = QString::fromLatin1(kStartupEntryName);
    // The store deletes a missing entry without complaint; here that counts as a failure.
    bool removed = false;
    // Removed becomes true only when the entry existed and Delete threw nothing; a missing entry
    // and a failed delete both show the same notice.
    if (store.Exists(name)) {
        try {
            store.Delete(name);
            removed = true;
        } catch (const TFileError&) {
        }
    }
    if (!removed)
        prompts.Notice(parent, QStringLiteral("Er gaat iets fout bij het verwijderen!"));
    return removed;
}

void MigrateStartupEntry(TStartupEntries& store, TPrompts& prompts, QWidget* parent,
                         const QString& exeName) {
    OpenStore(store, prompts, parent);
    // Only when an entry under the old name exists is the entry written under kStartupEntryName
    // with exeName; the old entry is not deleted, and without it nothing is written or shown.
    if (store.Exists(QString::fromLatin1(kOldStartupEntryName)))
        WriteEntry(store, prompts, parent, exeName);
}
