// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DatumClass.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/TextFile.h"
#include "config/TaalUnit.h"

namespace {

constexpr const char* kUnsupportedTemplate =
    "date could not be succesfully retrieved, check tovan.tvt";

// `value` in decimal with leading zeros up to `digits` characters, a minus sign among them, as
// printf's "%0*d" writes it. Not printf itself: hardened, that is a function of its own, which
// --print would call for this line alone.
std::string ZeroPadded(int value, int digits) {
    std::string text = std::to_string(std::abs(static_cast<std::int64_t>(value)));
    const std::size_t width = static_cast<std::size_t>(std::max(digits - (value < 0 ? 1 : 0), 0));
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return value < 0 ? "-" + text : text;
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
