// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>
#include <QVector>
#include <cstdint>

#include "synth/Setting.h"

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

// What the plot adds to the described drawing; all off by default, and then
// the pixels are the described ones.
struct TPlotOptions {
    bool Graduations = false;  // time (from Frequency) and amplitude scales
    bool Upward = false;       // a positive sum above the axis: y' = 2·cy − y
    bool Harmonics = false;    // each non-zero harmonic as a thin curve under the sum
    int32_t Frequency = 440;   // hertz, for the time scale's labels
    bool Paper = false;        // for print: grey axes and ticks (the white ground is the caller's)
};

// The vertical pixel position of the curve at phase phi (radians).
int CurveY(const TAmplitudes& amplitudes, int cy, double phi);

// The pen's start, then the end point of every segment of the curve, one per
// pixel column; empty when no curve is drawn (drawing area narrower than 2 px).
// With Upward every point is mirrored about the horizontal axis.
QVector<QPoint> CurveVertices(const TAmplitudes& amplitudes, const TPlotGeometry& g,
                              const TPlotOptions& options = {});

// Red axes through the middle, then the black curve: at ratio 1 through the
// canvas's lines between the vertices; at a higher device pixel ratio
// evaluated at every device column, one logical pixel thick across as well
// as down, so never thinner than the separate harmonics. Where the sum
// is beyond full scale (clipped in the sound), red runs along the
// full-scale row. What the options add lies between the axes and the curve:
// the separate harmonics, then the scales over them.
void DrawWave(TCanvas& canvas, const TAmplitudes& amplitudes, const TPlotGeometry& g,
              const TPlotOptions& options = {});

// One label of a scale: its text and where it stands, in pixels along its axis.
struct TScaleMark {
    int at = 0;
    QString text;
};
// The time scale's labelled ticks, left to right, for two periods of
// `frequency` over `columns` = 2·cx pixels: round steps (1, 2 or 5 × 10^k s),
// "0", "0,5 ms", "1 ms"… or "µs" when two periods last less than 1 ms.
QVector<TScaleMark> TimeMarks(int32_t frequency, int cx);
// The amplitude scale's ticks, top to bottom: "-1", "-0,5", "0", "0,5", "1"
// at the described scale (the other way round with Upward).
QVector<TScaleMark> AmplitudeMarks(int cy, bool upward);
