// SPDX-License-Identifier: GPL-3.0-or-later
#include "UndoSteps.h"

#include <QEvent>
#include <QUndoCommand>
#include <cstring>

#include "BlocBtn.h"
#include "SpeedButton.h"
#include "U_Palvo.h"
#include "WarningDisplay.h"

namespace {

bool SameBits(double a, double b) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool SameSlot(const TMemorySlot& a, const TMemorySlot& b) {
    if (a.Used != b.Used || a.FreqValue != b.FreqValue) return false;
    for (int n = 0; n < HarmonicCount; ++n)
        if (!SameBits(a.SinAmp[n], b.SinAmp[n]) || !SameBits(a.CosAmp[n], b.CosAmp[n]))
            return false;
    return true;
}

// One step: the states before and after. Its first redo comes from the push,
// after the change has been made: there is nothing to do then.
class TStepCommand final : public QUndoCommand {
public:
    TStepCommand(TUndoSteps* steps, const QString& name, int key, bool joins,
                 const TSnapshot& before, const TSnapshot& after)
        : QUndoCommand(name),
          steps_(steps),
          key_(key),
          joins_(joins),
          before_(before),
          after_(after) {}

    int id() const override { return key_ == 0 ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const TStepCommand*>(other);
        if (!next->joins_ || next->key_ != key_) return false;
        after_ = next->after_;
        // A run that ends where it began leaves no step.
        setObsolete(after_ == before_);
        return true;
    }
    void undo() override { steps_->Apply(before_); }
    void redo() override {
        if (pushed_) steps_->Apply(after_);
        pushed_ = true;
    }

private:
    TUndoSteps* steps_;
    int key_;
    bool joins_;
    bool pushed_ = false;
    TSnapshot before_;
    TSnapshot after_;
};

}  // namespace

TSnapshot TSnapshot::Now() {
    TSnapshot s;
    s.Amplitudes = ::Amplitudes;
    s.Frequency = ::Frequency;
    s.Memories = MemorySlots;
    return s;
}

bool operator==(const TSnapshot& a, const TSnapshot& b) {
    if (a.Frequency != b.Frequency) return false;
    for (int k = 1; k <= AmplitudeCount; ++k)
        if (!SameBits(a.Amplitudes[k], b.Amplitudes[k])) return false;
    for (int i = 0; i < MemoryCount; ++i)
        if (!SameSlot(a.Memories[i], b.Memories[i])) return false;
    return true;
}

TUndoSteps::TUndoSteps(TPalvos* window) : QObject(window), window_(window), stack_(this) {
    stack_.setUndoLimit(StepLimit);
    pause_.setSingleShot(true);
    pause_.setInterval(RunPauseMs);
    connect(&pause_, &QTimer::timeout, this, &TUndoSteps::EndRun);
}

TUndoSteps::~TUndoSteps() {
    // The stack's last signals would reach menus the window has already deleted.
    stack_.blockSignals(true);
}

void TUndoSteps::WatchRun(QWidget* control) {
    control->installEventFilter(this);
}

bool TUndoSteps::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::FocusOut:
            EndRun();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void TUndoSteps::Record(const QString& name, int key, const TSnapshot& before,
                        const TSnapshot& after) {
    if (after == before) return;
    const bool joins = key != 0 && key == runKey_ && stack_.index() == stack_.count();
    runKey_ = key;
    if (key != 0) pause_.start();
    stack_.push(new TStepCommand(this, name, key, joins, before, after));
    emit Changed();
}

void TUndoSteps::Apply(const TSnapshot& snapshot) {
    EndRun();
    applying_ = true;
    MemorySlots = snapshot.Memories;
    // The save row's buttons go down and up by their block's rules, without
    // a click, so that the save handler does not overwrite what comes back.
    for (int i = 0; i < MemoryCount; ++i)
        window_->bbSauve->Buttons(i)->SetDown(snapshot.Memories[i].Used);
    window_->ShowMemoryTips();
    window_->ApplySetting(snapshot.Amplitudes, snapshot.Frequency);
    if (auto* warnings = window_->findChild<TWarningDisplay*>()) warnings->Refresh();
    applying_ = false;
    emit Changed();
}

TUndoStep::TUndoStep(TUndoSteps* steps, QString name, int key)
    : steps_(steps),
      name_(std::move(name)),
      key_(key),
      outermost_(steps->depth_++ == 0 && !steps->applying_),
      before_(TSnapshot::Now()) {}

TUndoStep::~TUndoStep() {
    --steps_->depth_;
    if (outermost_) steps_->Record(name_, key_, before_, TSnapshot::Now());
}
