// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

// How "Exporter l'image…" sizes and colours the picture: the drawing area at
// its size on the screen (the default), or drawn again at a width in pixels,
// or at a width in centimetres at PrintDpi; in the screen's colours (the
// default) or for print. Kept between runs.
struct TPictureFormat {
    enum class TSize { Screen, Pixels, Centimetres };

    static constexpr int MaxPixels = 4000;  // the widest picture, in pixels
    static constexpr int MinPixels = 16;    // the narrowest picture, in pixels
    static constexpr int PrintDpi = 300;    // dots per inch of a width in centimetres
    static constexpr int ScreenDpi = 96;    // what a picture in pixels declares
    static constexpr double CmPerInch = 2.54;

    TSize Size = TSize::Screen;
    int WidthPixels = 1600;        // with Pixels
    double WidthCentimetres = 15;  // with Centimetres
    bool Paper = false;            // white ground, black curve, grey axes

    // The screen's size and colours: the picture is the drawing area's own pixels.
    bool IsScreen() const { return Size == TSize::Screen && !Paper; }

    static TPictureFormat Remembered();
    void Remember() const;
};

// A width in centimetres in pixels at PrintDpi, to the nearest.
int CentimetresToPixels(double centimetres);

// Empty when `format` can be exported; else why not (a width beyond
// MaxPixels or under MinPixels), in the language shown.
QString PictureFormatError(const TPictureFormat& format);

// The picture of a drawing area `logical` pixels large, shown at device
// pixel ratio `screenRatio`, in `format`: its size in pixels, the ratio it
// is drawn at, and the resolution it declares.
struct TPictureGeometry {
    QSize Pixels;
    double Ratio = 1;      // picture pixels per logical pixel
    int DotsPerMeter = 0;  // as PNG's pHYs holds it
    int Dpi = 0;           // the same, per inch, as an SVG's size is given
    // A band `logicalHeight` high under the drawing, in picture pixels.
    int BandPixels(int logicalHeight) const;
};
TPictureGeometry PictureGeometry(const TPictureFormat& format, const QSize& logical,
                                 double screenRatio);
