// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

// Where the windows go on a screen, in logical pixels, frame included.

// `design` is the outer rectangle the window is drawn for, `available` the
// screen's area that windows may cover (without docks and task bars) and
// `minimum` the smallest outer size that still shows the panel whole. A design
// that fits stays as it is. One that does not is first moved into the area;
// a design larger than the area is then made as wide and as tall as the
// area, never below `minimum`: the panel keeps its width at the right edge,
// so only the drawing area left of it grows narrower and lower. Where even
// `minimum` is larger than the area, the window keeps its minimum size at
// the area's top-left corner, so that the panel's top and left stay in view.
QRect FitOuterRect(const QRect& design, const QRect& available, const QSize& minimum);

// How an extra window (the spectrum, the values) is placed beside the main one.
struct TBesideRoom {
    QRect main;             // the main window's outer rectangle
    QRect panel;            // its panel of controls, which should stay in view
    QRect available;        // the area of the main window's screen that windows may cover
    QVector<QRect> others;  // the other extra windows already open
};
constexpr int WindowGap = 8;  // pixels between the main window and an extra one

// Where an extra window of outer size `size`, no smaller than `minimum`,
// first goes: right of the main window, WindowGap away and top edges level,
// else left of it, where the area has room. Else, inside the area, wherever
// it covers the least of the panel, then of the other extra windows, then of
// the main window: beside the main window or left of the panel (made no
// narrower than `minimum` to fit there), level with the main window's top,
// below it or above it; the first of those places wins a tie.
QRect PlaceBeside(const QSize& size, const QSize& minimum, const TBesideRoom& room);

// A window's remembered outer rectangle `kept`, brought whole into the
// screen it mostly lies on (of the screens' `areas`), or into `fallback`
// when it lies on none of them (the screen it was on is gone), in the way
// FitOuterRect fits the main window.
QRect BroughtInside(const QRect& kept, const QVector<QRect>& areas, const QRect& fallback,
                    const QSize& minimum);
