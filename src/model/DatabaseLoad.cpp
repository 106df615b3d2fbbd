// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DatabaseLoad.h"

#include "model/DatabaseClass.h"

TLoadResult LoadOrImport(TTovanDatabase& database) {
    if (database.LoadFromFile())
        return TLoadResult::Loaded;
    if (database.LoadOverflowed())
        return TLoadResult::TooMany;
    // ImportOldFormat clears the entries before it reads, so this copy keeps what LoadFromFile
    // took before its first malformed line; the import stays unless the copy holds more entries.
    TTovanDatabase firstTry;
    firstTry.Assign(database);
    if (database.ImportOldFormat())
        return TLoadResult::OldFormat;
    if (firstTry.Count() > database.Count())
        database.Assign(firstTry);
    return TLoadResult::Unreadable;
}
