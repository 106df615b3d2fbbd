// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/WindowPlace.h"

#include <algorithm>

namespace {

// One axis: the start of a span of `size` that lies within [areaStart, areaStart + areaSize).
int KeepSpanInside(int start, int size, int areaStart, int areaSize) {
    // Widened: a stored position near INT_MAX must not overflow when the size is added.
    const long long last = static_cast<long long>(areaStart) + areaSize - size;
    if (last < areaStart)
        return areaStart;
    return static_cast<int>(std::clamp<long long>(start, areaStart, last));
}

} // namespace

QPoint KeepInside(const QRect& window, const QRect& area) {
    return {KeepSpanInside(window.x(), window.width(), area.x(), area.width()),
            KeepSpanInside(window.y(), window.height(), area.y(), area.height())};
}
