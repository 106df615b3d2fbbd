#include "model/DatabaseLoad.h"

#include "model/DatabaseClass.h"

TLoadResult LoadOrImport(TTovanDatabase& database) {
    if (database.LoadFromFile())
        return TLoadResult::Loaded;
    // A full database after a failed load means the file holds more than it can take.
    if (database.Count() == TTovanDatabase::Capacity)
        return TLoadResult::TooMany;
    TTovanDatabase firstTry;
    firstTry.Assign(database);
    if (database.ImportOldFormat())
        return TLoadResult::OldFormat;
    if (firstTry.Count() > database.Count())
        database.Assign(firstTry);
    return TLoadResult::Unreadable;
}
