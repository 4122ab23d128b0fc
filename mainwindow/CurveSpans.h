// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <cstddef>

class QPainter;
class QRect;

// Thin curves drawn as spans of rows, one per device column: a steep curve
// covers a few rows in nearly every column, which as rectangles would cost
// one fill each. Each column reaches from its row to the next one's, `thick`
// device pixels further down, as CurveRuns covers it; a later curve lies over
// an earlier one.
//
// Where the painter draws straight into a 32-bit image through the raster
// engine with nothing but a whole-pixel shift between the curves' device
// pixels and the image's (an image, a pixmap, a window's backing store), the
// spans are written into that image, inside the engine's system clip: the
// cost follows the curves' pixels. Anywhere else (another engine, a clip of
// the painter's own, a scale, a composition mode) the spans go into one
// transparent image of the rows they cross, which the painter places once.
// Both give the same pixels: every span pixel is opaque and replaces what was
// there, and each pixel the painter would clip out is left alone.
class TCurveSpans final {
public:
    static constexpr int MostCurves = 8;

    // `columns` device columns from the painter's origin; rows below
    // `lowest` (a device row) never show.
    TCurveSpans(int columns, int lowest, int thick)
        : columns_(columns), lowest_(lowest), thick_(thick) {}

    // One more curve: its device rows at columns 0 .. columns, kept by the
    // caller until Draw. At most MostCurves curves.
    void Add(const int* rows, QRgb colour) { curves_[count_++] = {rows, colour}; }

    // Draws the curves at device pixel ratio r.
    void Draw(QPainter& painter, double r) const;

private:
    struct TCurve {
        const int* rows;
        QRgb colour;
    };

    int Top(const TCurve& c, int x) const;
    int Bottom(const TCurve& c, int x) const;
    void Write(QRgb* bits, size_t stride, int dx, int dy, const QRect& clip) const;
    bool WriteIntoDevice(QPainter& painter, double r) const;
    void Composite(QPainter& painter, double r) const;

    int columns_;
    int lowest_;  // the last device row that can show
    int thick_;
    int count_ = 0;
    TCurve curves_[MostCurves] = {};
};
