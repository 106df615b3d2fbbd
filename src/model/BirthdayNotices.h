#pragma once

#include <string>
#include <vector>

#include "model/Date.h"

struct TSettings;
class TTovanDatabase;

// A desktop notification of one person's birthday.
struct TBirthdayNotice {
    // The person and the birthday: the same at every check of one day, so that a notice
    // already sent that day can be recognised.
    std::string Key;
    // Plain text: "Anna is 46 today", "Anna's birthday is today", "Bo's birthday is in 2 days".
    std::string Summary;
};

// The notices for `today`, in the order of the birthday lines: one for each person whose
// birthday is among the lines today, and one for each whose birthday comes within
// "traybar settings"/"days" (the flag's days in advance). None while notifications are off
// or the birthday lines are not shown.
std::vector<TBirthdayNotice> DueNotices(const TSettings& settings, const TTovanDatabase& database,
                                        const TDate& today);
