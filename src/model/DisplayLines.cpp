// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DisplayLines.h"

#include <algorithm>

#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "config/TaalUnit.h"
#include "model/AftellenClass.h"
#include "model/DatabaseClass.h"
#include "model/DatumClass.h"
#include "model/MaanClass.h"
#include "model/TovanLijstClass.h"

namespace {

// The count is of every selected birthday, so when more are selected than there are lines, the tip
// names more birthdays than are shown.
std::string BirthdayToolTip(int count) {
    if (count == 0)
        return "no birthdays are near";
    if (count == 1)
        return "1 birthday is near";
    return std::to_string(count) + " birthdays are near";
}

// This works in two passes. The first gathers the shown lines with their widest name, widest month
// name and largest day. The second pads each line by those values, so it can only run once all
// lines are known.
void AddBirthdayLines(TDisplay& display, const TSettings& settings, const TTeksten& texts,
                      const TTovanDatabase& database, const TDate& today, bool turningAllowed) {
    const std::vector<TSelectedBirthday> selected =
        SelectBirthdays(database, today, settings.LookBack, settings.LookForward, settings.LeapDay);

    std::vector<TTovanLijst> lines;
    std::vector<const TSelectedBirthday*> shown;
    int nameWidth = 0, monthWidth = 0, maxDay = 0;
    for (const TSelectedBirthday& s : selected) {
        // The flag looks at every selected birthday, also those beyond the window's last line.
        if (turningAllowed && settings.TurnFlagOnBirthday && s.Distance >= 0 &&
            s.Distance <= settings.FlagDays) {
            display.FlagTurns = true;
            // BirthdayToday is set only inside the flag's own check. While turning is not allowed,
            // or TurnFlagOnBirthday is off, it stays false even when a birthday is today.
            if (s.Distance == 0)
                display.BirthdayToday = true;
        }
        if (static_cast<int>(lines.size()) == kMaxBirthdayLines)
            continue;
        std::string name;
        int day = 0, month = 0, year = 0;
        database.GetBirthday(s.Index, name, day, month, year);
        // A name from a file may be of any length; cut, it keeps the padding of all lines short.
        name = CutWithEllipsis(name, TTovanDatabase::MaxNameLength);
        TTovanLijst& line = lines.emplace_back();
        // shown[k] is the selection behind lines[k]. It is kept as a pointer into `selected`,
        // which stays unchanged through both passes.
        shown.push_back(&s);
        line.Tag = s.Index;
        line.SetShowAge(settings.ShowAge);
        line.SetWhen(s.When);
        line.SetBirthday(name, day, month, s.Year);
        nameWidth = std::max(nameWidth, static_cast<int>(Utf8Length(name)));
        // Widths count characters, not bytes, so a month name with multi-byte letters pads the
        // same as one of plain letters.
        monthWidth = std::max(monthWidth, static_cast<int>(Utf8Length(MonthName(texts, month))));
        maxDay = std::max(maxDay, day);
    }

    for (std::size_t k = 0; k < lines.size(); ++k) {
        TTovanLijst& line = lines[k];
        line.SetNameWidth(nameWidth);
        line.SetMonthWidth(monthWidth);
        line.SetMaxDay(maxDay);
        // The text depends on the three widths just set, so it can only be built after all lines
        // were gathered.
        line.UpdateText(texts, today.Year);
        // The year is that of the shown occurrence, today's year plus the selection's Offset. The
        // date is what BirthdayDate gives under the LeapDay setting.
        const TBirthdayFacts facts{
            line.Name,
            line.Day,
            line.Month,
            today.Year + shown[k]->Offset,
            line.Age(today.Year),
            shown[k]->Distance,
            BirthdayDate(line.Day, line.Month, today.Year + shown[k]->Offset, settings.LeapDay)};
        // Line names run TovanLijst1, TovanLijst2, and so on in shown order, while the tag carries
        // the database index.
        display.Lines.push_back({TLineKind::Birthday, "TovanLijst" + std::to_string(k + 1),
                                 line.Tag, line.GetWhen(), std::move(line.Text), facts});
    }
    display.BirthdayCount = static_cast<int>(lines.size());
    display.ToolTip = BirthdayToolTip(static_cast<int>(selected.size()));
}

} // namespace

// Lines come in a fixed order: date, moon, countdowns 1 to 3, then birthdays. Each group is left
// out while its setting is off.
TDisplay ComposeDisplay(const TSettings& settings, const TTeksten& texts,
                        const TTovanDatabase& database, const TDate& today, bool turningAllowed) {
    TDisplay display;

    if (settings.ShowDate) {
        TDatum date;
        date.Tag = 1;
        settings.DateShort ? date.SetShort() : date.SetLong();
        date.UpdateText(texts, today);
        display.Lines.push_back({TLineKind::Date, "Datum", 1, 0, std::move(date.Text)});
    }

    if (settings.ShowMoon) {
        TMaan moon;
        moon.Tag = 2;
        settings.MoonShort ? moon.SetShort() : moon.SetLong();
        moon.UpdateText(texts, today);
        display.Lines.push_back({TLineKind::Moon, "Maan", 2, 0, std::move(moon.Text)});
    }

    // n is the countdown's number and its tag; the settings arrays count from zero, hence n - 1.
    for (int n = 1; n <= 3; ++n) {
        if (!settings.ShowCounter[n - 1])
            continue;
        const TCounterSettings& counter = settings.Counters[n - 1];
        TAftellen countdown;
        // The title is cut before UpdateText puts it in for %event%, so the text carries the cut
        // title.
        countdown.SetTitle(CutWithEllipsis(counter.Title, kMaxTitleLength));
        countdown.SetDate(counter.Day, counter.Month, counter.Year);
        countdown.Tag = n;
        // A countdown's own "turn" ignores whether turning was stopped for birthdays.
        if (countdown.UpdateText(texts, today) && counter.Turn)
            display.FlagTurns = true;
        display.Lines.push_back({TLineKind::Countdown, "Aftellen" + std::to_string(n), n, 0,
                                 std::move(countdown.Text)});
    }

    if (settings.ShowBirthdays)
        AddBirthdayLines(display, settings, texts, database, today, turningAllowed);

    return display;
}

// Date, moon and countdown lines have one font each and ignore `when`. Birthday lines choose by
// it: below 0 gives WasFont, 0 gives IsFont, above 0 gives WillFont. For example, when -1 gives
// WasFont.
const TFontSettings& LineFont(const TSettings& settings, TLineKind kind, int when) {
    switch (kind) {
    case TLineKind::Date:
        return settings.DateFont;
    case TLineKind::Moon:
        return settings.MoonFont;
    case TLineKind::Countdown:
        return settings.CountFont;
    case TLineKind::Birthday:
        break;
    }
    return when < 0 ? settings.WasFont : when == 0 ? settings.IsFont : settings.WillFont;
}
