// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/CurveSpans.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>

void TCurveSpans::Draw(QPainter& painter, double r) const {
    if (count_ == 0 || columns_ <= 0) return;
    if (!WriteIntoDevice(painter, r)) Composite(painter, r);
}

// The rows column x covers, from its row to the next one's and `thick_`
// further down, within the rows that can show.
int TCurveSpans::Top(const TCurve& c, int x) const {
    return std::max(0, std::min(c.rows[x], c.rows[x + 1]));
}

int TCurveSpans::Bottom(const TCurve& c, int x) const {
    return std::min(lowest_, std::max(c.rows[x], c.rows[x + 1]) + thick_ - 1);
}

// Writes the curves into pixels at `bits`, `stride` pixels a row, each
// curve pixel (x, y) at (x + dx, y + dy), only those inside `clip`: in each
// column, Top to Bottom within the clip's rows.
void TCurveSpans::Write(QRgb* bits, size_t stride, int dx, int dy, const QRect& clip) const {
    const int from = std::max(0, clip.left() - dx);
    const int to = std::min(columns_ - 1, clip.right() - dx);
    const int least = std::max(0, clip.top() - dy);
    const int most = std::min(lowest_, clip.bottom() - dy);
    if (from > to || least > most) return;
    const auto step = static_cast<ptrdiff_t>(stride);
    for (int k = 0; k < count_; ++k) {
        const int* rows = curves_[k].rows;
        const QRgb colour = curves_[k].colour;
        int here = rows[from];
        for (int x = from; x <= to; ++x) {
            const int next = rows[x + 1];
            const int top = std::max(std::min(here, next), least);
            const int bottom = std::min(std::max(here, next) + thick_ - 1, most);
            here = next;
            if (top > bottom) continue;
            QRgb* pixel = bits + (top + dy) * step + (x + dx);
            for (int y = top; y <= bottom; ++y, pixel += step) *pixel = colour;
        }
    }
}

// The curves written into the image the painter's raster engine draws on,
// if the painter allows it; false, with nothing drawn, if it does not.
bool TCurveSpans::WriteIntoDevice(QPainter& painter, double r) const {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // A shared image would be copied by bits(), away from the engine's buffer.
    if (!image->isDetached()) return false;
    if (painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // Curve device pixels to image pixels: the composite's transform.
    const QTransform toImage = QTransform::fromScale(1 / r, 1 / r) * painter.deviceTransform();
    if (toImage.type() > QTransform::TxTranslate) return false;
    const double dx = toImage.dx();
    const double dy = toImage.dy();
    if (dx != std::round(dx) || dy != std::round(dy) || std::abs(dx) > 1e6 || std::abs(dy) > 1e6)
        return false;
    // What the engine may touch: its system clip within the image.
    QRegion clip = engine->systemClip();
    clip = clip.isEmpty() ? QRegion(image->rect()) : clip.intersected(image->rect());
    if (clip.isEmpty()) return true;
    auto* bits = reinterpret_cast<QRgb*>(image->bits());
    const auto stride = static_cast<size_t>(image->bytesPerLine() / 4);
    for (const QRect& rect : clip)
        Write(bits, stride, static_cast<int>(dx), static_cast<int>(dy), rect);
    return true;
}

// The curves in a transparent image of the rows they cross, placed once.
void TCurveSpans::Composite(QPainter& painter, double r) const {
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (int k = 0; k < count_; ++k) {
        for (int x = 0; x < columns_; ++x) {
            const int t = Top(curves_[k], x);
            const int b = Bottom(curves_[k], x);
            if (t > b) continue;
            top = std::min(top, t);
            bottom = std::max(bottom, b);
        }
    }
    if (top > bottom) return;
    QImage band(columns_, bottom - top + 1, QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    Write(reinterpret_cast<QRgb*>(band.bits()), static_cast<size_t>(band.bytesPerLine() / 4), 0,
          -top, band.rect());
    painter.save();
    if (r != 1.0) painter.scale(1 / r, 1 / r);
    painter.drawImage(0, top, band);
    painter.restore();
}
