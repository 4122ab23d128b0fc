#include "WavePlot.h"

#include <cmath>

#include "Canvas.h"
#include "VectorState.h"

int CurveY(const TAmplitudes& amplitudes, int cy, double phi) {
    // Each harmonic is scaled by cy ÷ 8 before it is added to the running sum.
    double a = cy;
    for (int n = 1; n <= HarmonicCount; ++n) {
        a = a + (std::sin(n * phi) * amplitudes[n] +
                 std::cos(n * phi) * amplitudes[HarmonicCount + n]) *
                    cy / HarmonicCount;
    }
    return static_cast<int>(RoundHalfEven(a));
}

QVector<QPoint> CurveVertices(const TAmplitudes& amplitudes, const TPlotGeometry& g) {
    QVector<QPoint> vertices;
    const int N = g.W - g.P;
    const int cx = g.cx();
    // With cx = 0 the phase would divide by zero: no curve.
    if (N < 0 || cx == 0) return vertices;
    const int cy = g.cy();
    ClearUpperVectorState();
    vertices.reserve(N + 2);
    vertices.append(QPoint(0, CurveY(amplitudes, cy, -6.283185307179586)));
    for (int x = 0; x <= N; ++x) {
        const double phi = static_cast<double>(2 * (x - cx)) * M_PI / cx;
        vertices.append(QPoint(x, CurveY(amplitudes, cy, phi)));
    }
    return vertices;
}

void DrawWave(TCanvas& canvas, const TAmplitudes& amplitudes, const TPlotGeometry& g) {
    const int cx = g.cx();
    const int cy = g.cy();
    canvas.SetPenColor(QColor(255, 0, 0));
    canvas.MoveTo(0, cy);
    canvas.LineTo(g.W, cy);
    canvas.MoveTo(cx, 0);
    canvas.LineTo(cx, g.Hw);

    canvas.SetPenColor(QColor(0, 0, 0));
    const QVector<QPoint> vertices = CurveVertices(amplitudes, g);
    if (vertices.isEmpty()) return;
    canvas.MoveTo(vertices[0].x(), vertices[0].y());
    for (int k = 1; k < vertices.size(); ++k) canvas.LineTo(vertices[k].x(), vertices[k].y());
}
