// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WarningDisplay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "synth/ProgramState.h"
#include "synth/Warnings.h"
#include "synth/WaveBuffer.h"
#include "views/SaturationLayer.h"
#include "views/SeamNotice.h"

QColor WarningColour() {
    return {160, 64, 0};
}

// Keeps the frequency box's own tooltip, description and palette, and each slider's own
// description, so each warning is added to these and taken off again without piling up.
TWarningDisplay::TWarningDisplay(TPalvos* window)
    : QObject(window),
      window_(window),
      layer_(new TSaturationLayer(window)),
      captions_(window->HarmonicCaptions),
      frequencyTip_(window->Freq->toolTip()),
      frequencyDescription_(window->Freq->accessibleDescription()),
      frequencyPalette_(window->Freq->palette()),
      notice_(new TSeamNotice(window)) {
    for (int n = 1; n <= HarmonicCount; ++n)
        sliderDescriptions_[n - 1] = {window->Sin[n]->accessibleDescription(),
                                      window->Cos[n]->accessibleDescription()};
    connect(window, &TPalvos::SettingChanged, this, &TWarningDisplay::Refresh);
    // Told at every check of the sound: a sound refused or lost plays no seam.
    connect(window, &TPalvos::SilenceShown, this, [this](TSilence silence) {
        const bool heard =
            window_->cbEntendre->Checked() && (silence == slNone || silence == slWaiting);
        if (heard == heard_) return;
        heard_ = heard;
        ShowSeam();
    });
    // Filters the window's resize and tooltip events; PlaceLayer and Refresh then show the
    // starting state.
    window->installEventFilter(this);
    PlaceLayer();
    Refresh();
}

void TWarningDisplay::Refresh() {
    const TWaveSetting now = CurrentSetting();
    // shown_ is empty before the first Refresh and after Invalidate, so the comparison fails then.
    if (shown_ == now) return;
    // Folding colours and the frequency tooltip are redone only on the first call or when the
    // frequency changed.
    if (!shown_ || shown_->Frequency != now.Frequency) {
        ShowFolding(now.Frequency);
        // The warning goes under the box's own unit and range.
        QString tip = frequencyTip_;
        // The tooltip is rebuilt from the box's own each time, so it holds at most one loop
        // warning.
        if (!SeamlessLoop && !LoopsSeamlessly(now.Frequency)) {
            if (!tip.isEmpty()) tip += '\n';
            tip += QString::fromStdString(LoopExplanation(now.Frequency));
            tip += '\n' + tr("« Boucle sans saut » (menu Affichage) la raccorde sans saut.");
        }
        window_->Freq->setToolTip(tip);
    }
    layer_->SetSaturating(Saturates(now));
    shown_ = now;
    ShowSeam();
}

void TWarningDisplay::ShowSeam() {
    const int32_t frequency = Frequency;
    // The notice shows only when the seam jumps and Place finds room; the frequency box's colour
    // and description follow the jump even when the notice has no room.
    const bool jumps = heard_ && !SeamlessLoop && !LoopsSeamlessly(frequency);
    if (jumps) notice_->SetFrequency(frequency);
    const bool placed = jumps && notice_->Place(window_->DrawingArea());
    if (placed) notice_->raise();
    notice_->setVisible(placed);
    // The box's colours and description change only with what they tell.
    const QString warning = jumps ? notice_->Message() : QString();
    // Nothing changed in what the frequency box tells, so its palette and description are not set
    // again.
    if (jumps == seamShown_ && warning == seamWarning_) return;
    seamShown_ = jumps;
    seamWarning_ = warning;
    QPalette palette = frequencyPalette_;
    if (jumps) {
        // Only the Active and Inactive groups take the warning colour; the Disabled group keeps
        // the saved palette's.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Text, WarningColour());
    }
    window_->Freq->setPalette(palette);
    QString description = frequencyDescription_;
    if (jumps) description += (description.isEmpty() ? "" : "\n") + warning;
    window_->Freq->SetAccessibleText(window_->Freq->accessibleName(), description);
}

void TWarningDisplay::Invalidate() {
    // Emptying shown_ makes the next Refresh redo everything, the frequency part included.
    shown_.reset();
    Refresh();
}

void TWarningDisplay::ShowFolding(int32_t frequency) {
    std::array<bool, HarmonicCount> folds{};
    // FoldingHarmonics gives 1-based harmonic numbers, marked in a zero-initialised array.
    for (int n : FoldingHarmonics(frequency)) folds[n - 1] = true;
    for (int n = 1; n <= HarmonicCount; ++n) {
        const QString tip =
            folds[n - 1] ? QString::fromStdString(FoldExplanation(n, frequency)) : QString();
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
        TTrackBar* const sliders[] = {window_->Sin[n], window_->Cos[n]};
        for (int k = 0; k < 2; ++k) {
            const QString& own = sliderDescriptions_[n - 1][k];
            const QString description = tip.isEmpty() ? own : own + '\n' + tip;
            // Set only when it differs, so an unchanged description is not set again.
            if (sliders[k]->accessibleDescription() != description)
                sliders[k]->setAccessibleDescription(description);
        }
    }
}

void TWarningDisplay::PlaceLayer() {
    // The layer covers the drawing area exactly; a shown seam notice is placed again for the new
    // size.
    layer_->setGeometry(window_->DrawingArea());
    if (seamShown_) ShowSeam();
}

bool TWarningDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) PlaceLayer();
    // Tooltips over the mark are answered only while the layer is saturating; the mark's rectangle
    // is moved by the layer's position into the window's coordinates.
    if (watched == window_ && event->type() == QEvent::ToolTip && layer_->Saturating()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRect mark = layer_->MarkRect().translated(layer_->pos());
        if (mark.contains(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               QCoreApplication::translate("Warnings", SaturationExplanation),
                               window_, mark);
            // Consumed so the window shows no tooltip of its own; any other event, resize
            // included, goes on as usual.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
