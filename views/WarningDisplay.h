// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <array>
#include <optional>

#include "synth/WaveSetting.h"

class QLabel;
class TPalvos;
class TSaturationLayer;

// The colour of a warning caption: a dark orange that reads on silver (grey
// would read as disabled).
QColor WarningColour();

// Keeps the window's explanations of the sound in step with the current
// setting: the saturation mark, warning-coloured captions with a tooltip for the
// harmonics that fold back above 22 050 Hz (which their sliders' accessible
// descriptions carry too, for a screen reader's user tabbing to them), and the
// frequency box's tooltip
// while the loop does not join seamlessly (never with SeamlessLoop). Follows
// the window's SettingChanged; only shows, never changes the setting or the
// sound. Child of the window, user-interface thread only.
class TWarningDisplay final : public QObject {
    Q_OBJECT

public:
    explicit TWarningDisplay(TPalvos* window);

    // Reads Amplitudes and Frequency again and updates what is shown.
    void Refresh();
    // Updates everything, changed or not: after a view option changed.
    void Invalidate();

    TSaturationLayer* Layer() const { return layer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceLayer();
    void ShowFolding(int32_t frequency);

    TPalvos* window_;
    TSaturationLayer* layer_;
    // The two captions of harmonic n (above the sine and cosine sliders),
    // row n - 1, as the window hands them.
    std::array<std::array<QLabel*, 2>, HarmonicCount> captions_{};
    // The accessible descriptions of harmonic n's sine and cosine sliders,
    // row n - 1, before any warning.
    std::array<std::array<QString, 2>, HarmonicCount> sliderDescriptions_{};
    std::optional<TWaveSetting> shown_;  // the setting the display was last made for
    QString frequencyTip_;               // the box's own tooltip, before any warning
};
