// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ViewMenu.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QUndoCommand>

#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "synth/Synthesis.h"
#include "synth/WaveBuffer.h"
#include "views/Options.h"
#include "views/SpectrumView.h"
#include "views/WindowPlace.h"

namespace {

// Pairs each settings key with its option's member, so that loading and saving are one loop over
// Keys.
struct Key {
    const char* name;
    bool TViewOptions::*option;
};
// Every key is under "affichage", the group that ClearViewOptions removes.
constexpr Key Keys[] = {
    {"affichage/graduations", &TViewOptions::Graduations},
    {"affichage/courbe-vers-le-haut", &TViewOptions::Upward},
    {"affichage/harmoniques-separees", &TViewOptions::Harmonics},
    {"affichage/spectre", &TViewOptions::Spectrum},
    {"affichage/boucle-sans-saut", &TViewOptions::Seamless},
};

// One option set as a step of the window's undo stack; undo gives it back
// its value from before, leaving the other options as they are then.
class TOptionStep final : public QUndoCommand {
public:
    // `on_` is the value that redo sets, and undo sets the opposite. Set reads the options as they
    // are when it runs and changes only this member, so any other option changed in between keeps
    // its new value.
    TOptionStep(TViewControl* views, bool TViewOptions::*option, bool on, const QString& name)
        : QUndoCommand(name), views_(views), option_(option), on_(on) {}

    // This relies on the option having been `!on_` before the push. AskSeamless pushes only when
    // Seamless is off, which keeps that true.
    void undo() override { Set(!on_); }
    void redo() override { Set(on_); }

private:
    void Set(bool on) {
        TViewOptions options = views_->Options();
        options.*option_ = on;
        views_->SetOptions(options);
    }

    TViewControl* views_;
    bool TViewOptions::*option_;
    bool on_;
};

}  // namespace

TViewOptions LoadViewOptions() {
    const TOptions store;
    TViewOptions options;
    // A key that was never stored reads as false, which is each option's default.
    for (const Key& k : Keys) options.*k.option = store.value(k.name, false).toBool();
    return options;
}

void SaveViewOptions(const TViewOptions& options) {
    TOptions store;
    // All five keys are written at each call, changed or not.
    for (const Key& k : Keys) store.setValue(k.name, options.*k.option);
}

void ClearViewOptions() {
    TOptions store;
    store.remove("affichage");
    // The kept window places are forgotten too, so a test starts from the default places as well.
    TWindowPlace::ForgetAll();
}

TViewControl::TViewControl(TPalvos* window)
    : QObject(window), window_(window), options_(LoadViewOptions()) {
    setObjectName("ViewControl");
    AddOption(tr("Graduations"), &TViewOptions::Graduations);
    AddOption(tr("Courbe vers le haut"), &TViewOptions::Upward);
    AddOption(tr("Harmoniques séparées"), &TViewOptions::Harmonics);
    AddOption(tr("Spectre"), &TViewOptions::Spectrum);
    AddOption(tr("Boucle sans saut"), &TViewOptions::Seamless);
    Action(&TViewOptions::Seamless)
        ->setToolTip(tr("La boucle tient un nombre entier de périodes : pas de saut à la "
                        "jointure, quelle que soit la fréquence"));
    fullScreen_ = new QAction(tr("Plein écran"), this);
    fullScreen_->setCheckable(true);
    fullScreen_->setShortcut(QKeySequence(Qt::Key_F11));
    // The action is added to the window, so F11 works whenever the window is active, with or
    // without a menu open.
    fullScreen_->setShortcutContext(Qt::WindowShortcut);
    window->addAction(fullScreen_);
    // A state change made outside this action is brought back into the check box by eventFilter,
    // with signals blocked, so this lambda does not run again for it.
    connect(fullScreen_, &QAction::toggled, this, [this](bool on) {
        if (on) {
            window_->showFullScreen();
        } else {
            window_->showNormal();
        }
    });
    lessonView_ = new QAction(tr("Vue de cours"), this);
    lessonView_->setToolTip(
        tr("Graduations, courbe vers le haut, harmoniques séparées et boucle sans saut"));
    connect(lessonView_, &QAction::triggered, this, [this] {
        TViewOptions options = options_;
        // Spectrum is left as it was; only the four other options are switched on.
        options.Graduations = options.Upward = options.Harmonics = options.Seamless = true;
        SetOptions(options);
    });
    plainView_ = new QAction(tr("Vue d'origine"), this);
    plainView_->setToolTip(tr("Toutes les vues éteintes : le dessin et la boucle d'origine"));
    // A default TViewOptions has every option off.
    connect(plainView_, &QAction::triggered, this, [this] { SetOptions(TViewOptions()); });
    window->installEventFilter(this);
    Apply();
}

void TViewControl::AskSeamless() {
    // Already on: nothing is pushed, so an undo never switches off a seamless loop that the user
    // had set.
    if (options_.Seamless) return;
    TUndoSteps* steps = window_->Steps();
    // A run of changes under way (the frequency being typed) ends here.
    steps->EndRun();
    steps->Stack()->push(
        new TOptionStep(this, &TViewOptions::Seamless, true, tr("boucle sans saut")));
}

void TViewControl::AddOption(const QString& caption, bool TViewOptions::*option) {
    auto* action = new QAction(caption, this);
    action->setCheckable(true);
    action->setChecked(options_.*option);
    connect(action, &QAction::toggled, this, [this, option](bool on) {
        // Skips a toggle that would not change the option, as when an action's check is set to
        // match the current options.
        if (options_.*option == on) return;
        TViewOptions options = options_;
        options.*option = on;
        SetOptions(options);
    });
    actions_.emplace_back(option, action);
}

QAction* TViewControl::Action(bool TViewOptions::*option) const {
    for (const auto& [o, action] : actions_)
        if (o == option) return action;
    return nullptr;
}

// Each call makes a new menu holding the same actions, so a check changed in one menu shows in
// every other.
QMenu* TViewControl::CreateMenu(QWidget* parent) {
    auto* menu = new QMenu(tr("Affic&hage"), parent);
    for (const auto& entry : actions_) menu->addAction(entry.second);
    menu->addSeparator();
    menu->addAction(lessonView_);
    menu->addAction(plainView_);
    menu->addSeparator();
    menu->addAction(fullScreen_);
    return menu;
}

bool TViewControl::eventFilter(QObject* watched, QEvent* event) {
    // The spectrum can be created while the window is still hidden, as when the constructor
    // applies kept options. It is shown here, with the window's first Show.
    if (watched == window_ && event->type() == QEvent::Show && spectrum_ != nullptr &&
        options_.Spectrum)
        spectrumPlace_->Show();
    if (watched == window_ && event->type() == QEvent::WindowStateChange) {
        // Blocking the action's signals keeps its toggled lambda from calling showFullScreen or
        // showNormal again.
        const QSignalBlocker quiet(fullScreen_);
        fullScreen_->setChecked(window_->isFullScreen());
    }
    // The spectrum's own close button switches the view off; its closing as
    // the program ends, after the main window, keeps the view on.
    if (watched == spectrum_ && event->type() == QEvent::Close && options_.Spectrum &&
        window_->isVisible()) {
        TViewOptions options = options_;
        options.Spectrum = false;
        SetOptions(options);
    }
    return QObject::eventFilter(watched, event);
}

void TViewControl::SetOptions(const TViewOptions& options) {
    options_ = options;
    for (const auto& [option, action] : actions_) {
        // Signals are blocked so that the toggled lambdas do not call SetOptions again while the
        // checks are updated.
        const QSignalBlocker quiet(action);
        action->setChecked(options_.*option);
    }
    SaveViewOptions(options_);
    Apply();
}

// Each part is redone only when its options differ from what is in place. For example, switching
// on Spectrum alone neither repaints the wave nor restarts the sound.
void TViewControl::Apply() {
    TPlotOptions& plot = window_->PlotOptions;
    if (plot.Graduations != options_.Graduations || plot.Upward != options_.Upward ||
        plot.Harmonics != options_.Harmonics) {
        plot.Graduations = options_.Graduations;
        plot.Upward = options_.Upward;
        plot.Harmonics = options_.Harmonics;
        window_->RepaintWave();
    }
    if (SeamlessLoop != options_.Seamless) {
        SeamlessLoop = options_.Seamless;
        // Heard at once: the next repetition has the new length.
        if (Playing) SynthesizeAndPlay();
    }
    // The spectrum window is created the first time the option is on. It is only hidden
    // afterwards, never deleted here.
    if (options_.Spectrum && spectrum_ == nullptr) {
        spectrum_ = new TSpectrumView(window_);
        spectrum_->installEventFilter(this);
        // spectrum_ is the connection's context, so the connection ends with it. A hidden spectrum
        // is not repainted.
        connect(window_, &TPalvos::SettingChanged, spectrum_, [this] {
            if (spectrum_->isVisible()) spectrum_->update();
        });
        spectrumPlace_ = new TWindowPlace(spectrum_, window_, TWindowPlace::SpectrumKey);
    }
    if (spectrum_ != nullptr && spectrum_->isVisible() != options_.Spectrum) {
        // Shown with the main window, not before it.
        if (options_.Spectrum && window_->isVisible()) spectrumPlace_->Show();
        if (!options_.Spectrum) spectrum_->hide();
    }
    // Emitted at every Apply, even when nothing changed.
    emit OptionsChanged(options_);
}
