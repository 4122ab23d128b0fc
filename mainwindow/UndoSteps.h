// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUndoStack>
#include <functional>

#include "synth/ProgramState.h"

// The user's steps on the setting and the memories, kept on a QUndoStack.
// A step is recorded by a TUndoStep around the change; successive changes
// of one control (a drag, a run of keys, typing in the frequency box) make
// one step until the run ends: the mouse is pressed or released on a
// control, it loses the focus, a second passes without a change, or another
// step comes. Undo and redo hand the state back to the function given at
// construction, which makes it current (the window's, as a memory is
// restored). User-interface thread only.
class TUndoSteps final : public QObject {
    Q_OBJECT

public:
    // A pause this long ends a run of changes of one control (milliseconds).
    static constexpr int RunPauseMs = 1000;
    // Run keys for changes that merge: a slider's Tag 1..16, or this one.
    static constexpr int FrequencyKey = 100;
    // The oldest steps go beyond this many, so that hours of changes keep the
    // memory flat (each step holds two whole states).
    static constexpr int StepLimit = 500;

    using TApply = std::function<void(const TProgramState& state)>;

    TUndoSteps(QObject* parent, TApply apply);
    ~TUndoSteps() override;

    QUndoStack* Stack() { return &stack_; }

    // Watches a control so that a mouse press or release, or the loss of
    // the focus, ends the run of its changes.
    void WatchRun(QWidget* control);
    // Ends the run under way: the next change is a step of its own.
    void EndRun() { runKey_ = 0; }

    // Makes `state` current through the function given, and says so.
    void Apply(const TProgramState& state);

    // True while Apply runs: the changes it makes are no steps.
    bool Applying() const { return applying_; }

signals:
    // The setting or the memories changed: a step, an undo or a redo.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TUndoStep;
    void Record(const QString& name, int key, const TProgramState& before,
                const TProgramState& after);

    TApply apply_;
    QUndoStack stack_;
    QTimer pause_;
    int runKey_ = 0;  // the key whose changes merge now; 0: none
    int depth_ = 0;   // TUndoStep objects alive; only the outermost records
    bool applying_ = false;
};

// Records one step around a change: the state when made and when destroyed;
// a step that changed nothing is not kept. `key` non-zero: the change joins
// the run of changes with the same key under way. Nested steps are part of
// the outermost one.
class TUndoStep final {
public:
    TUndoStep(TUndoSteps* steps, QString name, int key = 0);
    ~TUndoStep();
    TUndoStep(const TUndoStep&) = delete;
    TUndoStep& operator=(const TUndoStep&) = delete;

private:
    TUndoSteps* steps_;
    QString name_;
    int key_;
    bool outermost_;
    TProgramState before_;
};
