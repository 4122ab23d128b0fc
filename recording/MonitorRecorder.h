// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Records the private test sound server's sink monitor (named by the
// environment variable PALVOS_TEST_MONITOR) as mono s16 samples at 44100 Hz,
// through a parec child process, with the steady-clock time at which each
// block of samples arrived.
class TMonitorRecorder final {
public:
    using Clock = std::chrono::steady_clock;

    TMonitorRecorder() = default;
    ~TMonitorRecorder() { Stop(); }
    TMonitorRecorder(const TMonitorRecorder&) = delete;
    TMonitorRecorder& operator=(const TMonitorRecorder&) = delete;

    // Starts recording and waits until the first samples (silence) arrive.
    // Returns false with a reason in Error() when that fails. The first form
    // records the monitor named by PALVOS_TEST_MONITOR.
    bool Start();
    bool Start(const std::string& monitor);
    void Stop();
    const std::string& Error() const { return error_; }

    // A copy of everything recorded so far.
    std::vector<int16_t> Samples() const;
    size_t Count() const;
    // Waits until at least `count` samples are recorded; false on time-out.
    bool WaitFor(size_t count, std::chrono::milliseconds timeout) const;
    // Records for the given time from now on.
    void RecordFor(std::chrono::milliseconds time) const;
    // Makes room for that long a recording at once, so that what is kept is
    // never moved as it grows: a test that watches the process's resident
    // memory can then take StoredBytes() out of it.
    void Reserve(std::chrono::seconds time);
    // The bytes the recording holds so far.
    size_t StoredBytes() const;

    // The time at which the sample at `index` was played by the server,
    // estimated from the arrival of the block that carried it.
    Clock::time_point TimeOf(size_t index) const;

private:
    void Read(int fd);

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<int16_t> samples_;
    std::vector<std::pair<size_t, Clock::time_point>> arrivals_;  // count after block, time
    std::thread reader_;
    int pid_ = -1;
    std::string error_;
};

constexpr int RecordingRate = 44100;  // samples per second
