#include "Canvas.h"

#include <QPainter>
#include <cstdlib>

QVector<QPoint> TCanvas::LinePixels(QPoint from, QPoint to) {
    // Bresenham: one pixel per step along the longer axis.
    QVector<QPoint> pixels;
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    pixels.reserve(std::max(dx, -dy));
    int err = dx + dy;
    int x = from.x();
    int y = from.y();
    while (x != to.x() || y != to.y()) {
        pixels.append(QPoint(x, y));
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
    return pixels;
}

void TCanvas::SetPenColor(const QColor& color) {
    if (color == color_) return;
    Flush();
    color_ = color;
}

void TCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    pending_ += LinePixels(pen_, to);
    pen_ = to;
}

void TCanvas::Flush() {
    if (pending_.isEmpty()) return;
    // Each pixel is filled as a one-logical-pixel square: exactly the pixels a
    // cosmetic point pen sets at ratio 1, and a solid r × r block at ratio r
    // (a cosmetic pen would light one device pixel in r, a dotted line).
    QVector<QRect> squares;
    squares.reserve(pending_.size());
    for (const QPoint& p : pending_) squares.append(QRect(p, QSize(1, 1)));
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color_);
    painter_.drawRects(squares.constData(), static_cast<int>(squares.size()));
    painter_.restore();
    pending_.clear();
}
