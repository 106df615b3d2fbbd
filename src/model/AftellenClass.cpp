// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AftellenClass.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/TextFile.h"
#include "config/TaalUnit.h"
#include "model/MaanClass.h"

void TAftellen::SetDate(int day, int month, int year) {
    Day = day;
    Month = month;
    Year = year;
}

int TAftellen::DaysUntil(const TDate& today) const {
    const std::int64_t days = static_cast<std::int64_t>(TMaan::DayNumber(Day, Month, Year)) -
                              TMaan::DayNumber(today.Day, today.Month, today.Year);
    // Only a nonsense year in the settings could leave the int range.
    return static_cast<int>(std::clamp<std::int64_t>(days, INT_MIN + 1, INT_MAX));
}

bool TAftellen::UpdateText(const TTeksten& texts, const TDate& today) {
    const int n = DaysUntil(today);
    std::string text;
    if (n < -1)
        text = ReplaceAll(texts.GetText(txCountdownPast), "%days%", std::to_string(-n));
    else if (n == -1)
        text = texts.GetText(txCountdownYesterday);
    else if (n == 0)
        text = texts.GetText(txCountdownToday);
    else if (n == 1)
        text = texts.GetText(txCountdownTomorrow);
    else
        text = ReplaceAll(texts.GetText(txCountdownFuture), "%days%", std::to_string(n));
    // The title goes in last, so a %days% typed in it stays as typed.
    Text = ReplaceAll(std::move(text), "%event%", Title);
    return n == 0;
}
