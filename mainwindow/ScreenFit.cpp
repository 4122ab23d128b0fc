// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ScreenFit.h"

#include <algorithm>

namespace {

// The start of a span of `length` placed as near to `start` as the span
// [low, low + room) allows; the low end wins when the span is longer.
int Place(int start, int length, int low, int room) {
    return std::max(low, std::min(start, low + room - length));
}

}  // namespace

QRect FitOuterRect(const QRect& design, const QRect& available, const QSize& minimum) {
    const QSize size = design.size().boundedTo(available.size()).expandedTo(minimum);
    return {Place(design.left(), size.width(), available.left(), available.width()),
            Place(design.top(), size.height(), available.top(), available.height()), size.width(),
            size.height()};
}
