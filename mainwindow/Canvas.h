#pragma once

#include <QColor>
#include <QPoint>
#include <QVector>

class QPainter;

// A drawing surface with a pen position: MoveTo, then LineTo draws from the
// pen to the new point, leaving out that last point, and moves the pen there.
// Lines are 1 pixel wide, solid, not antialiased; the painter clips them.
class TCanvas final {
public:
    explicit TCanvas(QPainter& painter) : painter_(painter) {}

    void SetPenColor(const QColor& color) { color_ = color; }
    void MoveTo(int x, int y) { pen_ = QPoint(x, y); }
    void LineTo(int x, int y);

    // The pixels LineTo sets from `from` towards `to`, `to` itself excluded.
    static QVector<QPoint> LinePixels(QPoint from, QPoint to);

private:
    QPainter& painter_;
    QColor color_ = Qt::black;
    QPoint pen_;
};
