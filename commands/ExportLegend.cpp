// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ExportLegend.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStringList>

namespace {

constexpr int Margin = 4;  // pixels around the text
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QString Component(int k) {
    // Indices 1 to HarmonicCount are the sines of harmonics 1 to HarmonicCount, and the cosines
    // follow; so k = 1 gives "Sin(F)" and k = HarmonicCount + 3 gives "Cos(3 x F)".
    const bool sine = k <= HarmonicCount;
    const int n = sine ? k : k - HarmonicCount;
    const QString multiple = n == 1 ? QString("F") : QString("%1 x F").arg(n);
    return QString("%1(%2)").arg(sine ? "Sin" : "Cos", multiple);
}

}  // namespace

QString LegendText(const TAmplitudes& amplitudes, int32_t frequency) {
    const QLocale locale;  // the language shown
    QStringList parts;
    parts
        << QCoreApplication::translate("ExportLegend", "F = %1 Hz").arg(locale.toString(frequency));
    // Harmonic by harmonic, sine before cosine, as the ear takes them.
    for (int n = 1; n <= HarmonicCount; ++n) {
        for (const int k : {n, HarmonicCount + n}) {
            // Only an exact zero is left out; any other tiny value still appears.
            if (amplitudes[k] == 0.0) continue;
            // The shortest form that reads back to the same value, in the locale's notation, so
            // 0.6 shows as "0,6" in French.
            parts << QString("%1 = %2").arg(
                Component(k), locale.toString(amplitudes[k], 'g', QLocale::FloatingPointShortest));
        }
    }
    return parts.join(" ; ");
}

int LegendHeight(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    // The width is kept at least 1 so that a very narrow picture still gives a valid rectangle,
    // and the huge height lets boundingRect wrap every line and report the full height.
    const QRect inner(0, 0, std::max(1, width - 2 * Margin), 1 << 20);
    // For example, two wrapped lines of 15 pixels give 30 + 2 × 4 = 38.
    return metrics.boundingRect(inner, TextFlags, text).height() + 2 * Margin;
}

void DrawLegend(QPainter& painter, const QRect& band, const QString& text, const QFont& font,
                bool paper) {
    painter.save();
    painter.fillRect(band, paper ? QColor(Qt::white) : QColor(192, 192, 192));
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(band.adjusted(Margin, Margin, -Margin, -Margin), TextFlags, text);
    painter.restore();
}

QImage WithLegend(const QImage& picture, const QString& text, const QFont& font, bool paper) {
    const qreal ratio = picture.devicePixelRatio();
    // Sizes are taken in logical pixels: a 1200 × 800 picture at ratio 2 is 600 × 400, and a band
    // of 38 makes the result 1200 × (800 + 76).
    const QSize logical = (QSizeF(picture.size()) / ratio).toSize();
    const int band = LegendHeight(text, font, logical.width());
    QImage result(QSize(picture.width(), picture.height() + qRound(band * ratio)),
                  QImage::Format_RGB32);
    result.setDevicePixelRatio(ratio);
    result.setDotsPerMeterX(picture.dotsPerMeterX());
    result.setDotsPerMeterY(picture.dotsPerMeterY());
    QPainter painter(&result);
    painter.drawImage(QPoint(0, 0), picture);
    // The painter works in logical coordinates on an image with a ratio, so the band starts at the
    // logical height.
    DrawLegend(painter, QRect(0, logical.height(), logical.width(), band), text, font, paper);
    return result;
}
