// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "files/SettingFile.h"

class TPalvos;

// Keeps the session: the current setting and the ten memories are written as
// a setting file to SessionPath() when the window closes and at most every
// WriteEveryMs after a change. The window only copies them; the file is
// written on a worker thread of this object's own, started by the first
// write. A write that fails shows one non-modal message per run; nothing else
// changes. "Rouvrir la dernière séance" (Reopen) brings the file back as one
// undoable step.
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

    // The message about an unwritable folder has been shown in this run.
    static bool WarningShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A change was made: the session is written within WriteEveryMs.
    void WriteSoon();
    void Work();
    void Failed(const QString& error);

    TPalvos* window_;
    QTimer throttle_;
    bool closing_ = false;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<TSettingFile> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;  // from the first write on
};
