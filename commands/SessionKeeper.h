// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "files/SessionFile.h"
#include "files/SettingFile.h"

class TPalvos;

// Keeps the session: once this run has a change of its own (a step, an undo
// or a redo: a slider, a memory, an opened file, a reopened session…), the
// current setting and the ten memories are written as a setting file to
// SessionPath() at most every WriteEveryMs after a change and when the
// window closes; a run without a change writes nothing, and the session of
// an earlier run stays. The file is written on a worker thread of this
// object's own, started by the first write, through WriteSessionFile: the
// first write of a run keeps the file replaced as its backup, a file that
// cannot be read is moved aside (a non-modal message says where), and a
// file holding a later change of another window is left as it is.
// A write that fails shows one non-modal message per run and is said on
// stderr; when the window is closed by the user, a last write that fails
// asks whether to save the setting elsewhere before the window goes.
// "Rouvrir la dernière séance" (Reopen) brings the file, or its backup when
// that differs and the user chooses it, back as one undoable step.
// Child of the window; its functions are called on the user-interface thread.
class TSessionKeeper final : public QObject {
    Q_OBJECT

public:
    static constexpr int WriteEveryMs = 2000;

    explicit TSessionKeeper(TPalvos* window);
    ~TSessionKeeper() override;  // waits for the write under way

    // $XDG_STATE_HOME/palvos/derniere-seance.palvos; without an absolute
    // XDG_STATE_HOME, under ~/.local/state.
    static QString SessionPath();

    // Hands the session as it is now to the worker.
    void WriteNow();
    // Waits until every write handed over is done.
    void Flush();
    // Applies the kept session; false with a message when there is none or it cannot be read.
    bool Reopen();
    // Reads the kept session into `file`; false, with the reason in `error`
    // (French, for the user), when there is none or it cannot be read.
    bool ReadKept(TSettingFile& file, std::string& error);
    // Makes `file` current as the reopened session: one undoable step.
    void Resume(const TSettingFile& file);

    // The program is to end at once (a signal): the close asks nothing.
    void QuitAtOnce() { atOnce_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A change was made: the session is written within WriteEveryMs.
    void WriteSoon();
    void Work();
    // On the user-interface thread, after each write.
    void Written(const TSessionWrite& result);
    void Failed(const QString& error);
    // The last write failed as the window closes: false to keep it open.
    bool MayCloseAfter(const QString& error);
    void Resume(const TSettingFile& file, const QString& stepName);

    TPalvos* window_;
    QTimer throttle_;
    bool closing_ = false;
    bool atOnce_ = false;
    bool warningShown_ = false;  // a failed write is shown once per window, which is once per run
    bool changed_ = false;       // this run has a change of its own
    int64_t changedAt_ = 0;      // its time, CLOCK_REALTIME nanoseconds

    // Shared with the worker, under mutex_.
    struct TPending {
        TSettingFile File;
        int64_t ChangedAt = 0;
    };
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<TPending> pending_;
    std::optional<TSessionWrite> last_;  // the last write's result
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;     // from the first write on
    bool replaced_ = false;  // the worker's own: a write of this run has replaced a file
};

// A kept session in a few words: "660 Hz, 2 mémoires pleines".
QString SessionSummary(const TSettingFile& file);
