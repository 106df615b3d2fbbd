// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's desktop notifications: today's and coming birthdays, each person once a
// day, also across restarts of that day.
#include "mainwindow/tovan.h"

#include <QPointer>
#include <iostream>

#include "config/NoticeLog.h"
#include "base/TextFile.h"
#include "model/BirthdayNotices.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"

void TTovanForm::CheckNotices() {
    const TDate today = Today();
    const QDate date(today.Year, today.Month, today.Day);
    if (date != NoticesChecked) {
        // A new day: what was sent before it no longer counts; the log says what was sent
        // today before a restart.
        NoticesChecked = date;
        NoticesSent.clear();
        NoticesAsked.clear();
        NoticesLoaded = false;
    }
    if (Platform.Notifier == nullptr)
        return;
    const std::vector<TBirthdayNotice> due = DueNotices(Settings, ShownBirthdays(), today);
    if (due.empty())
        return;
    if (!NoticesLoaded) {
        NoticesSent = ReadNoticeLog(NoticeLogFile(), today);
        NoticesLoaded = true;
    }
    std::vector<TBirthdayNotice> unsent;
    for (const TBirthdayNotice& notice : due)
        if (NoticesSent.count(notice.Key) == 0 && NoticesAsked.count(notice.Key) == 0)
            unsent.push_back(notice);
    // A summary stands for everyone it names: they are asked, and then sent, together.
    for (TNoticeMessage& message : NoticeMessages(unsent)) {
        NoticesAsked.insert(message.Keys.begin(), message.Keys.end());
        Platform.Notifier->Send(
            QString::fromStdString(message.Summary),
            [form = QPointer<TTovanForm>(this), keys = std::move(message.Keys), date](bool sent) {
                if (form)
                    form->NoticeSent(keys, date, sent);
            });
    }
}

void TTovanForm::NoticeSent(const std::vector<std::string>& keys, const QDate& date, bool sent) {
    // An answer from before a change of day belongs to no log any more.
    if (date != NoticesChecked)
        return;
    for (const std::string& key : keys)
        NoticesAsked.erase(key);
    // Not sent (no service): nothing is remembered, so a later check may try again.
    if (!sent)
        return;
    NoticesSent.insert(keys.begin(), keys.end());
    try {
        WriteNoticeLog(NoticeLogFile(), TDate{date.year(), date.month(), date.day()}, NoticesSent);
    } catch (const TFileError& e) {
        // The notification was sent; a restart today may send it once more.
        std::cerr << "tovan: " << e.what() << std::endl;
    }
}

std::string TTovanForm::NoticeLogFile() const {
    return ProgramDir.toStdString() + kNoticeLogFileName;
}
