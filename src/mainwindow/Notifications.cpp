// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Notifications.h"

#include <QPointer>

#include "base/TextFile.h"
#include "config/NoticeLog.h"
#include "model/BirthdayNotices.h"
#include "platform/Notifier.h"

TNotifications::TNotifications(TNotifier* notifier, std::string logFile, QObject* parent)
    : QObject(parent), FNotifier(notifier), FLogFile(std::move(logFile)) {}

void TNotifications::Check(const TSettings& settings, const TTovanDatabase& birthdays,
                           const TDate& today) {
    const QDate date(today.Year, today.Month, today.Day);
    if (date != FChecked) {
        // A new day: what was sent before it no longer counts; the log says what was sent
        // today before a restart.
        FChecked = date;
        FSent.clear();
        FAsked.clear();
        FLoaded = false;
    }
    if (FNotifier == nullptr)
        return;
    const std::vector<TBirthdayNotice> due = DueNotices(settings, birthdays, today);
    if (due.empty())
        return;
    if (!FLoaded) {
        FSent = ReadNoticeLog(FLogFile, today);
        FLoaded = true;
    }
    std::vector<TBirthdayNotice> unsent;
    for (const TBirthdayNotice& notice : due)
        if (FSent.count(notice.Key) == 0 && FAsked.count(notice.Key) == 0)
            unsent.push_back(notice);
    // A summary stands for everyone it names: they are asked, and then sent, together.
    for (TNoticeMessage& message : NoticeMessages(unsent)) {
        FAsked.insert(message.Keys.begin(), message.Keys.end());
        FNotifier->Send(QString::fromStdString(message.Summary),
                        [self = QPointer<TNotifications>(this), keys = std::move(message.Keys),
                         date](bool sent) {
                            if (self)
                                self->Sent(keys, date, sent);
                        });
    }
}

void TNotifications::Sent(const std::vector<std::string>& keys, const QDate& date, bool sent) {
    // An answer from before a change of day belongs to no log any more.
    if (date != FChecked)
        return;
    for (const std::string& key : keys)
        FAsked.erase(key);
    // Not sent (no service): nothing is remembered, so a later check may try again.
    if (!sent)
        return;
    FSent.insert(keys.begin(), keys.end());
    try {
        WriteNoticeLog(FLogFile, TDate{date.year(), date.month(), date.day()}, FSent);
    } catch (const TFileError& e) {
        // The notification was sent; a restart today may send it once more. The path comes from
        // the environment.
        WriteErrorLine("tovan: " + ControlCharactersVisible(e.what()));
    }
}
