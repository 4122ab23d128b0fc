// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SpectrumView.h"

#include <QLocale>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "synth/HarmonicPolar.h"
#include "synth/Warnings.h"
#include "views/WarningDisplay.h"

QVector<TSpectrumBar> SpectrumBars(const TAmplitudes& amplitudes, int32_t frequency) {
    QVector<TSpectrumBar> bars;
    for (int n = 1; n <= HarmonicCount; ++n) {
        TSpectrumBar bar;
        bar.harmonic = n;
        const THarmonicPolar polar = HarmonicPolar(amplitudes, n);
        bar.amplitude = polar.Amplitude;
        bar.phase = polar.Phase;
        bar.hertz = std::llabs(static_cast<int64_t>(n) * frequency);
        bar.folds = bar.hertz > FoldLimit;
        bars.append(bar);
    }
    return bars;
}

TSpectrumView::TSpectrumView(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("Spectre");
    setWindowTitle(tr("Spectre"));
    setAccessibleName(tr("Spectre des harmoniques"));
    // Wide enough for "17 600 Hz" under each of the eight bars.
    setMinimumSize(8 * 72, 220);
    resize(8 * 76, 260);
    setAutoFillBackground(true);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::WindowText, Qt::black);
    setPalette(silver);
}

void TSpectrumView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    const int bottom = height() - 3 * line - 8;  // the bars' base
    const int top = line + 6;                    // room for the value above the tallest
    const int slot = width() / HarmonicCount;
    const double fullBar = 2 * std::sqrt(2.0);  // the largest amplitude: both at 2
    const QLocale locale;                       // the language shown
    painter.setPen(QColor(255, 0, 0));
    painter.drawLine(0, bottom, width(), bottom);
    for (const TSpectrumBar& bar : SpectrumBars(Amplitudes, Frequency)) {
        const int left = (bar.harmonic - 1) * slot;
        const int barHeight =
            static_cast<int>(std::lround(bar.amplitude / fullBar * (bottom - top)));
        const QColor colour = bar.folds ? WarningColour() : QColor(0, 0, 128);
        painter.fillRect(left + slot / 4, bottom - barHeight, slot / 2, barHeight, colour);
        painter.setPen(bar.folds ? WarningColour() : QColor(0, 0, 0));
        const QRect column(left, 0, slot, line);
        painter.drawText(column.translated(0, bottom - barHeight - line - 2), Qt::AlignCenter,
                         locale.toString(bar.amplitude, 'f', 2));
        const QString caption = bar.harmonic == 1 ? tr("F") : tr("%1F").arg(bar.harmonic);
        painter.drawText(column.translated(0, bottom + 2), Qt::AlignCenter, caption);
        painter.drawText(column.translated(0, bottom + 2 + line), Qt::AlignCenter,
                         tr("%1 Hz").arg(locale.toString(static_cast<qlonglong>(bar.hertz))));
        painter.drawText(
            column.translated(0, bottom + 2 + 2 * line), Qt::AlignCenter,
            bar.amplitude == 0 ? QString("–") : tr("%1°").arg(locale.toString(bar.phase, 'f', 0)));
    }
}
