// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ScreenFit.h"

#include <algorithm>
#include <tuple>

namespace {

// The start of a span of `length` placed as near to `start` as the span
// [low, low + room) allows; the low end wins when the span is longer.
int Place(int start, int length, int low, int room) {
    // The start is clamped between low and low + room - length. With low 0 and room 1000, a span
    // of 300 starting at 900 moves to 700, and one starting at 100 stays. A span of 1200 gets
    // max(0, -200) = 0.
    return std::max(low, std::min(start, low + room - length));
}

// The area two rectangles share, or 0 when they are disjoint. It is computed in 64 bits so that
// the product of two int sides cannot overflow.
qint64 Covered(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

}  // namespace

QRect FitOuterRect(const QRect& design, const QRect& available, const QSize& minimum) {
    // The minimum is applied last, so it wins over the area. A 611x512 design in an 800x400 area
    // with a 207x300 minimum becomes 611x400.
    const QSize size = design.size().boundedTo(available.size()).expandedTo(minimum);
    return {Place(design.left(), size.width(), available.left(), available.width()),
            Place(design.top(), size.height(), available.top(), available.height()), size.width(),
            size.height()};
}

QRect PlaceBeside(const QSize& size, const QSize& minimum, const TBesideRoom& room) {
    const QRect& main = room.main;
    const QRect& area = room.available;
    const QSize whole = size.boundedTo(area.size()).expandedTo(minimum);
    // The two quick tries are made at full size, with top edges level. Right of the main window
    // comes first, then left, and each is taken only if it lies wholly inside the area.
    for (const int left : {main.right() + 1 + WindowGap, main.left() - WindowGap - whole.width()}) {
        const QRect beside(QPoint(left, main.top()), whole);
        if (area.contains(beside)) return beside;
    }
    QVector<QSize> sizes{whole};
    // This is the width between the area's left edge and the panel, less the gap. With a panel at
    // x 600 and the area at 0 it is 592. That width becomes a second candidate only when the full
    // size is too wide for it but the minimum still fits.
    const int roomLeftOfPanel = room.panel.left() - WindowGap - area.left();
    if (roomLeftOfPanel < whole.width() && roomLeftOfPanel >= minimum.width())
        sizes.append(QSize(roomLeftOfPanel, whole.height()));
    QRect best;
    // Tuples compare member by member, so panel overlap decides first, then overlap with the other
    // windows, then with the main window.
    std::tuple<qint64, qint64, qint64> least;
    for (const QSize& s : sizes) {
        for (const int top :
             {main.top(), main.bottom() + 1 + WindowGap, main.top() - WindowGap - s.height()}) {
            for (const int left :
                 {main.right() + 1 + WindowGap, main.left() - WindowGap - s.width(),
                  room.panel.left() - WindowGap - s.width()}) {
                // Each candidate is passed through FitOuterRect, so it is scored where it will
                // really land inside the area.
                const QRect place = FitOuterRect(QRect(QPoint(left, top), s), area, minimum);
                qint64 others = 0;
                for (const QRect& other : room.others) others += Covered(place, other);
                const auto covered =
                    std::make_tuple(Covered(place, room.panel), others, Covered(place, main));
                // The null check takes the first candidate unconditionally; least starts at zeros.
                // The strict < keeps the earlier candidate on a tie.
                if (best.isNull() || covered < least) {
                    best = place;
                    least = covered;
                }
            }
        }
    }
    return best;
}

QRect BroughtInside(const QRect& kept, const QVector<QRect>& areas, const QRect& fallback,
                    const QSize& minimum) {
    QRect area = fallback;
    // The area overlapping `kept` most wins, and ties keep the earlier one. When no overlap is
    // above 0, `fallback` stays.
    qint64 most = 0;
    for (const QRect& a : areas) {
        if (Covered(kept, a) > most) {
            most = Covered(kept, a);
            area = a;
        }
    }
    return FitOuterRect(kept, area, minimum);
}
