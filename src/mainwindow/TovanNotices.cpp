// The main window's desktop notifications: today's and coming birthdays, each person once a
// day, also across restarts of that day.
#include "mainwindow/tovan.h"

#include <QPointer>
#include <iostream>

#include "config/NoticeLog.h"
#include "config/TextFile.h"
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
    const std::vector<TBirthdayNotice> due = DueNotices(Settings, Database, today);
    if (due.empty())
        return;
    if (!NoticesLoaded) {
        NoticesSent = ReadNoticeLog(NoticeLogFile(), today);
        NoticesLoaded = true;
    }
    for (const TBirthdayNotice& notice : due) {
        if (NoticesSent.count(notice.Key) != 0 || !NoticesAsked.insert(notice.Key).second)
            continue;
        Platform.Notifier->Send(
            QString::fromStdString(notice.Summary),
            [form = QPointer<TTovanForm>(this), key = notice.Key, date](bool shown) {
                if (form)
                    form->NoticeShown(key, date, shown);
            });
    }
}

void TTovanForm::NoticeShown(const std::string& key, const QDate& date, bool shown) {
    // An answer from before a change of day belongs to no log any more.
    if (date != NoticesChecked)
        return;
    NoticesAsked.erase(key);
    // Not shown (no service): nothing is remembered, so a later check may try again.
    if (!shown)
        return;
    NoticesSent.insert(key);
    try {
        WriteNoticeLog(NoticeLogFile(), TDate{date.year(), date.month(), date.day()}, NoticesSent);
    } catch (const TFileError& e) {
        // The notification was shown; a restart today may show it once more.
        std::cerr << "tovan: " << e.what() << std::endl;
    }
}

std::string TTovanForm::NoticeLogFile() const {
    return ProgramDir.toStdString() + kNoticeLogFileName;
}
