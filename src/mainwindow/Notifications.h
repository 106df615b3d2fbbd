// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QObject>
#include <set>
#include <string>
#include <vector>

class TNotifier;
class TTovanDatabase;
struct TDate;
struct TSettings;

// The window's desktop notifications of today's and coming birthdays: each person's once a
// day, also across restarts of that day (the notice log), never more than a few at once.
class TNotifications final : public QObject {
public:
    // Without a `notifier` nothing is sent. `logFile` is the notice log's full path.
    TNotifications(TNotifier* notifier, std::string logFile, QObject* parent);

    // Sends what is due on `today` for `birthdays` and was neither sent nor asked for that day.
    void Check(const TSettings& settings, const TTovanDatabase& birthdays, const TDate& today);
    // The day of the last Check; a null date before the first.
    const QDate& CheckedDay() const { return FChecked; }

private:
    void Sent(const std::vector<std::string>& keys, const QDate& date, bool sent);

    TNotifier* FNotifier;
    std::string FLogFile;
    // The day last checked, the people notified that day (from the log) and those whose
    // notification waits for the service's answer.
    QDate FChecked;
    bool FLoaded = false;
    std::set<std::string> FSent;
    std::set<std::string> FAsked;
};
