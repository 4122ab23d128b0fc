// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/SessionKeeper.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "commands/FileCommands.h"
#include "commands/FileNames.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "views/PlainMessage.h"

namespace {

// Shared by every keeper in the process, so once one window's write has failed and shown its
// message, a later failure in any window shows nothing more in this run.
bool warningShown = false;  // once per run, whichever window wrote

}  // namespace

// The timer is single-shot, so WriteSoon can tell whether a write is already scheduled and a burst
// of changes leads to one write at its timeout. The event filter on the window catches its Close
// event.
TSessionKeeper::TSessionKeeper(TPalvos* window) : QObject(window), window_(window) {
    throttle_.setSingleShot(true);
    throttle_.setInterval(WriteEveryMs);
    connect(&throttle_, &QTimer::timeout, this, &TSessionKeeper::WriteNow);
    connect(window->Steps(), &TUndoSteps::Changed, this, &TSessionKeeper::WriteSoon);
    // Ctrl+C and kill close the window too; the last write is waited for
    // before the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TSessionKeeper::Flush);
    window->installEventFilter(this);
}

// The worker's wait wakes on stop_ but checks pending_ first. A session handed over just before
// destruction is therefore still written before the thread leaves its loop and is joined.
TSessionKeeper::~TSessionKeeper() {
    if (!worker_.joinable()) return;  // nothing was ever written
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

// An empty or relative XDG_STATE_HOME is not used. For example, "state" gives
// ~/.local/state/palvos/derniere-seance.palvos.
QString TSessionKeeper::SessionPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + "/.local/state";
    return state + "/palvos/derniere-seance.palvos";
}

bool TSessionKeeper::WarningShown() {
    return warningShown;
}

// The timer is stopped so that no later timeout writes again after this last write. closing_ is
// set before the write, so a failure of this write shows no message. The base filter's result lets
// the close go on.
bool TSessionKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close) {
        closing_ = true;
        throttle_.stop();
        WriteNow();
    }
    return QObject::eventFilter(watched, event);
}

// A running timer is not restarted. Under steady changes, the session is therefore written once
// per WriteEveryMs from the first change, not only after the changes stop.
void TSessionKeeper::WriteSoon() {
    if (!throttle_.isActive()) throttle_.start();
}

// The copy is taken on the user-interface thread and replaces any copy the worker has not yet
// taken. Only the latest session is written; an older unwritten one is dropped.
void TSessionKeeper::WriteNow() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = CurrentSettingFile();
    }
    // Started by the first write: starting a thread costs the window's first
    // paint a third of a millisecond, and there is nothing to write before a
    // change or the close.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

// If the worker was never started, nothing is pending and nothing is busy, so this returns at
// once. Otherwise it waits until the worker has taken and finished every copy.
void TSessionKeeper::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

// The mutex is held only while taking a copy and while updating busy_. The disk write runs
// unlocked, so WriteNow and the timer are not held up by it. busy_ lets Flush tell a write under
// way from no write at all.
void TSessionKeeper::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (!pending_) break;  // stopping with nothing left to write
        const TSettingFile file = *pending_;
        pending_.reset();
        busy_ = true;
        lock.unlock();
        // Read at each write: the environment may have changed since the start.
        const QString target = SessionPath();
        const QString folder = QFileInfo(target).path();
        std::string error;
        bool written = QDir().mkpath(folder);
        if (!written)
            error = QCoreApplication::translate("TSessionKeeper",
                                                "le dossier « %1 » ne peut pas être créé")
                        .arg(folder)
                        .toStdString();
        else
            written = WriteSettingFile(SystemFileName(target), file, error);
        if (!written) {
            // Failed shows a widget, so it is queued to run on this object's thread, the
            // user-interface thread, rather than on the worker.
            QMetaObject::invokeMethod(
                this, [this, message = QString::fromStdString(error)] { Failed(message); },
                Qt::QueuedConnection);
        }
        // The lock is taken again before busy_ is cleared, so Flush's predicate sees pending_ and
        // busy_ change together.
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

void TSessionKeeper::Failed(const QString& error) {
    if (warningShown || closing_) return;
    warningShown = true;
    QMessageBox* box = PlainMessageBox(
        window_, QMessageBox::Warning,
        tr("La séance ne peut pas être gardée pour la prochaine fois : %1").arg(error));
    box->setObjectName("SessionWarning");
    // The message neither blocks the window nor outlives its closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

bool TSessionKeeper::ReadKept(TSettingFile& file, std::string& error) {
    // Flush makes the file read here the last session handed to the worker, not one that a write
    // in progress is replacing.
    Flush();
    if (QFileInfo::exists(SessionPath()))
        return ReadSettingFile(SystemFileName(SessionPath()), file, error);
    error = tr("Aucune séance n'a encore été gardée.").toStdString();
    return false;
}

void TSessionKeeper::Resume(const TSettingFile& file) {
    // ApplyState runs while `step` exists, and the header describes this as one undoable step.
    const TUndoStep step(window_->Steps(), tr("dernière séance rouverte"));
    window_->ApplyState(OpenedState(file));
}

bool TSessionKeeper::Reopen() {
    TSettingFile file;
    std::string error;
    if (ReadKept(file, error)) {
        Resume(file);
        return true;
    }
    ShowPlainMessage(window_, QMessageBox::Warning, QString::fromStdString(error));
    return false;
}
