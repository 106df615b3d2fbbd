// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DatumClass.h"

#include <cstdio>
#include <cstdlib>

#include "config/TaalUnit.h"
#include "base/TextFile.h"

namespace {

constexpr const char* kUnsupportedTemplate =
    "date could not be succesfully retrieved, check tovan.tvt";

// `value` in decimal with leading zeros up to `digits` digits.
std::string ZeroPadded(int value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
    return buffer;
}

} // namespace

void TDatum::UpdateText(const TTeksten& texts, const TDate& today) {
    std::string text = texts.GetText(Short ? txDateShort : txDateLong);
    // Whole-date placeholders are not supported; the message sends the user to the texts file.
    if (text.find(Short ? "%shortdate%" : "%longdate%") != std::string::npos) {
        Text = kUnsupportedTemplate;
        return;
    }
    const bool validDate = IsValidDate(today);
    const std::string weekday =
        validDate ? texts.DayNames[static_cast<std::size_t>(WeekdayIndex(today))] : std::string();
    const std::string monthName = today.Month >= 1 && today.Month <= 12
                                      ? texts.MonthNames[static_cast<std::size_t>(today.Month - 1)]
                                      : std::string();
    const int digits = Short ? 2 : 1;
    text = ReplaceAll(std::move(text), "%weekday%", weekday);
    text = ReplaceAll(std::move(text), "%daynumber%", ZeroPadded(today.Day, digits));
    text = ReplaceAll(std::move(text), "%monthnumber%", ZeroPadded(today.Month, digits));
    text = ReplaceAll(std::move(text), "%monthname%", monthName);
    text = ReplaceAll(std::move(text), "%fullyear%", ZeroPadded(today.Year, 4));
    text = ReplaceAll(std::move(text), "%shortyear%", ZeroPadded(std::abs(today.Year % 100), 2));
    Text = std::move(text);
}
