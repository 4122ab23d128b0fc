// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector>
#include <QWidget>
#include <cstdint>

#include "synth/Setting.h"

// One harmonic's bar: amplitude A = √(S² + C²) and phase φ = atan2(C, S) in
// degrees (from the sine axis, -180 .. 180; 0 when A = 0), so that its term
// is A·sin(nθ + φ).
struct TSpectrumBar {
    int harmonic = 0;      // 1..8
    double amplitude = 0;  // 0 .. 2√2
    double phase = 0;      // degrees
    int64_t hertz = 0;     // |n × frequency|
    bool folds = false;    // above 22 050 Hz: folds back when played
};

QVector<TSpectrumBar> SpectrumBars(const TAmplitudes& amplitudes, int32_t frequency);

// A bar chart of the current setting's harmonics: one bar per harmonic with
// its caption ("3F"), its frequency in Hz and its phase under it; a folding
// harmonic in the warning colour. A window of its own beside the main one,
// so that the main window keeps its layout. Reads Amplitudes and Frequency
// at each paint; user-interface thread only.
//
// Screen readers meet it as a window of eight children, one per bar, each
// named by its harmonic ("Harmonique 3F") and described by its frequency,
// amplitude and phase ("1 320 Hz, amplitude 0,60, phase 0°"), told again at
// each change of the window's setting.
class TSpectrumView final : public QWidget {
    Q_OBJECT

public:
    // `parent`: the main window, whose SettingChanged it follows.
    explicit TSpectrumView(QWidget* parent);

    // What screen readers hear of harmonic n's bar (1..8), now.
    static QString BarName(int harmonic);
    static QString BarDescription(const TSpectrumBar& bar);
    // Where harmonic n's column is, in the view's coordinates.
    QRect BarColumn(int harmonic) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
