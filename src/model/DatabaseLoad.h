// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TTovanDatabase;

enum class TLoadResult {
    Loaded,     // the file is in the current format (or missing: the database stays empty)
    OldFormat,  // the file is in the earlier versions' format and was imported
    Unreadable, // neither format; the database holds what could be read
    TooMany,    // more entries than the capacity; the database holds the first ones
};

// Loads the database's file as start-up does: the current format, else the earlier versions'
// format. More lines than the capacity are refused, not dropped. When neither reads, the database
// keeps the attempt that read more entries. Throws TFileError when the file cannot be read.
TLoadResult LoadOrImport(TTovanDatabase& database);
