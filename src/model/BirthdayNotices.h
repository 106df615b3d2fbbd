// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/Date.h"

struct TSettings;
class TTovanDatabase;

// A desktop notification of one person's birthday.
struct TBirthdayNotice {
    // The person and the birthday: the same at every check of one day, so that a notice
    // already sent that day can be recognised.
    std::string Key;
    // Plain text: "Anna is 46 today", "Anna's birthday is today", "Bo's birthday is in 2 days".
    std::string Summary;
    // 0 today, else the calendar days until the birthday.
    int Days = 0;
};

// The notices for `today`, in the order of the birthday lines: one for each person whose
// birthday is among the lines today, and one for each whose birthday comes within
// "traybar settings"/"days" (the flag's days in advance). None while notifications are off
// or the birthday lines are not shown.
std::vector<TBirthdayNotice> DueNotices(const TSettings& settings, const TTovanDatabase& database,
                                        const TDate& today);

// One notification to send: a person's own, or a summary of several.
struct TNoticeMessage {
    std::string Summary;
    // The keys of the people it tells of; all of them count as notified once it is sent.
    std::vector<std::string> Keys;
};

// The most notifications sent at one check.
inline constexpr std::size_t kMaxNoticesAtOnce = 5;

// What to send for `due` (notices not sent yet, in the order of DueNotices): each its own
// notification when there are at most kMaxNoticesAtOnce; otherwise the first ones their own
// and one summary of the rest, such as "12 more birthdays today and 3 in the next 2 days", so
// that never more than kMaxNoticesAtOnce are sent.
std::vector<TNoticeMessage> NoticeMessages(const std::vector<TBirthdayNotice>& due);
