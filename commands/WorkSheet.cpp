// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/WorkSheet.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "commands/ExportLegend.h"
#include "mainwindow/U_Palvo.h"
#include "synth/HarmonicPolar.h"
#include "views/SpectrumView.h"

namespace {

constexpr double PageWidthMm = 210;
// The usable width of an A4 page, 210 mm wide, inside the margin on each side.
constexpr double ContentWidthMm = PageWidthMm - 2 * SheetMarginMm;
constexpr double TitleTopMm = SheetMarginMm;
// The frequency line starts 10 mm below the title, and the wave 10 mm below that.
constexpr double FrequencyTopMm = TitleTopMm + 10;
constexpr double WaveTopMm = FrequencyTopMm + 10;
constexpr double WaveBoxWidthMm = 90;
constexpr double WaveBoxHeightMm = 115;
// The table starts 5 mm to the right of the wave's box.
constexpr double TableLeftMm = SheetMarginMm + WaveBoxWidthMm + 5;
constexpr double TableRowMm = 6;
constexpr double SpectrumGapMm = 8;
constexpr double CaptionGapMm = 6;
constexpr int PictureDpi = 300;  // the drawings are placed as pictures of this resolution
constexpr double MmPerInch = 25.4;
// The page is written at 600 dpi, while the drawings inside it are pictures at 300 dpi.
constexpr int PdfDpi = 600;

// The texts of these free functions, under one translation context.
struct Text final {
    // Gives the free functions here a tr() under the translation context "WorkSheet".
    Q_DECLARE_TR_FUNCTIONS(WorkSheet)
};

// Millimetres in the painter's device units.
class TMillimetres {
public:
    explicit TMillimetres(const QPainter& painter)
        : perMm_(painter.device()->logicalDpiX() / MmPerInch) {}
    double operator()(double mm) const { return mm * perMm_; }
    QRectF operator()(const QRectF& mm) const {
        return {mm.x() * perMm_, mm.y() * perMm_, mm.width() * perMm_, mm.height() * perMm_};
    }

private:
    double perMm_;
};

// A picture `mm` wide at PictureDpi of something `logical` pixels large,
// drawn by `paint` in logical pixels.
template <typename Paint>
QImage Picture(const QSize& logical, double widthMm, Paint paint) {
    // For example, 90 mm gives lround(90 / 25.4 × 300) = 1063 pixels. A logical 800 × 600 area
    // then gives a ratio of 1.32875 and a height of 797. The std::max guards against a width of 0.
    // Setting the device pixel ratio lets `paint` work in logical pixels.
    const int width = static_cast<int>(std::lround(widthMm / MmPerInch * PictureDpi));
    const double ratio = double(width) / std::max(1, logical.width());
    QImage picture(width, static_cast<int>(std::lround(logical.height() * ratio)),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    // The format has no alpha channel, so the ground is filled white before painting.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paint(painter);
    return picture;
}

QString HarmonicCaption(int n) {
    // 1 gives "F"; 3 gives "3F".
    return n == 1 ? Text::tr("F") : Text::tr("%1F").arg(n);
}

void PaintTable(QPainter& painter, const TMillimetres& mm, double top) {
    const QLocale locale;  // the language shown
    const QString headers[] = {Text::tr("Harmonique"), Text::tr("Fréquence"), Text::tr("Sinus"),
                               Text::tr("Cosinus"),    Text::tr("A"),         Text::tr("φ")};
    // Column widths in millimetres; the first left-aligned, the numbers right.
    constexpr double widths[] = {22, 18, 12, 14, 9, 10};  // 85 mm, to the right margin
    QFont font = painter.font();
    font.setPointSizeF(8.5);
    QFont bold = font;
    bold.setBold(true);
    // Each cell is laid out in millimetres and converted with `mm`. Row k is placed k × TableRowMm
    // below `top`, and row 0 holds the headers.
    const auto row = [&](int k, const QString(&cells)[6], const QFont& rowFont) {
        painter.setFont(rowFont);
        double left = TableLeftMm;
        for (int column = 0; column < 6; ++column) {
            const QRectF cell(left, top + k * TableRowMm, widths[column], TableRowMm);
            painter.drawText(mm(cell),
                             Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignRight),
                             cells[column]);
            left += widths[column];
        }
    };
    row(0, headers, bold);
    for (int n = 1; n <= HarmonicCount; ++n) {
        // The sine amplitude of harmonic n is at Amplitudes[n] and its cosine amplitude at
        // Amplitudes[HarmonicCount + n]. The frequency n × Frequency is computed in 64 bits. A
        // harmonic of amplitude zero gets a dash in place of its phase.
        const THarmonicPolar polar = HarmonicPolar(Amplitudes, n);
        const QString cells[] = {
            HarmonicCaption(n),
            Text::tr("%1 Hz").arg(locale.toString(static_cast<qint64>(n) * Frequency)),
            locale.toString(Amplitudes[n], 'f', 2),
            locale.toString(Amplitudes[HarmonicCount + n], 'f', 2),
            locale.toString(polar.Amplitude, 'f', 2),
            polar.Amplitude == 0 ? QStringLiteral("\u2014")
                                 : Text::tr("%1°").arg(locale.toString(polar.Phase, 'f', 1)),
        };
        row(n, cells, font);
    }
    double width = 0;
    for (const double w : widths) width += w;
    painter.setPen(QPen(Qt::black, mm(0.2)));
    // The rule under the header row spans the sum of the column widths.
    painter.drawLine(QLineF(mm(TableLeftMm), mm(top + TableRowMm), mm(TableLeftMm + width),
                            mm(top + TableRowMm)));
    const QString legend =
        Text::tr("A : amplitude du terme A·sin(nθ + φ) ; φ : sa phase, depuis l'axe des sinus.");
    painter.setFont(font);
    // The legend starts half a row below the last harmonic's row. With HarmonicCount 10, for
    // example, that is 69 mm below `top`.
    painter.drawText(mm(QRectF(TableLeftMm, top + (HarmonicCount + 1.5) * TableRowMm, width, 20)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, legend);
}

}  // namespace

QPageLayout SheetLayout() {
    // With zero margins, every position here is measured in millimetres from the page's edge.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

QRectF SheetWaveRect(const QSize& logical) {
    // The scale is the smaller of the two ratios, which fits the area into the 90 × 115 mm box and
    // keeps its shape. For example, 800 × 600 gives 0.1125 across and about 0.192 down, so the
    // wave is 90 × 67.5 mm.
    const double across = WaveBoxWidthMm / std::max(1, logical.width());
    const double down = WaveBoxHeightMm / std::max(1, logical.height());
    const double scale = std::min(across, down);
    return {SheetMarginMm, WaveTopMm, logical.width() * scale, logical.height() * scale};
}

void PaintSheet(QPainter& painter, TPalvos* window) {
    const TMillimetres mm(painter);
    const QLocale locale;  // the language shown
    // Saved and restored, so the caller's painter comes back unchanged.
    painter.save();
    // Asks the PDF output to keep the placed pictures without lossy compression.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setPen(Qt::black);
    QFont title = window->font();
    title.setPointSizeF(16);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(mm(QRectF(SheetMarginMm, TitleTopMm, ContentWidthMm, 10)),
                     Qt::AlignLeft | Qt::AlignTop,
                     Text::tr("Palvos : une onde et ses harmoniques"));
    QFont text = window->font();
    text.setPointSizeF(11);
    painter.setFont(text);
    painter.drawText(mm(QRectF(SheetMarginMm, FrequencyTopMm, ContentWidthMm, 8)),
                     Qt::AlignLeft | Qt::AlignTop,
                     Text::tr("Fréquence fondamentale : %1 Hz").arg(locale.toString(Frequency)));

    const QSize area = window->DrawingArea().size();
    const QRectF wave = SheetWaveRect(area);
    painter.drawImage(mm(wave), Picture(area, wave.width(),
                                        [window](QPainter& p) { window->RenderDrawing(p, true); }));
    painter.setPen(QPen(Qt::black, mm(0.2)));
    painter.drawRect(mm(wave));
    painter.setPen(Qt::black);
    PaintTable(painter, mm, WaveTopMm);

    // The spectrum window's own drawing, on white.
    TSpectrumView spectrum(nullptr);
    QPalette white = spectrum.palette();
    white.setColor(QPalette::Window, Qt::white);
    spectrum.setPalette(white);
    spectrum.setFont(window->font());
    const QSize bars = spectrum.size();
    const double spectrumTop = WaveTopMm + WaveBoxHeightMm + SpectrumGapMm;
    // The spectrum takes the content width, and its height keeps the bar chart's proportions.
    const double spectrumHeight = ContentWidthMm * bars.height() / bars.width();
    const QRectF spectrumRect(SheetMarginMm, spectrumTop, ContentWidthMm, spectrumHeight);
    painter.setFont(text);
    // The heading sits in the 6 mm just above the spectrum, inside its 8 mm gap.
    painter.drawText(mm(QRectF(SheetMarginMm, spectrumTop - 6, ContentWidthMm, 6)),
                     Qt::AlignLeft | Qt::AlignVCenter, Text::tr("Spectre"));
    painter.drawImage(mm(spectrumRect), Picture(bars, ContentWidthMm,
                                                [&spectrum](QPainter& p) { spectrum.render(&p); }));

    const double captionTop = spectrumTop + spectrumHeight + CaptionGapMm;
    painter.drawText(mm(QRectF(SheetMarginMm, captionTop, ContentWidthMm, 40)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     LegendText(Amplitudes, Frequency));
    painter.restore();
}

QByteArray SheetPdf(TPalvos* window) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in an inner scope, so both are gone before `bytes` is
        // returned. If the painter cannot begin, an empty array is returned.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(PdfDpi);
        pdf.setPageLayout(SheetLayout());
        pdf.setTitle(Text::tr("Fiche Palvos"));
        pdf.setCreator(QStringLiteral("Palvos"));
        QPainter painter;
        if (!painter.begin(&pdf)) return QByteArray();
        PaintSheet(painter, window);
        painter.end();
    }
    return bytes;
}
