// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <string>
#include <thread>

#include "synth/WaveSetting.h"

class QProgressDialog;
class QWidget;

// A sound export written on a worker thread, so that the window stays free
// during a long one (ten minutes of sound are about 53 MB, flushed to disk).
// The loop is synthesized on the user-interface thread at the start (the
// synthesis tables are that thread's); the worker only writes it. A
// progress dialog ("Exportation du son…", a bar, "Annuler") appears when
// the work lasts more than ShowAfterMs; cancelling it stops the write and
// leaves neither the file nor a temporary file. Made and destroyed on the
// user-interface thread; destroying it cancels the write and waits for the
// worker, without emitting Finished.
class TExportJob final : public QObject {
    Q_OBJECT

public:
    static constexpr int ShowAfterMs = 500;

    // Starts at once. `path` as the system names it (bytes); `steps` tenths
    // of a second, already checked. The dialog's parent is `window`.
    TExportJob(std::string path, const TWaveSetting& setting, int steps, QWidget* window);
    ~TExportJob() override;
    TExportJob(const TExportJob&) = delete;
    TExportJob& operator=(const TExportJob&) = delete;

    void Cancel();
    // The progress dialog, once it has appeared; nullptr before.
    QProgressDialog* Dialog() const;

signals:
    // Once, on the user-interface thread, when the write has ended: `error`
    // (French, naming the file) is empty when the file is written, and
    // `cancelled` tells a stop asked by the user from a failure.
    void Finished(bool ok, bool cancelled, const QString& error);

private:
    void ShowDialog();
    void ShowProgress();
    void Done(bool ok, const std::string& error);

    QWidget* window_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> percent_{0};
    bool done_ = false;
    QPointer<QProgressDialog> dialog_;
    QTimer showTimer_;
    QTimer progressTimer_;
    std::thread worker_;
};
