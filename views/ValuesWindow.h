// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>

#include "controls/DecimalBox.h"
#include "controls/ValueCell.h"
#include "synth/Setting.h"

class QDoubleSpinBox;
class QLabel;
class TPalvos;
class TWindowPlace;

// "Valeurs des amplitudes": the setting as numbers, one row per harmonic with
// its caption ("3F"), its frequency n x F in hertz, its sine and cosine
// amplitudes as spin boxes (0 to 2 in steps of 0,02, two decimals, decimal
// comma) and, read-only, its amplitude A = sqrt(S^2 + C^2) and its phase in
// degrees from the sine axis (0 for a pure sine, 90 for a pure cosine; a dash
// while A is 0).
//
// A typed amplitude (taken on Enter, on leaving the box or on an arrow step;
// "0.4" and "0,4" alike, every decimal typed counting) moves its slider to the
// nearest position, so that it takes the slider's own change path: it is
// drawn, heard and kept exactly as that slider move, and the box shows that
// position's amplitude. A text that is no number from 0 to 2 changes nothing:
// the box shows its amplitude again, with a beep, and a line under the table
// (also the box's accessible description) says what was refused, until the
// setting next changes. Every change of the setting (the window's
// SettingChanged) shows at once.
// A non-modal window of its own, child of the main window; user-interface
// thread.
class TValuesWindow final : public QWidget {
    Q_OBJECT

public:
    explicit TValuesWindow(TPalvos* owner);
    // Goes after the owner's sliders (made before it), so a text still being
    // typed is no longer taken when the closing takes the focus away.
    ~TValuesWindow() override;
    TValuesWindow(const TValuesWindow&) = delete;
    TValuesWindow& operator=(const TValuesWindow&) = delete;

    // The cells of harmonic n = 1..8.
    QDoubleSpinBox* SineBox(int n) const { return rows_[n - 1].sine; }
    QDoubleSpinBox* CosineBox(int n) const { return rows_[n - 1].cosine; }
    QLabel* FrequencyCell(int n) const { return rows_[n - 1].frequency; }
    QLabel* AmplitudeCell(int n) const { return rows_[n - 1].amplitude; }
    QLabel* PhaseCell(int n) const { return rows_[n - 1].phase; }
    // The line that tells of a refused text; hidden while there is none.
    QLabel* RefusalLine() const { return refusal_; }

    // Shows the current setting in every row.
    void ShowSetting();
    // Puts the keyboard focus on harmonic n's sine or cosine box, text selected.
    void FocusCell(int n, bool cosine);

private:
    struct TRow {
        TValueCell* frequency = nullptr;
        QDoubleSpinBox* sine = nullptr;
        QDoubleSpinBox* cosine = nullptr;
        TValueCell* amplitude = nullptr;
        TValueCell* phase = nullptr;
    };

    QDoubleSpinBox* AddAmplitudeBox(int tag, const QString& accessibleName);
    // The amplitude with this Tag (1..16) typed as `value`.
    void TypeAmplitude(int tag, double value);
    // Tells that `box` refused `text`.
    void ShowRefusal(QDoubleSpinBox* box, const QString& text, TDecimalBox::TRefusal why);
    void HideRefusal();

    TPalvos* owner_;
    std::array<TRow, HarmonicCount> rows_{};
    QLabel* refusal_ = nullptr;
    QDoubleSpinBox* refusedBox_ = nullptr;  // the box whose description tells of it
};

// Opens the values window when asked (the menu's entry, or the main window's
// ValuesRequested after a double click on a slider, with that slider's box
// focused). Makes the window at the first request, placed by a TWindowPlace.
// Child of the main window.
class TValuesOpener final : public QObject {
    Q_OBJECT

public:
    explicit TValuesOpener(TPalvos* owner);

    // The window once made; null before the first request.
    TValuesWindow* Window() const { return window_; }
    // Shows and raises the window; focuses harmonic 1..8's sine box, or its
    // cosine box (0: none).
    void Open(int harmonic, bool cosine = false);

private:
    TPalvos* owner_;
    QPointer<TValuesWindow> window_;
    TWindowPlace* place_ = nullptr;  // the window's; owned by it
};
