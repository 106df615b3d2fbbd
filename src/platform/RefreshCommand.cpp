// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RefreshCommand.h"

#include <QDateTime>
#include <QEventLoop>
#include <cstdio>
#include <string>

#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "platform/AddressBookRefresh.h"
#include "platform/SecretStore.h"
#include "system/DataFolder.h"

namespace {

// Each line passes through ControlCharactersVisible, so control characters in a book's title or
// error are written in visible form; write errors are left for the ferror check at the end.
void Say(std::FILE* stream, const std::string& line) {
    const std::string shown = ControlCharactersVisible(line) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), stream);
}

// 1 gives "1 birthday", and 0 or 2 give "0 birthdays" or "2 birthdays".
std::string Counted(int count) {
    return std::to_string(count) + (count == 1 ? " birthday" : " birthdays");
}

std::string Line(const TRefreshOutcome& outcome) {
    const std::string name = outcome.Book.Title() + ": ";
    if (outcome.Succeeded)
        return name + Counted(outcome.Birthdays);
    std::string line = name + outcome.Error.toStdString();
    // An empty Refreshed means there is no earlier copy, so the line holds only the error.
    if (!outcome.Refreshed.empty())
        line += "; kept the " + Counted(outcome.Birthdays) + " read " + outcome.Refreshed + " UTC";
    return line;
}

} // namespace

int RunRefreshCommand() {
    const std::string folder = DataFolderPath();
    std::vector<TAddressBook> books;
    try {
        books = ReadAddressBooks(InFolder(folder, kSettingsFileName));
    } catch (const TFileError& e) {
        Say(stderr, std::string("tovan: ") + e.what());
        return 1;
    }
    bool any = false;
    for (const TAddressBook& book : books)
        any = any || book.Enabled;
    // Having nothing to refresh is reported, but status 0 keeps it from counting as a failure.
    if (!any) {
        Say(stderr, "tovan: no address book is switched on (sections [address book N] of " +
                        InFolder(folder, kSettingsFileName) + ")");
        return 0;
    }

    // A locked keyring that waits for the user must not hold a script for long.
    TKeychainStore secrets(20000);
    // The store lives on this stack frame, so it must outlast the refresh, which is built after
    // it.
    TAddressBookRefresh refresh(folder, &secrets);
    QEventLoop loop;
    int status = 0;
    const QDate today = QDate::currentDate();
    // The event loop below runs until this callback quits it; the timestamp format is the one
    // quoted after "read" in failure lines.
    refresh.Start(books, TDate{today.year(), today.month(), today.day()},
                  QDateTime::currentDateTimeUtc()
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                      .toStdString(),
                  [&](const std::vector<TRefreshOutcome>& outcomes) {
                      for (const TRefreshOutcome& outcome : outcomes) {
                          Say(stdout, Line(outcome));
                          // One failed book sets status to 1, and later successes leave it at 1.
                          status = outcome.Succeeded ? status : 1;
                      }
                      loop.quit();
                  });
    loop.exec();
    std::fflush(stdout);
    // A failed write to stdout, such as a closed pipe, turns the status into 1 even when every
    // book refreshed.
    return std::ferror(stdout) != 0 ? 1 : status;
}
