// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/PacatPlayer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

bool TPacatPlayer::Start(const std::string& sink, int latencyMs, const std::vector<int16_t>& loop) {
    if (loop.empty()) return false;
    // Two bytes per sample, low byte first, as s16le wants: -2 (0xFFFE) becomes FE then FF.
    bytes_.resize(loop.size() * 2);
    for (size_t i = 0; i < loop.size(); ++i) {
        bytes_[2 * i] = static_cast<char>(loop[i] & 0xff);
        bytes_[2 * i + 1] = static_cast<char>((loop[i] >> 8) & 0xff);
    }
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid_ == 0) {
        // The pipe's read end becomes pacat's standard input, so it plays whatever the writer
        // thread sends.
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string latency = "--latency-msec=" + std::to_string(latencyMs);
        execlp("pacat", "pacat", "--playback", "-d", sink.c_str(), "--format=s16le", "--rate=44100",
               "--channels=1", "--raw", latency.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[0]);
    fd_ = fds[1];
    // A pipe whose reader is gone fails the write instead of killing us.
    signal(SIGPIPE, SIG_IGN);
    done_ = false;
    writer_ = std::thread([this] {
        // done_ is looked at only between whole loops; a thread blocked in write is freed only by
        // pacat's end, which makes the write fail.
        while (!done_) {
            size_t at = 0;
            while (at < bytes_.size()) {
                const ssize_t n = write(fd_, bytes_.data() + at, bytes_.size() - at);
                if (n <= 0) return;
                at += static_cast<size_t>(n);
            }
        }
    });
    return true;
}

void TPacatPlayer::Stop() {
    done_ = true;
    if (pid_ > 0) {
        // Killed before the join, so that a writer blocked on a full pipe returns.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (writer_.joinable()) writer_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}
