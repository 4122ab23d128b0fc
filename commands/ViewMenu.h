// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class TPalvos;
class TSpectrumView;
class TWindowPlace;

// What the "Affichage" menu switches. Each is off by default, so that the
// plot and the sound stay as they always were until the user asks, and each
// is kept between runs (QSettings, in the XDG config folder).
struct TViewOptions {
    bool Graduations = false;  // time and amplitude scales along the axes
    bool Upward = false;       // a positive sum drawn above the horizontal axis
    bool Harmonics = false;    // each harmonic as its own thin curve under the sum
    bool Spectrum = false;     // the bar chart of amplitudes and phases
    bool Seamless = false;     // the loop of whole periods (SeamlessLoop)
};

// The options as last kept; the defaults when none were.
TViewOptions LoadViewOptions();
void SaveViewOptions(const TViewOptions& options);
// Forgets the kept options and window places (tests start from the defaults).
void ClearViewOptions();

// Applies the view options to the window and keeps them: the plot's options,
// the loop length (heard at once while playing), the spectrum window, the
// full screen (F11, not kept: a projector is not always there). Child of the
// window; user-interface thread.
class TViewControl final : public QObject {
    Q_OBJECT

public:
    explicit TViewControl(TPalvos* window);

    const TViewOptions& Options() const { return options_; }
    // Sets, applies and keeps all options at once.
    void SetOptions(const TViewOptions& options);

    // A new menu "Affichage" with one checkable action per option; owned by
    // `parent`. Every menu shares the same actions, so they stay in step.
    QMenu* CreateMenu(QWidget* parent);

    // The action of each option, by its member; nullptr for none.
    QAction* Action(bool TViewOptions::*option) const;
    // "Plein écran" (F11): the drawing area takes the screen, the panel stays whole.
    QAction* FullScreenAction() const { return fullScreen_; }
    // "Vue de cours": the scales, the upward curve, the separate harmonics
    // and the seamless loop at once; "Vue d'origine": every option off.
    QAction* LessonViewAction() const { return lessonView_; }
    QAction* PlainViewAction() const { return plainView_; }

    // Switches the seamless loop on as one undoable step of the window's
    // (undone, it goes off again, whatever the other options do meanwhile).
    void AskSeamless();
    TSpectrumView* Spectrum() const { return spectrum_; }

signals:
    // The options were set and applied (the first time in the constructor,
    // before anyone can listen).
    void OptionsChanged(const TViewOptions& options);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddOption(const QString& caption, bool TViewOptions::*option);
    void Apply();

    TPalvos* window_;
    TViewOptions options_;
    std::vector<std::pair<bool TViewOptions::*, QAction*>> actions_;
    QAction* fullScreen_ = nullptr;
    QAction* lessonView_ = nullptr;
    QAction* plainView_ = nullptr;
    TSpectrumView* spectrum_ = nullptr;      // made when first shown; owned by the window
    TWindowPlace* spectrumPlace_ = nullptr;  // the spectrum's; owned by it
};
