// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/PictureFormat.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "views/Options.h"

namespace {

// The options keys of the remembered picture format: Remember writes all four and Remembered reads
// them back.
const QString SizeKey = "export/size";  // "screen", "pixels" or "centimetres"
const QString PixelsKey = "export/widthPixels";
const QString CentimetresKey = "export/widthCentimetres";
const QString PaperKey = "export/paper";

constexpr double MetresPerInch = 0.0254;

// The texts of these free functions, under one translation context.
struct Text final {
    // Provides Text::tr, so the messages below are translated under the PictureFormat context
    // without a QObject.
    Q_DECLARE_TR_FUNCTIONS(PictureFormat)
};

// Converts dots per inch into dots per metre, the unit QImage keeps. For example, 300 gives
// lround(11811.02) = 11811.
int DotsPerMeter(int dpi) {
    return static_cast<int>(std::lround(dpi / MetresPerInch));
}

}  // namespace

// A kept value replaces the default only when it reads back as the right type. An unknown size
// stays the default, and a non-numeric or non-finite width keeps its default. Nothing is
// range-checked here; PictureFormatError does that.
TPictureFormat TPictureFormat::Remembered() {
    const TOptions options;
    TPictureFormat format;
    const QString size = options.value(SizeKey).toString();
    if (size == "pixels") format.Size = TSize::Pixels;
    if (size == "centimetres") format.Size = TSize::Centimetres;
    bool ok = false;
    const int pixels = options.value(PixelsKey).toInt(&ok);
    if (ok) format.WidthPixels = pixels;
    const double centimetres = options.value(CentimetresKey).toDouble(&ok);
    if (ok && std::isfinite(centimetres)) format.WidthCentimetres = centimetres;
    format.Paper = options.value(PaperKey, false).toBool();
    return format;
}

void TPictureFormat::Remember() const {
    TOptions options;
    const char* size = Size == TSize::Pixels        ? "pixels"
                       : Size == TSize::Centimetres ? "centimetres"
                                                    : "screen";
    options.setValue(SizeKey, QString(size));
    options.setValue(PixelsKey, WidthPixels);
    options.setValue(CentimetresKey, WidthCentimetres);
    options.setValue(PaperKey, Paper);
}

// Converts centimetres to pixels at PrintDpi, rounded. For example, 21 cm gives 21 / 2.54 × 300 =
// 2480.3, so 2480.
int CentimetresToPixels(double centimetres) {
    const double pixels = centimetres / TPictureFormat::CmPerInch * TPictureFormat::PrintDpi;
    // Far beyond any width allowed, kept within an int.
    return static_cast<int>(std::lround(std::clamp(pixels, -1e9, 1e9)));
}

// Returns why a format cannot be exported, or an empty string when it can; the screen size is
// never refused. A centimetre width is judged by the pixels it makes, not by its centimetres.
QString PictureFormatError(const TPictureFormat& format) {
    const QLocale locale;  // the language shown
    const int most = TPictureFormat::MaxPixels;
    const int least = TPictureFormat::MinPixels;
    if (format.Size == TPictureFormat::TSize::Pixels) {
        if (format.WidthPixels > most)
            return Text::tr(
                       "Une image de %1 pixels de large est trop grande : la largeur ne peut "
                       "dépasser %2 pixels.")
                .arg(locale.toString(format.WidthPixels), locale.toString(most));
        if (format.WidthPixels < least)
            return Text::tr(
                       "Une image de %1 pixels de large est trop petite : il en faut au moins %2.")
                .arg(locale.toString(format.WidthPixels), locale.toString(least));
    }
    if (format.Size == TPictureFormat::TSize::Centimetres) {
        const int pixels = CentimetresToPixels(format.WidthCentimetres);
        // The limits are turned back into centimetres for the messages and rounded inward: the
        // widest is floored to 0.1 cm and the narrowest ceiled. This way the width a message names
        // is itself accepted.
        const double widest = most * TPictureFormat::CmPerInch / TPictureFormat::PrintDpi;
        const double narrowest = least * TPictureFormat::CmPerInch / TPictureFormat::PrintDpi;
        if (pixels > most)
            return Text::tr(
                       "%1 cm à %2 points par pouce font %3 pixels de large : la largeur ne "
                       "peut dépasser %4 pixels, soit %5 cm.")
                .arg(locale.toString(format.WidthCentimetres, 'f', 1),
                     locale.toString(TPictureFormat::PrintDpi), locale.toString(pixels),
                     locale.toString(most), locale.toString(std::floor(widest * 10) / 10, 'f', 1));
        if (pixels < least)
            return Text::tr(
                       "%1 cm à %2 points par pouce font moins de %3 pixels : il faut au moins "
                       "%4 cm.")
                .arg(locale.toString(format.WidthCentimetres, 'f', 1),
                     locale.toString(TPictureFormat::PrintDpi), locale.toString(least),
                     locale.toString(std::ceil(narrowest * 10) / 10, 'f', 1));
    }
    return QString();
}

// Scales a logical height by the same Ratio as the width, rounded, so the band keeps its
// proportions.
int TPictureGeometry::BandPixels(int logicalHeight) const {
    return static_cast<int>(std::lround(logicalHeight * Ratio));
}

// At the screen size, the width is the logical width times the screen ratio. In pixels it is the
// given width at ScreenDpi, and in centimetres the converted width at PrintDpi. For example,
// logical 800×400 at 2480 pixels gives a Ratio of 3.1 and a 2480×1240 picture.
TPictureGeometry PictureGeometry(const TPictureFormat& format, const QSize& logical,
                                 double screenRatio) {
    TPictureGeometry g;
    int width = static_cast<int>(std::lround(logical.width() * screenRatio));
    // At the screen's size, the resolution the drawing area's own pixels
    // declare, which Qt takes from the screen.
    g.DotsPerMeter = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    if (format.Size == TPictureFormat::TSize::Pixels) {
        width = format.WidthPixels;
        g.DotsPerMeter = DotsPerMeter(TPictureFormat::ScreenDpi);
    }
    if (format.Size == TPictureFormat::TSize::Centimetres) {
        width = CentimetresToPixels(format.WidthCentimetres);
        g.DotsPerMeter = DotsPerMeter(TPictureFormat::PrintDpi);
    }
    // Dpi is derived back from dots per metre, so 11811 gives lround(299.9994) = 300.
    g.Dpi = static_cast<int>(std::lround(g.DotsPerMeter * MetresPerInch));
    // A zero logical width keeps the screen ratio instead of dividing by zero.
    g.Ratio = logical.width() > 0 ? double(width) / logical.width() : screenRatio;
    g.Pixels = QSize(width, g.BandPixels(logical.height()));
    return g;
}
