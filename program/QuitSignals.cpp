// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

constexpr int Watched[] = {SIGINT, SIGTERM};

// The pipe's two ends; -1 when closed. Read by the handler, hence plain ints.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;
struct sigaction previous[2];

// Uses only write, which is async-signal-safe; errno is restored for the interrupted code, and the
// non-blocking write end keeps a full pipe from blocking the handler.
void OnSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a pending request: dropping this byte is fine.
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

TQuitSignals::TQuitSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    // On failure, no handler is installed and notifier_ stays null, so IsWatching is false.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd = ends[0];
    writeEnd = ends[1];

    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i) sigaction(Watched[i], &action, &previous[i]);

    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TQuitSignals::Drain);
}

TQuitSignals::~TQuitSignals() {
    if (notifier_ == nullptr) return;
    // The previous handlers are put back before the pipe closes, so OnSignal never writes to a
    // closed descriptor.
    for (int i = 0; i < 2; ++i) sigaction(Watched[i], &previous[i], nullptr);
    const int ends[2] = {readEnd, writeEnd};
    writeEnd = -1;
    readEnd = -1;
    close(ends[0]);
    close(ends[1]);
}

// Reads until the non-blocking pipe is empty, so several bytes waiting give a single `requested`.
void TQuitSignals::Drain() {
    char bytes[64];
    bool any = false;
    while (read(readEnd, bytes, sizeof bytes) > 0) any = true;
    if (any) emit requested();
}
