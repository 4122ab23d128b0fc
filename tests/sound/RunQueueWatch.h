// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// How long the machine kept the sound's processes waiting for a processor,
// by the kernel's own count: each thread's time runnable but not running
// (/proc/PID/task/TID/schedstat). The processes are this one, its children
// (the recorder's parec) and the private sound server's (the PulseAudio
// daemon, or the PipeWire graph's daemons), named by the runtime folder in
// XDG_RUNTIME_DIR; sampled every 2 ms. A sound heard late by as long as
// they waited was held by the machine, not by its player.
class TRunQueueWatch {
public:
    using Clock = std::chrono::steady_clock;

    TRunQueueWatch() = default;
    ~TRunQueueWatch();
    TRunQueueWatch(const TRunQueueWatch&) = delete;
    TRunQueueWatch& operator=(const TRunQueueWatch&) = delete;

    // False, with nothing sampled, when the kernel keeps no such count.
    bool Start();
    void Stop();

    // Over [from, to], widened to the samples either side: for each process
    // the longest any of its threads waited, added up, since a sound passes
    // through each process in turn.
    Clock::duration WaitedBetween(Clock::time_point from, Clock::time_point to) const;

private:
    using Waits = std::map<std::string, long long>;  // per "pid/tid", nanoseconds
    void Run();
    std::vector<std::string> Processes() const;
    Waits Sample(const std::vector<std::string>& processes) const;

    std::thread thread_;
    std::atomic<bool> running_{false};
    mutable std::mutex mutex_;  // guards samples_
    std::vector<std::pair<Clock::time_point, Waits>> samples_;
};
