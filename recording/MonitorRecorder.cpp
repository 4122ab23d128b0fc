// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/MonitorRecorder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Only the monitor's name comes from the environment; an unset variable refuses before any pipe or
// child process exists.
bool TMonitorRecorder::Start() {
    const char* monitor = std::getenv("PALVOS_TEST_MONITOR");
    if (monitor == nullptr) {
        error_ = "no private sound server: PALVOS_TEST_MONITOR not set";
        return false;
    }
    return Start(std::string(monitor));
}

bool TMonitorRecorder::Start(const std::string& monitor) {
    // parec reaches the server that PULSE_SERVER names, so an unset variable refuses here rather
    // than recording whatever server parec would reach without it.
    if (std::getenv("PULSE_SERVER") == nullptr) {
        error_ = "no private sound server: PULSE_SERVER not set";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        error_ = "fork failed";
        return false;
    }
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execlp("parec", "parec", "-d", monitor.c_str(), "--format=s16le", "--rate=44100",
               "--channels=1", "--raw", "--latency-msec=5", static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit leaves the parent's buffers and destructors alone in
        // the child.
        _exit(127);
    }
    // The parent drops its copy of the write end so that, once parec exits, read returns 0 and
    // Read ends; otherwise the pipe would stay open and the join in Stop would block.
    close(fds[1]);
    reader_ = std::thread(&TMonitorRecorder::Read, this, fds[0]);
    // RecordingRate / 20 is 2205 samples, 50 ms of sound, waited for at most 5 s.
    if (!WaitFor(RecordingRate / 20, std::chrono::seconds(5))) {
        error_ = "the monitor delivered nothing (is the private sound server running?)";
        Stop();
        return false;
    }
    return true;
}

void TMonitorRecorder::Stop() {
    if (pid_ > 0) {
        // Killed before the join below: the child's exit ends the pipe and so the reader thread.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
}

void TMonitorRecorder::Read(int fd) {
    char buffer[4096];
    // A read may end in the middle of a sample, so its odd byte waits here for the next read.
    std::vector<char> pending;  // an odd byte left over from the last read
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        // Taken before the lock, so time spent waiting for it is not counted in the block's
        // arrival.
        const auto now = Clock::now();
        pending.insert(pending.end(), buffer, buffer + n);
        const size_t whole = pending.size() / 2;
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < whole; ++i) {
            const auto lo = static_cast<uint8_t>(pending[2 * i]);
            const auto hi = static_cast<uint8_t>(pending[2 * i + 1]);
            // Low byte first: lo 0x34 and hi 0x12 give 0x1234 (4660); 0xff and 0xff give -1.
            samples_.push_back(static_cast<int16_t>(lo | hi << 8));
        }
        pending.erase(pending.begin(), pending.begin() + 2 * whole);
        // Counts never decrease, which the binary search in TimeOf needs; a one-byte read adds an
        // entry with an unchanged count.
        arrivals_.emplace_back(samples_.size(), now);
        arrived_.notify_all();
    }
    close(fd);
}

std::vector<int16_t> TMonitorRecorder::Samples() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_;
}

size_t TMonitorRecorder::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.size();
}

bool TMonitorRecorder::WaitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return samples_.size() >= count; });
}

void TMonitorRecorder::RecordFor(std::chrono::milliseconds time) const {
    // For example, 250 ms asks for 250 * 44100 / 1000 = 11025 more samples, with 2 s of slack; a
    // time-out is not reported.
    const size_t more = static_cast<size_t>(time.count()) * RecordingRate / 1000;
    WaitFor(Count() + more, time + std::chrono::seconds(2));
}

void TMonitorRecorder::Reserve(std::chrono::seconds time) {
    const auto samples = static_cast<size_t>(time.count()) * RecordingRate;
    std::lock_guard<std::mutex> lock(mutex_);
    samples_.reserve(samples);
    arrivals_.reserve(samples / 32);  // parec's blocks hold far more than 32 samples
}

size_t TMonitorRecorder::StoredBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.size() * sizeof(int16_t) + arrivals_.size() * sizeof(arrivals_[0]);
}

TMonitorRecorder::Clock::time_point TMonitorRecorder::TimeOf(size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Finds the first block whose count after it exceeds `index`, the block that carried that
    // sample.
    const auto block = std::upper_bound(
        arrivals_.begin(), arrivals_.end(), index,
        [](size_t i, const std::pair<size_t, Clock::time_point>& a) { return i < a.first; });
    // A sample not yet recorded has no time.
    if (block == arrivals_.end()) return Clock::time_point::max();
    // The block's last sample arrived at its arrival time; earlier ones were
    // played one sample period apart before it.
    const auto back =
        std::chrono::duration<double>(double(block->first - 1 - index) / RecordingRate);
    // With blocks (1000, t1) and (2000, t2), index 1500 lies in the second, 499 samples before its
    // last: t2 minus 499 / 44100 s, about 11.3 ms.
    return block->second - std::chrono::duration_cast<Clock::duration>(back);
}
