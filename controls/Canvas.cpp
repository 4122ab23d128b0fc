// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Canvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

// Bresenham from `from` towards `to`, `to` left out: one pixel per step along
// the longer axis, each handed to `pixel(x, y)`.
template <typename Pixel>
void WalkLine(QPoint from, QPoint to, Pixel pixel) {
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int err = dx + dy;
    int x = from.x();
    int y = from.y();
    while (x != to.x() || y != to.y()) {
        pixel(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace

QVector<QPoint> TCanvas::LinePixels(QPoint from, QPoint to) {
    QVector<QPoint> pixels;
    pixels.reserve(std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
    WalkLine(from, to, [&pixels](int x, int y) { pixels.append(QPoint(x, y)); });
    return pixels;
}

qreal TCanvas::Ratio() const {
    const QPaintDevice* device = painter_.device();
    return device != nullptr ? device->devicePixelRatioF() : 1.0;
}

void TCanvas::SetPenColor(const QColor& color) {
    if (color == color_) return;
    Flush();
    color_ = color;
}

void TCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    // A level or upright line is one run: its pixels up to, not including, `to`.
    if (pen_ != to && (pen_.x() == x || pen_.y() == y)) {
        const int step = pen_.x() == x ? (y > pen_.y() ? -1 : 1) : (x > pen_.x() ? -1 : 1);
        const QPoint last = pen_.x() == x ? QPoint(x, y + step) : QPoint(x + step, y);
        pending_.append(QRect(pen_, last).normalized());
    } else {
        WalkLine(pen_, to, [this](int px, int py) { AddPixel(px, py); });
    }
    pen_ = to;
}

void TCanvas::AddPixel(int x, int y) {
    // A pixel next to the last run, in its column or its row, lengthens it:
    // a line becomes a few rectangles instead of one per pixel.
    if (!pending_.isEmpty()) {
        QRect& run = pending_.last();
        const bool column = run.width() == 1 && run.left() == x;
        const bool row = run.height() == 1 && run.top() == y;
        if (column && y == run.bottom() + 1) return run.setBottom(y);
        if (column && y == run.top() - 1) return run.setTop(y);
        if (row && x == run.right() + 1) return run.setRight(x);
        if (row && x == run.left() - 1) return run.setLeft(x);
    }
    pending_.append(QRect(x, y, 1, 1));
}

void TCanvas::FillRects(const QVector<QRect>& rects) {
    Flush();
    Fill(rects);
}

void TCanvas::Flush() {
    if (pending_.isEmpty()) return;
    Fill(pending_);
    pending_.clear();
}

void TCanvas::Fill(const QVector<QRect>& rects) {
    // Filled as logical-pixel rectangles: exactly the pixels a cosmetic point
    // pen sets at ratio 1, and solid r × r blocks at ratio r (a cosmetic pen
    // would light one device pixel in r, a dotted line).
    if (rects.isEmpty()) return;
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color_);
    painter_.drawRects(rects.constData(), static_cast<int>(rects.size()));
    painter_.restore();
}
