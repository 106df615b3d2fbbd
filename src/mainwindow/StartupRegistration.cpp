/*
 * Registers the program's executable in the platform's start-up entries. AddToStartup always opens
 * the store and writes the entry. MigrateStartupEntry writes it only when an entry under the old
 * name is found. A store that does not open becomes a notice, and a TFileError from the write
 * becomes an error box rather than reaching the caller.
 */
#include "mainwindow/StartupRegistration.h"

#include "config/TextFile.h"
#include "platform/Prompts.h"
#include "platform/StartupEntries.h"

namespace {

void OpenStore(TStartupEntries& store, TPrompts& prompts, QWidget* parent) {
    if (!store.Open())
        prompts.Notice(parent,
                       QStringLiteral("Er gaat iets fout bij het openen van de startup key"));
}

void WriteEntry(TStartupEntries& store, TPrompts& prompts, QWidget* parent,
                const QString& exeName) {
    try {
        store.Write(QString::fromLatin1(kStartupEntryName), exeName);
    } catch (const TFileError& e) {
        prompts.Error(parent, QString::fromStdString(e.what()));
    }
}

} // namespace

void AddToStartup(TStartupEntries& store, TPrompts& prompts, QWidget* parent,
                  const QString& exeName) {
    OpenStore(store, prompts, parent);
    WriteEntry(store, prompts, parent, exeName);
}

void MigrateStartupEntry(TStartupEntries& store, TPrompts& prompts, QWidget* parent,
                         const QString& exeName) {
    // Only the old name's presence is checked; the entry written is the same one AddToStartup
    // writes, under kStartupEntryName.
    OpenStore(store, prompts, parent);
    if (store.Exists(QString::fromLatin1(kOldStartupEntryName)))
        WriteEntry(store, prompts, parent, exeName);
}
