// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ExportJob.h"

#include <QProgressDialog>
#include <QWidget>

#include "files/WaveFile.h"

namespace {

constexpr int ProgressMs = 100;  // how often the bar follows the worker

}  // namespace

TExportJob::TExportJob(std::string path, const TWaveSetting& setting, int steps, QWidget* window)
    : window_(window) {
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(ShowAfterMs);
    connect(&showTimer_, &QTimer::timeout, this, &TExportJob::ShowDialog);
    progressTimer_.setInterval(ProgressMs);
    connect(&progressTimer_, &QTimer::timeout, this, &TExportJob::ShowProgress);
    showTimer_.start();

    // The loop the window plays: the seamless one while that option is on.
    const std::vector<int16_t> loop = ExportLoop(setting, SeamlessLoop);
    // Computed in 64 bits, since the step count times the samples per step can exceed an int.
    const int64_t samples = static_cast<int64_t>(steps) * SamplesPerExportStep;
    // The worker gets its own copies of the path and the loop, so it never reads the caller's data
    // or the synthesis tables while it writes.
    worker_ = std::thread([this, path = std::move(path), loop, samples] {
        std::string error;
        const bool ok = WriteLoopWave(path, loop.data(), static_cast<int>(loop.size()), samples,
                                      error, [this](int64_t done, int64_t total) {
                                          // For example, 250 of 1000 samples done gives 25;
                                          // ShowProgress reads this every ProgressMs.
                                          percent_ = static_cast<int>(done * 100 / total);
                                          // Once Cancel or the destructor sets cancel_, this
                                          // returns false, which asks the write to stop.
                                          return !cancel_;
                                      });
        // Dropped with the object if it is destroyed meanwhile.
        QMetaObject::invokeMethod(
            this, [this, ok, error] { Done(ok, error); }, Qt::QueuedConnection);
    });
}

// Setting cancel_ before the join makes the worker stop early instead of making the destructor
// wait for the whole file.
TExportJob::~TExportJob() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    // dialog_ is a QPointer, so if the window has already destroyed the dialog this deletes
    // nothing.
    delete dialog_;
}

QProgressDialog* TExportJob::Dialog() const {
    return dialog_;
}

void TExportJob::Cancel() {
    cancel_ = true;
}

void TExportJob::ShowDialog() {
    // A write that ends before the timer fires shows no dialog at all.
    if (done_) return;
    dialog_ = new QProgressDialog(tr("Exportation du son…"), tr("Annuler"), 0, 100, window_);
    dialog_->setWindowTitle(QStringLiteral("Palvos"));
    dialog_->setWindowModality(Qt::WindowModal);
    // With these off, reaching 100 neither hides nor resets the dialog, so only Done hides it.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Zero, because showTimer_ has already waited ShowAfterMs.
    dialog_->setMinimumDuration(0);
    connect(dialog_, &QProgressDialog::canceled, this, &TExportJob::Cancel);
    // Closing the dialog or pressing Escape cancels the export just as the button does.
    connect(dialog_, &QDialog::rejected, this, &TExportJob::Cancel);
    dialog_->setValue(percent_);
    dialog_->show();
    progressTimer_.start();
}

void TExportJob::ShowProgress() {
    if (dialog_ != nullptr) dialog_->setValue(percent_);
}

void TExportJob::Done(bool ok, const std::string& error) {
    done_ = true;
    showTimer_.stop();
    progressTimer_.stop();
    if (dialog_ != nullptr) dialog_->hide();
    // A failed write counts as cancelled only when a cancel was asked for; a successful write is
    // never reported as cancelled.
    emit Finished(ok, !ok && cancel_, QString::fromStdString(error));
}
