// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BirthdayNotices.h"

#include <algorithm>
#include <set>

#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "model/DatabaseClass.h"
#include "model/TovanLijstClass.h"

namespace {

// Calendar days until the birthday of a selected line. The selection counts in fixed day
// numbers, one too many across the end of February in a common year; the text says the real
// number. A date that does not exist (29 February kept in a common year, an odd entry) keeps
// the selection's count.
int DaysUntil(const TSelectedBirthday& line, int day, int month, const TDate& today,
              TLeapDay leapDay) {
    const TDate date = BirthdayDate(day, month, today.Year + line.Offset, leapDay);
    if (!IsValidDate(date))
        return line.Distance;
    const int days = DaysBetween(today, date);
    return days > 0 ? days : line.Distance;
}

std::string TodayText(const std::string& name, int birthYear, const TSettings& settings,
                      const TDate& today) {
    if (settings.ShowAge && birthYear > 0 && birthYear <= today.Year) {
        const int age = today.Year - birthYear;
        return age == 0 ? name + " was born today" : name + " is " + std::to_string(age) + " today";
    }
    return name + "'s birthday is today";
}

std::string ComingText(const std::string& name, int days) {
    if (days == 1)
        return name + "'s birthday is tomorrow";
    return name + "'s birthday is in " + std::to_string(days) + " days";
}

// "tomorrow", or "in the next 3 days" for birthdays up to `lastDay` days ahead.
std::string ComingDays(int lastDay) {
    return lastDay == 1 ? "tomorrow" : "in the next " + std::to_string(lastDay) + " days";
}

// "12 more birthdays today", "1 more birthday tomorrow", "4 more birthdays today and 9 in the
// next 3 days".
std::string SummaryText(std::size_t today, std::size_t coming, int lastDay) {
    const std::size_t first = today > 0 ? today : coming;
    std::string text =
        std::to_string(first) + (first == 1 ? " more birthday " : " more birthdays ");
    if (today == 0)
        return text + ComingDays(lastDay);
    text += "today";
    if (coming > 0)
        text += " and " + std::to_string(coming) + " " + ComingDays(lastDay);
    return text;
}

} // namespace

std::vector<TBirthdayNotice> DueNotices(const TSettings& settings, const TTovanDatabase& database,
                                        const TDate& today) {
    std::vector<TBirthdayNotice> notices;
    if (!settings.Notify || !settings.ShowBirthdays)
        return notices;
    std::set<std::string> keys;
    std::string name;
    int day = 0, month = 0, year = 0;
    for (const TSelectedBirthday& line : SelectBirthdays(database, today, settings.LookBack,
                                                         settings.LookForward, settings.LeapDay)) {
        if (line.Distance < 0 || line.Distance > std::max(settings.FlagDays, 0))
            continue;
        database.GetBirthday(line.Index, name, day, month, year);
        name = CutWithEllipsis(name, TTovanDatabase::MaxNameLength);
        std::string key = name + ";" + std::to_string(day) + ";" + std::to_string(month + 1);
        if (!keys.insert(key).second)
            continue;
        const int days =
            line.Distance == 0 ? 0 : DaysUntil(line, day, month, today, settings.LeapDay);
        std::string summary =
            days == 0 ? TodayText(name, line.Year, settings, today) : ComingText(name, days);
        notices.push_back({std::move(key), std::move(summary), days});
    }
    return notices;
}

std::vector<TNoticeMessage> NoticeMessages(const std::vector<TBirthdayNotice>& due) {
    std::vector<TNoticeMessage> messages;
    // Beyond the handful, the last place goes to a summary of everyone left.
    const std::size_t own = due.size() <= kMaxNoticesAtOnce ? due.size() : kMaxNoticesAtOnce - 1;
    for (std::size_t i = 0; i < own; ++i)
        messages.push_back({due[i].Summary, {due[i].Key}});
    if (own == due.size())
        return messages;
    TNoticeMessage rest;
    std::size_t today = 0;
    int lastDay = 0;
    for (std::size_t i = own; i < due.size(); ++i) {
        rest.Keys.push_back(due[i].Key);
        if (due[i].Days == 0)
            ++today;
        lastDay = std::max(lastDay, due[i].Days);
    }
    rest.Summary = SummaryText(today, rest.Keys.size() - today, lastDay);
    messages.push_back(std::move(rest));
    return messages;
}
