// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/MaanClass.h"

#include <cstdint>

#include "config/TaalUnit.h"

namespace {

// Cuts off the fraction after a small nudge up, so that 152.99999999 standing for 153 gives 153.
std::int64_t F(double x) {
    return static_cast<std::int64_t>(x + 0.0001);
}

} // namespace

int TMaan::DayNumber(int day, int month, int year) {
    // January and February count as months 13 and 14 of the year before.
    const std::int64_t a = (month == 1 || month == 2) ? 1 : 0;
    const std::int64_t y = year - a;
    const std::int64_t m = month + 12 * a;
    const std::int64_t c = F(static_cast<double>(y) / 100.0);
    const std::int64_t result = F(365.25 * static_cast<double>(y)) +
                                F(30.6 * static_cast<double>(m + 1)) + day + 15 - c +
                                F(static_cast<double>(c) / 4.0) - 700000;
    return static_cast<int>(result);
}

int TMaan::Phase(const TDate& date) {
    const int nd = DayNumber(date.Day, date.Month, date.Year);
    // 3.386325 = 100 / length of a lunar month: p advances 100 per lunation.
    const auto p = static_cast<std::int64_t>(nd * 3.386325 - 15 + 6.25);
    const std::int64_t r = p % 100;
    return static_cast<int>(static_cast<double>(r) * 0.07999);
}

std::string TMaan::PhaseText(const TTeksten& texts, int phase) const {
    if (phase < 0 || phase > 7)
        return {};
    return texts.GetText((Short ? txMoon1Short : txMoon1Long) + phase);
}

void TMaan::UpdateText(const TTeksten& texts, const TDate& today) {
    Text = PhaseText(texts, Phase(today));
}
