// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;
class TPrompts;
class TStartupEntries;

// The name of Tovan's start-up entry, and the name earlier versions used.
inline constexpr const char* kStartupEntryName = "Tovan for Windows";
inline constexpr const char* kOldStartupEntryName = "Tovan for Windows 95/NT";

// Writes the start-up entry "Tovan for Windows" = `exeName`. A store that cannot be opened is
// reported (and the write still tried); a failed write is shown with the system's reason.
// True when the entry was written.
bool AddToStartup(TStartupEntries& store, TPrompts& prompts, QWidget* parent,
                  const QString& exeName);

// Removes the start-up entry. A store that cannot be opened is reported (and the removal still
// tried); a removal that fails, also for want of an entry, is reported. True when removed.
bool RemoveFromStartup(TStartupEntries& store, TPrompts& prompts, QWidget* parent);

// As AddToStartup, but writes only when the earlier versions' entry exists, which stays.
void MigrateStartupEntry(TStartupEntries& store, TPrompts& prompts, QWidget* parent,
                         const QString& exeName);
