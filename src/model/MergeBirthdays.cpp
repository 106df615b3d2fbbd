// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/MergeBirthdays.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

std::vector<TTovane> MergeBirthdays(const std::vector<TTovane>& own,
                                    const std::vector<std::vector<TSourceBirthday>>& sources) {
    // The user's entries go first and unchanged, so an index below own.size() still names the
    // user's own entry; merged source entries only ever follow them.
    std::vector<TTovane> shown = own;
    // The years shown for each name and day; 0 stands for an unknown year.
    std::map<std::tuple<std::string, int, int>, std::vector<int>> years;
    const auto yearOf = [](const TTovane& b) { return b.Year > 0 ? b.Year : 0; };
    for (const TTovane& b : own)
        years[{b.Name, b.Day, b.Month}].push_back(yearOf(b));
    std::set<std::string> uids;
    for (const std::vector<TSourceBirthday>& source : sources)
        for (const TSourceBirthday& entry : source) {
            const TTovane& b = entry.Birthday;
            // A UID seen earlier, in this source or an earlier one, skips the card; cards without
            // a UID are matched only by name, day and month.
            if (!entry.Uid.empty() && !uids.insert(entry.Uid).second)
                continue;
            std::vector<int>& known = years[{b.Name, b.Day, b.Month}];
            const int year = yearOf(b);
            // Example: own "Anna", Day 25, Month 2, year unknown; any source Anna on that day is
            // dropped whatever her year. Own Anna 1980 and source Anna 1981: the latter is added.
            if (std::any_of(known.begin(), known.end(),
                            [year](int y) { return y == year || y == 0 || year == 0; }))
                continue;
            // Recording the added year lets later sources match against this entry too.
            known.push_back(year);
            shown.push_back(b);
        }
    return shown;
}
