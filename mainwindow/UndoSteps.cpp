// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/UndoSteps.h"

#include <QEvent>
#include <QUndoCommand>
#include <QWidget>

namespace {

// One step: the states before and after. Its first redo comes from the push,
// after the change has been made: there is nothing to do then.
class TStepCommand final : public QUndoCommand {
public:
    TStepCommand(TUndoSteps* steps, const QString& name, int key, bool joins,
                 const TProgramState& before, const TProgramState& after)
        : QUndoCommand(name),
          steps_(steps),
          key_(key),
          joins_(joins),
          before_(before),
          after_(after) {}

    // QUndoStack tries mergeWith only between commands with the same id other than -1: key 0 gives
    // -1, so an unkeyed step never merges, while every keyed step shares id 1 and mergeWith
    // compares the keys itself.
    int id() const override { return key_ == 0 ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const TStepCommand*>(other);
        if (!next->joins_ || next->key_ != key_) return false;
        // The merged step keeps its own before and takes the newer after: a slider dragged from 10
        // to 12 to 15 is one step, 10 to 15.
        after_ = next->after_;
        // A run that ends where it began leaves no step.
        setObsolete(after_ == before_);
        return true;
    }
    // Undo and redo go through TUndoSteps::Apply, so the changes they make record no step of their
    // own.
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
    TProgramState before_;
    TProgramState after_;
};

}  // namespace

TUndoSteps::TUndoSteps(QObject* parent, TApply apply)
    : QObject(parent), apply_(std::move(apply)), stack_(this) {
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

// The filter only watches: the event always goes on to the control.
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

void TUndoSteps::Record(const QString& name, int key, const TProgramState& before,
                        const TProgramState& after) {
    // A change that left the state as it was adds no step and leaves the run as it is.
    if (after == before) return;
    // A step joins only a run of the same non-zero key with nothing to redo; after an undo the
    // index is below the count, so the next change starts a step of its own.
    const bool joins = key != 0 && key == runKey_ && stack_.index() == stack_.count();
    runKey_ = key;
    if (key != 0) pause_.start();
    stack_.push(new TStepCommand(this, name, key, joins, before, after));
    emit Changed();
}

void TUndoSteps::Apply(const TProgramState& state) {
    // The run ends first, so that a change after an undo or a redo never joins an earlier run.
    EndRun();
    // While applying_ is set, any TUndoStep made by the apply function is not outermost and
    // records nothing.
    applying_ = true;
    apply_(state);
    applying_ = false;
    emit Changed();
}

// depth_ counts every TUndoStep, so only the first one alive records. Its before state is taken
// here, ahead of the change.
TUndoStep::TUndoStep(TUndoSteps* steps, QString name, int key)
    : steps_(steps),
      name_(std::move(name)),
      key_(key),
      outermost_(steps->depth_++ == 0 && !steps->applying_),
      before_(CurrentState()) {}

TUndoStep::~TUndoStep() {
    // The depth drops before Record, so the count is right again whatever Record does. The after
    // state is the one current now.
    --steps_->depth_;
    if (outermost_) steps_->Record(name_, key_, before_, CurrentState());
}
