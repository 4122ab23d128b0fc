// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into the Qt signal `requested`, emitted from the
// event loop of the thread that made this object, so that a `kill` or a
// Ctrl+C in the terminal can go through the window's normal close path.
// The signal handler only writes one byte to a pipe (async-signal-safe);
// everything else happens on the event loop.
// One instance at a time in the process; it puts the previous handlers back
// when destroyed.
class TQuitSignals final : public QObject {
    Q_OBJECT

public:
    explicit TQuitSignals(QObject* parent = nullptr);
    ~TQuitSignals() override;

    // False when the pipe or the handlers could not be set up; the signals
    // then keep their previous effect.
    bool IsWatching() const { return notifier_ != nullptr; }

signals:
    // One emission per signal received (several quick ones may merge).
    void requested();

private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;  // owned through the QObject tree
};
