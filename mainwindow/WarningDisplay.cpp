// SPDX-License-Identifier: GPL-3.0-or-later
#include "WarningDisplay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include "BlocBtn.h"
#include "SaturationLayer.h"
#include "SpinEdit.h"
#include "TrackBar.h"
#include "U_Palvo.h"
#include "Warnings.h"
#include "WaveBuffer.h"

namespace {

// The captions of harmonics 1..8 above the sine and the cosine sliders.
constexpr const char* SineCaptions[HarmonicCount] = {"label0", "Label1", "Label2",  "Label3",
                                                     "Label4", "Label5", "Label14", "Label15"};
constexpr const char* CosineCaptions[HarmonicCount] = {"Label6",  "Label7",  "Label8",  "Label9",
                                                       "Label10", "Label11", "Label17", "Label16"};

}  // namespace

// The colour of the harmonic captions whose harmonic folds.
QColor WarningColour() {
    return {160, 64, 0};
}

// The display is a child of the window, as is the saturation layer. The frequency box's tooltip is
// kept as it was at construction, so each frequency builds its tip afresh from it and warnings
// never pile up.
TWarningDisplay::TWarningDisplay(TPalvos* window)
    : QObject(window),
      window_(window),
      layer_(new TSaturationLayer(window)),
      frequencyTip_(window->Freq->toolTip()) {
    // findChild may return null for a name not on the panel; ShowFolding skips those captions.
    for (int n = 1; n <= HarmonicCount; ++n) {
        captions_[n - 1] = {window->Panel1->findChild<QLabel*>(SineCaptions[n - 1]),
                            window->Panel1->findChild<QLabel*>(CosineCaptions[n - 1])};
    }
    // Connected after the window's own handlers, so these run once the
    // setting has changed.
    for (int n = 1; n <= HarmonicCount; ++n) {
        connect(window->Sin[n], &TTrackBar::Change, this, &TWarningDisplay::Refresh);
        connect(window->Cos[n], &TTrackBar::Change, this, &TWarningDisplay::Refresh);
    }
    connect(window->Freq, &TSpinEdit::Change, this, &TWarningDisplay::Refresh);
    // After a restore, once Restoring is over, this click makes the display catch up with the
    // sixteen sliders.
    connect(window->bbRestore, &TBlocBtn::OnClick, this, &TWarningDisplay::Refresh);
    // The window's resizes move the layer, and its tooltip events can show the saturation
    // explanation.
    window->installEventFilter(this);
    PlaceLayer();
    Refresh();
}

void TWarningDisplay::Refresh() {
    // A restore moves sixteen sliders; the display follows once it is over
    // (the restore row's click and the menu call Refresh again).
    if (Restoring) return;
    // The current setting, from the globals Amplitudes and Frequency.
    const TWaveSetting now{Amplitudes, Frequency};
    // shown_ is empty at first and after Invalidate, so the first Refresh always does the full
    // work.
    if (shown_ == now) return;
    // The folding marks and the loop tip depend on the frequency alone, so a slider move only
    // updates the saturation mark.
    if (!shown_ || shown_->Frequency != now.Frequency) {
        ShowFolding(now.Frequency);
        // The warning goes under the box's own unit and range.
        QString tip = frequencyTip_;
        // The loop warning appears only while the seamless-loop option is off and this frequency
        // does not loop seamlessly.
        if (!SeamlessLoop && !LoopsSeamlessly(now.Frequency)) {
            if (!tip.isEmpty()) tip += '\n';
            tip += QString::fromStdString(LoopExplanation(now.Frequency));
            tip += '\n' + tr("« Boucle sans saut » (menu Affichage) la raccorde sans saut.");
        }
        window_->Freq->setToolTip(tip);
    }
    layer_->SetSaturating(Saturates(now));
    shown_ = now;
}

// Clears what was shown, so that Refresh redoes everything even when the setting is the same, for
// instance when SeamlessLoop changes, which its comparison cannot see.
void TWarningDisplay::Invalidate() {
    shown_.reset();
    Refresh();
}

void TWarningDisplay::ShowFolding(int32_t frequency) {
    std::array<bool, HarmonicCount> folds{};
    for (int n : FoldingHarmonics(frequency)) folds[n - 1] = true;
    for (int n = 1; n <= HarmonicCount; ++n) {
        const QString tip =
            folds[n - 1] ? QString::fromStdString(FoldExplanation(n, frequency)) : QString();
        // A caption whose harmonic does not fold goes back to the panel's text colour, and its
        // empty tip clears any earlier warning.
        const QColor colour =
            folds[n - 1] ? WarningColour() : window_->Panel1->palette().color(QPalette::WindowText);
        for (QLabel* caption : captions_[n - 1]) {
            if (caption == nullptr) continue;
            // A caption already in its colour keeps its palette: setting one
            // makes the label resolve its palette and repaint again.
            if (caption->palette().color(QPalette::WindowText) != colour) {
                QPalette palette = caption->palette();
                palette.setColor(QPalette::WindowText, colour);
                caption->setPalette(palette);
            }
            caption->setToolTip(tip);
        }
    }
}

// The layer covers exactly the drawing area; it is placed again on each resize of the window.
void TWarningDisplay::PlaceLayer() {
    layer_->setGeometry(window_->DrawingArea());
}

bool TWarningDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) PlaceLayer();
    if (watched == window_ && event->type() == QEvent::ToolTip && layer_->Saturating()) {
        auto* help = static_cast<QHelpEvent*>(event);
        // MarkRect is in the layer's coordinates; moved by the layer's position, it is in the
        // window's coordinates, like the help event's position.
        const QRect mark = layer_->MarkRect().translated(layer_->pos());
        if (mark.contains(help->pos())) {
            // Given the mark's rectangle, the tooltip hides once the pointer leaves it.
            QToolTip::showText(help->globalPos(),
                               QCoreApplication::translate("Warnings", SaturationExplanation),
                               window_, mark);
            // The event is consumed, so the window shows no other tooltip over the mark.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
