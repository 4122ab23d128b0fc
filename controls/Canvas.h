// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QVector>

class QPainter;

// A drawing surface with a pen position: MoveTo, then LineTo draws from the
// pen to the new point, leaving out that last point, and moves the pen there.
// Lines are 1 logical pixel wide at any device pixel ratio, solid, not
// antialiased; the painter clips them.
// Pixels are handed to the painter in batches, as runs of adjacent pixels in a
// row or a column: at a colour change and at the end.
class TCanvas final {
public:
    explicit TCanvas(QPainter& painter) : painter_(painter) {}
    ~TCanvas() { Flush(); }
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetPenColor(const QColor& color);
    void MoveTo(int x, int y) { pen_ = QPoint(x, y); }
    void LineTo(int x, int y);

    // Fills these rectangles in the pen's colour, after the lines drawn so far.
    void FillRects(const QVector<QRect>& rects);

    // The painter drawn on, and its device's pixel ratio (1 without a device).
    QPainter& Painter() { return painter_; }
    qreal Ratio() const;

    // The pixels LineTo sets from `from` towards `to`, `to` itself excluded.
    static QVector<QPoint> LinePixels(QPoint from, QPoint to);

    // Hands the pending pixels to the painter.
    void Flush();

private:
    void AddPixel(int x, int y);
    void Fill(const QVector<QRect>& rects);

    QPainter& painter_;
    QVector<QRect> pending_;  // runs of pixels in color_ not yet handed to the painter
    QColor color_ = Qt::black;
    QPoint pen_;
};
