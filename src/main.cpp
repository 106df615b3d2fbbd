// SPDX-License-Identifier: GPL-3.0-or-later
// tovan: the command line. Without options it becomes the reminder window; --print prints the
// window's lines without loading the windowing toolkit.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits.h>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/Date.h"
#include "base/TextFile.h"
#include "cli/ImportExport.h"
#include "cli/Messages.h"
#include "cli/PrintOutput.h"
#include "config/SettingsUnit.h"
#include "config/TaalUnit.h"
#include "model/DatabaseClass.h"
#include "model/DatabaseLoad.h"
#include "model/DisplayLines.h"
#include "model/ShownBirthdays.h"
#include "system/DataFolder.h"
#include "system/InstallLayout.h"
#include "system/LocaleChoice.h"

namespace {

// clang-format off
constexpr const char* kUsage =
    "Usage: tovan [--print [--date YYYY-MM-DD] [--color WHEN] [--format FORMAT]]\n"
    "       tovan --import FILE.vcf [--dry-run]\n"
    "       tovan --export-ics FILE\n"
    "       tovan --refresh\n"
    "       tovan -h | --help | --version\n"
    "\n"
    "  (no options)        open the birthday reminder window\n"
    "  --print             print the window's lines for today and exit\n"
    "  --date YYYY-MM-DD   with --print: take that date as today\n"
    "  --color WHEN        with --print: auto (colours on a terminal, unless NO_COLOR\n"
    "                      is set and not empty or TERM is dumb), always or never;\n"
    "                      also --color=WHEN\n"
    "  --format FORMAT     with --print: text (the default) or json (one JSON object\n"
    "                      per line); also --format=FORMAT\n"
    "  --import FILE.vcf   add the birthdays of an address book (vCard) file\n"
    "                      that the database does not hold yet\n"
    "  --dry-run           with --import: show what would be added, write nothing\n"
    "  --export-ics FILE   write the birthdays as a calendar (iCalendar) file;\n"
    "                      - writes it to standard output\n"
    "  --refresh           read the address books set in tovan.ini anew (their\n"
    "                      passwords from the secret store, or TOVAN_PASSWORD_N for\n"
    "                      [address book N]); one line each; exit status 1 when\n"
    "                      any failed\n"
    "  -h, --help          show this help\n"
    "  --version           show the version\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  a file or the output could not be read or written (--print still\n"
    "     prints the lines it could read); with --import, the database would\n"
    "     pass 1000 birthdays or the window runs; without options, the window\n"
    "     could not be started\n"
    "  2  an unknown option, one without its value or with another it does not\n"
    "     go with, or an invalid date, --color or --format value\n"
    "\n"
    "Files live in $TOVAN_HOME, else $XDG_DATA_HOME/tovan (~/.local/share/tovan).\n";
// clang-format on

int UsageError(const std::string& message) {
    PrintError(message + " (try 'tovan --help')");
    return 2;
}

std::optional<TDate> ParseDate(const std::string& text) {
    int year = 0, month = 0, day = 0;
    char tail = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3)
        return std::nullopt;
    for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    const TDate date{year, month, day};
    if (!IsValidDate(date))
        return std::nullopt;
    return date;
}

// The full path of this program: the window's start-up entry starts it.
std::string ProgramPath(const char* argv0) {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string(argv0);
}

// Replaces this process by the window program, handing it this program's path as argv[0] and
// `option` (--refresh), if any, as its one argument.
int StartWindow(const char* argv0, const char* option = nullptr) {
    std::string exe = ProgramPath(argv0);
    const std::vector<std::string> candidates = WindowProgramCandidates(exe);
    for (const std::string& candidate : candidates) {
        if (::access(candidate.c_str(), X_OK) == 0) {
            std::string argument = option != nullptr ? option : "";
            char* args[] = {exe.data(), option != nullptr ? argument.data() : nullptr, nullptr};
            ::execv(candidate.c_str(), args);
            PrintError("cannot start " + candidate + ": " + std::strerror(errno));
            return 1;
        }
    }
    PrintError("cannot find the window program at " + candidates.front() + " or " +
               candidates.back());
    return 1;
}

// Prints the lines the window would show. Reads the data folder and writes nothing.
int PrintLines(const TDate& today, const TPrintOptions& options) {
    const std::string folder = DataFolderPath();
    int status = 0;
    try {
        TSettings settings;
        const std::string settingsFile = InFolder(folder, kSettingsFileName);
        if (SettingsFileVersion(settingsFile) == 1) {
            try {
                ImportOldSettings(settings, today, settingsFile);
            } catch (const std::runtime_error& e) {
                PrintError(e.what());
            }
        } else {
            LoadSettings(settings, today, settingsFile, /*writeBack=*/false);
        }

        TTeksten texts(InFolder(folder, kTextsFileName));
        texts.LoadLanguage(settings.Language, /*createFile=*/false);

        TTovanDatabase database;
        database.SetFileName(InFolder(folder, settings.DatabaseFile));
        database.SetProgramDir(folder + "/");
        try {
            switch (LoadOrImport(database)) {
            case TLoadResult::Loaded:
            case TLoadResult::OldFormat:
                break;
            case TLoadResult::Unreadable:
                PrintError("Error reading database " + database.GetFileName());
                status = 1;
                break;
            case TLoadResult::TooMany:
                PrintError(database.GetFileName() + " holds more than " +
                           std::to_string(TTovanDatabase::Capacity) +
                           " birthdays; only the first are shown");
                status = 1;
                break;
            }
        } catch (const TFileError& e) {
            // As in the window, the other lines are shown, with whatever birthdays were read.
            PrintError(e.what());
            status = 1;
        }

        // The address books' birthdays as their last refresh left them.
        TTovanDatabase shown;
        std::vector<std::string> errors;
        const TTovanDatabase& birthdays = ShownDatabase(database, folder, shown, errors);
        for (const std::string& error : errors) {
            PrintError(error);
            status = 1;
        }
        const TDisplay display = ComposeDisplay(settings, texts, birthdays, today, true);
        const std::string out =
            options.Format == TPrintFormat::Json
                ? JsonLines(display)
                : TextLines(display, settings, ColorWantedOnStdout(options.Color));
        WriteOutput(out);
    } catch (const TFileError& e) {
        PrintError(e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fputs("tovan: out of memory\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        PrintError(e.what());
        return 1;
    }
    // A full disk or a closed pipe must not pass as success.
    return FinishOutput(status);
}

} // namespace

int main(int argc, char** argv) {
    KeepStandardStreamsOpen();
    // Only what the program reads from the locale: its character set, the day and month names,
    // and the system's error messages. Loading all twelve categories costs a login shell time;
    // loading C.UTF-8's, which print as C does, would add a tenth to the memory of a run.
    if (LocaleMayDifferFromC())
        for (const int category : {LC_CTYPE, LC_TIME, LC_MESSAGES})
            std::setlocale(category, "");
    // Output beyond the file size limit fails with "File too large" and the exit status says so,
    // instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    if (argc == 1)
        return StartWindow(argv[0]);
    // The refresh needs the network and the secret store: the window program's toolkit does it.
    if (argc == 2 && std::strcmp(argv[1], "--refresh") == 0)
        return StartWindow(argv[0], "--refresh");

    bool print = false;
    std::optional<TDate> date;
    TPrintOptions options;
    std::string needsPrint; // the first option that only goes with --print
    std::optional<std::string> importFile;
    std::optional<std::string> exportFile;
    bool dryRun = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string error;
        switch (TakePrintOption(argc, argv, i, options, error)) {
        case TOptionResult::Invalid:
            return UsageError(error);
        case TOptionResult::Taken:
            needsPrint = needsPrint.empty() ? arg.substr(0, arg.find('=')) : needsPrint;
            continue;
        case TOptionResult::NotMine:
            break;
        }
        if (arg == "--help" || arg == "-h") {
            WriteOutput(kUsage);
            return FinishOutput(0);
        }
        if (arg == "--version") {
            WriteOutput("tovan " TOVAN_VERSION "\n");
            return FinishOutput(0);
        }
        if (arg == "--print") {
            print = true;
        } else if (arg == "--date" || arg.rfind("--date=", 0) == 0) {
            std::string value;
            if (arg == "--date") {
                if (i + 1 == argc)
                    return UsageError("--date needs a date YYYY-MM-DD");
                value = argv[++i];
            } else {
                value = arg.substr(7);
            }
            needsPrint = needsPrint.empty() ? "--date" : needsPrint;
            date = ParseDate(value);
            if (!date)
                return UsageError("invalid date '" + value + "', expected YYYY-MM-DD");
        } else if (arg == "--import" || arg == "--export-ics") {
            if (i + 1 == argc)
                return UsageError(arg + " needs a file name");
            (arg == "--import" ? importFile : exportFile) = argv[++i];
        } else if (arg == "--dry-run") {
            dryRun = true;
        } else {
            return UsageError("unknown option '" + arg + "'");
        }
    }
    if (importFile || exportFile) {
        if (print || !needsPrint.empty() || (importFile && exportFile))
            return UsageError("--import, --export-ics and --print go one at a time");
        if (importFile)
            return ImportVCardFile(*importFile, dryRun);
        if (!dryRun)
            return ExportICalendarFile(*exportFile);
    }
    if (dryRun)
        return UsageError("--dry-run needs --import");
    if (!print)
        return UsageError(needsPrint + " needs --print");
    return PrintLines(date.value_or(LocalToday()), options);
}
