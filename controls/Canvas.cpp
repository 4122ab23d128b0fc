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
    painter_.setPen(QPen(color_, 0));
    painter_.drawPoints(pending_.constData(), static_cast<int>(pending_.size()));
    pending_.clear();
}
