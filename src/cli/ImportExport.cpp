// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ImportExport.h"

#include <cstdio>
#include <ctime>
#include <new>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "base/Date.h"
#include "base/TextFile.h"
#include "cli/Messages.h"
#include "config/SettingsUnit.h"
#include "model/DatabaseClass.h"
#include "model/ICalendarWriter.h"
#include "model/ShownBirthdays.h"
#include "model/VCardReader.h"
#include "system/DataFolder.h"
#include "system/InstanceLock.h"

namespace {

// Names come from files and may be of any length: shown cut. PrintMessage takes out what could
// steer a terminal.
constexpr std::size_t kShownNameLength = 60;

std::string Shown(const std::string& name) {
    return CutWithEllipsis(name, kShownNameLength);
}

std::string Describe(const TTovane& entry) {
    std::string text = Shown(entry.Name) + " (" + std::to_string(entry.Day) + "-" +
                       std::to_string(entry.Month + 1);
    if (entry.Year > 0)
        text += "-" + std::to_string(entry.Year);
    return text + ")";
}

// "1 birthday", "3 birthdays".
std::string Counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void Error(const std::string& message) {
    PrintError(message);
}

// The window's settings, read and never written: they name the database file, relative to the
// data folder, and where 29 February birthdays fall.
TSettings ReadSettings(const std::string& folder) {
    TSettings settings;
    const std::string settingsFile = InFolder(folder, kSettingsFileName);
    const TDate today = LocalToday();
    if (SettingsFileVersion(settingsFile) == 1) {
        try {
            ImportOldSettings(settings, today, settingsFile);
        } catch (const TFileError&) {
            throw;
        } catch (const std::runtime_error&) {
            // A bad number elsewhere leaves the database name read so far.
        }
    } else {
        LoadSettings(settings, today, settingsFile, /*writeBack=*/false);
    }
    settings.DatabaseFile = InFolder(folder, settings.DatabaseFile);
    return settings;
}

// Loads the database for a change or an export; false after a message when it cannot be used
// as it stands (it must then not be overwritten).
bool LoadDatabase(TTovanDatabase& database, const TSettings& settings) {
    database.SetFileName(settings.DatabaseFile);
    if (database.LoadFromFile())
        return true;
    if (database.LoadOverflowed())
        Error(database.GetFileName() + " holds more than " +
              std::to_string(TTovanDatabase::Capacity) + " birthdays");
    else
        Error("Error reading database " + database.GetFileName() +
              " (a database of an earlier version is converted when the window starts)");
    return false;
}

using TKey = std::tuple<std::string, int, int, int>;

int Import(const std::string& fileName, bool dryRun) {
    const TVCardContents contents = ReadVCardFile(fileName, LocalToday());
    if (contents.Cards == 0) {
        Error(fileName + " holds no contact (no BEGIN:VCARD line); nothing was imported");
        return 1;
    }
    // The window keeps the database in memory and would write it over the import: the window's
    // own lock, held until the import ends, refuses a window started before the save.
    std::optional<TInstanceLock> windowLock;
    if (!dryRun && !windowLock.emplace(InstanceLockPath()).TryLock()) {
        Error("the Tovan window is running; close it and import again (it would overwrite the "
              "imported birthdays at its next save), or add them in its Edit birthdays dialog "
              "with Open 2nd");
        return 1;
    }
    TTovanDatabase database;
    if (!LoadDatabase(database, ReadSettings(DataFolderPath()))) {
        Error("nothing was imported");
        return 1;
    }

    std::vector<TTovane> added;
    std::vector<TTovane> skipped;
    std::set<TKey> seen;
    for (const TTovane& entry : contents.Birthdays) {
        const bool isNew =
            seen.insert(TKey{entry.Name, entry.Day, entry.Month, entry.Year}).second &&
            !database.HasBirthday(entry.Name, entry.Day, entry.Month, entry.Year);
        (isNew ? added : skipped).push_back(entry);
    }
    if (database.Count() + added.size() > static_cast<std::size_t>(TTovanDatabase::Capacity)) {
        Error(Counted(added.size(), "new birthday") + (added.size() == 1 ? " does" : " do") +
              " not fit: the database holds " + std::to_string(database.Count()) + " of at most " +
              std::to_string(TTovanDatabase::Capacity) + "; nothing was imported");
        return 1;
    }
    for (const TTovane& entry : added)
        if (!database.AddBirthday(entry.Name, entry.Day, entry.Month, entry.Year))
            throw std::logic_error("a checked birthday was refused: " + entry.Name);
    if (!dryRun && !added.empty()) {
        CreateFolders(DataFolderPath());
        database.SaveToFile();
    }

    const auto say = [](const std::string& line) { PrintMessage(stdout, line); };
    for (const TTovane& entry : added)
        say((dryRun ? "would add: " : "added: ") + Describe(entry));
    for (const TTovane& entry : skipped)
        say("skipped, already there: " + Describe(entry));
    // A reason may quote the card's own text, such as a birthday that is not a date.
    for (const TVCardRefusal& refusal : contents.Refused)
        say("refused: card " + std::to_string(refusal.Card) +
            (refusal.Name.empty() ? std::string() : " \"" + Shown(refusal.Name) + "\"") + ": " +
            refusal.Reason);
    say(std::to_string(added.size()) + (dryRun ? " would be added, " : " added, ") +
        std::to_string(skipped.size()) + " already there, " +
        std::to_string(contents.Refused.size()) + " refused, " +
        std::to_string(contents.WithoutBirthday) + " without a birthday, of " +
        Counted(static_cast<std::size_t>(contents.Cards), "card") + " in " + fileName);
    if (dryRun)
        say("dry run: nothing was written");
    return 0;
}

// Now in UTC, as DTSTAMP wants it.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The stream a name such as /dev/stdout or /dev/fd/3 stands for, as the shell reads it. The
// calendar goes into that stream: a pipe has no file to replace, and a file opened to append
// keeps what it holds.
std::optional<int> StreamNumber(const std::string& fileName) {
    if (fileName == "-" || fileName == "/dev/stdout")
        return STDOUT_FILENO;
    if (fileName == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::string_view digits = std::string_view(fileName).substr(
            fileName.starts_with(prefix) ? prefix.size() : fileName.size());
        if (!digits.empty() && digits.size() <= 9 &&
            digits.find_first_not_of("0123456789") == std::string_view::npos)
            return std::stoi(std::string(digits));
    }
    return std::nullopt;
}

// The folder a file name is in.
std::string FolderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// Why the calendar must not be saved as `target`: it is the database, or in the data folder
// with the settings, the texts and the notice log. Empty when it may.
std::string ForbiddenTarget(const std::string& target, const std::string& database) {
    if (SameFile(target, database))
        return "the calendar would replace the database " + database;
    if (SameFile(FolderOf(target), DataFolderPath()))
        return "the calendar cannot go into Tovan's data folder " + DataFolderPath();
    return {};
}

int Export(const std::string& fileName) {
    const TSettings settings = ReadSettings(DataFolderPath());
    TTovanDatabase database;
    if (!LoadDatabase(database, settings)) {
        Error("nothing was exported");
        return 1;
    }
    TTovanDatabase shown;
    std::vector<std::string> errors;
    const TTovanDatabase& birthdays = ShownDatabase(database, DataFolderPath(), shown, errors);
    for (const std::string& error : errors)
        Error(error + "; that address book is not exported");
    const TICalendar calendar =
        BirthdaysToICalendar(birthdays, UtcStamp(), TOVAN_VERSION, settings.LeapDay);
    for (const TICalendarSkip& skip : calendar.Skipped)
        Error("not exported, " + skip.Reason + ": " + Describe(skip.Entry));
    const std::optional<int> stream = StreamNumber(fileName);
    // An address book whose cache cannot be read is missing from the calendar: said by the status.
    const int status = errors.empty() ? 0 : 1;
    if (stream == STDOUT_FILENO) {
        WriteOutput(calendar.Text);
        return status;
    }
    if (stream) {
        std::fflush(stdout);
        WriteToOpenFile(*stream, fileName, calendar.Text);
    } else {
        const std::string target = SaveTarget(fileName);
        if (const std::string reason = ForbiddenTarget(target, database.GetFileName());
            !reason.empty()) {
            Error(reason + "; nothing was exported");
            return 1;
        }
        if (struct stat st{};
            ::stat(target.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
            WriteIntoPlace(fileName, calendar.Text);
        } else {
            // Exports killed part way leave their temporary files next to the calendar.
            RemoveStaleTempFiles(FolderOf(target));
            WriteFileAtomic(fileName, calendar.Text);
        }
    }
    PrintMessage(stdout, Counted(static_cast<std::size_t>(calendar.Events), "birthday") +
                             " written to " + fileName);
    return status;
}

// The errors of a whole run: a file that cannot be read or written, no memory.
int Guarded(int (*run)(const std::string&, bool), const std::string& fileName, bool flag) {
    int status = 1;
    try {
        status = run(fileName, flag);
    } catch (const TFileError& e) {
        Error(e.what());
    } catch (const std::bad_alloc&) {
        Error("out of memory");
    } catch (const std::exception& e) {
        Error(e.what());
    }
    // A full disk or a closed pipe must not pass as success.
    return FinishOutput(status);
}

} // namespace

int ImportVCardFile(const std::string& fileName, bool dryRun) {
    return Guarded(Import, fileName, dryRun);
}

int ExportICalendarFile(const std::string& fileName) {
    return Guarded([](const std::string& name, bool) { return Export(name); }, fileName, false);
}
