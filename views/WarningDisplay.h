// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <array>
#include <optional>

#include "synth/WaveSetting.h"

class QLabel;
class TPalvos;
class TSaturationLayer;
class TSeamNotice;

// The colour of a warning caption: a dark orange that reads on silver (grey
// would read as disabled).
QColor WarningColour();

// Keeps the window's explanations of the sound in step with the current
// setting: the saturation mark, warning-coloured captions with a tooltip for the
// harmonics that fold back above 22 050 Hz (which their sliders' accessible
// descriptions carry too, for a screen reader's user tabbing to them), and the
// frequency box's tooltip while the loop does not join seamlessly (never with
// SeamlessLoop). While that loop is heard, also the frequency box in the
// warning colour, the seam warning in its accessible description and the seam
// notice over the drawing area, whose button asks for the seamless loop.
// Follows the window's SettingChanged and SilenceShown; only shows, never
// changes the setting or the sound. Child of the window, user-interface thread
// only.
class TWarningDisplay final : public QObject {
    Q_OBJECT

public:
    explicit TWarningDisplay(TPalvos* window);

    // Reads Amplitudes and Frequency again and updates what is shown.
    void Refresh();
    // Updates everything, changed or not: after a view option changed.
    void Invalidate();

    TSaturationLayer* Layer() const { return layer_; }
    TSeamNotice* Notice() const { return notice_; }
    // The loop heard now jumps at its seam: the notice is up (where the
    // drawing area has room for it) and the frequency box is coloured.
    bool SeamShown() const { return seamShown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceLayer();
    void ShowFolding(int32_t frequency);
    void ShowSeam();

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
    QString frequencyDescription_;       // likewise its accessible description
    QPalette frequencyPalette_;          // its colours while all is well
    TSeamNotice* notice_;
    bool heard_ = false;  // "Entendre" is ticked and the sound plays or is starting
    bool seamShown_ = false;
    QString seamWarning_;  // what the box's description adds, as last shown
};
