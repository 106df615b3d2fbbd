// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "base/Date.h"

class TTeksten;

// One countdown line to a dated event.
class TAftellen {
public:
    std::string Title;
    int Day = 0;
    int Month = 0; // 1..12
    int Year = 0;
    int Tag = 0; // the countdown's number 1..3
    std::string Text;

    void SetTitle(const std::string& title) { Title = title; }
    const std::string& GetTitle() const { return Title; }
    void SetDate(int day, int month, int year);
    // Days from `today` to the event: positive before it, 0 on the day, negative after.
    int DaysUntil(const TDate& today) const;
    // Builds the text; true when the event is today.
    bool UpdateText(const TTeksten& texts, const TDate& today);
};
