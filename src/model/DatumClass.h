// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "base/Date.h"

class TTeksten;

// The date line, long ("date long") or short ("date short").
class TDatum {
public:
    bool Short = false;
    int Tag = 0;
    std::string Text;

    void SetShort() { Short = true; }
    void SetLong() { Short = false; }
    void UpdateText(const TTeksten& texts, const TDate& today);
};
