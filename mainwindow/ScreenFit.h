// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

// Where the window goes on a screen, in logical pixels, frame included.
//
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
