#pragma once

#include <QPoint>
#include <QVector>

#include "Setting.h"

class TCanvas;

// The drawing of two periods of the wave left of the panel. Sizes in pixels:
// W and H the client size, P the panel's width, Hw the window's outer height.
struct TPlotGeometry {
    int W = 0;
    int H = 0;
    int P = 0;
    int Hw = 0;
    int cx() const { return (W - P) / 2; }
    int cy() const { return H / 2; }
};

// The vertical pixel position of the curve at phase phi (radians).
int CurveY(const TAmplitudes& amplitudes, int cy, double phi);

// The pen's start, then the end point of every segment of the curve, one per
// pixel column; empty when no curve is drawn (drawing area narrower than 2 px).
QVector<QPoint> CurveVertices(const TAmplitudes& amplitudes, const TPlotGeometry& g);

// Red axes through the middle, then the black curve.
void DrawWave(TCanvas& canvas, const TAmplitudes& amplitudes, const TPlotGeometry& g);
