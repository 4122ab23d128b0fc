// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// pacat playing one loop of mono s16 samples at 44100 Hz over and over, fed
// through a pipe by a thread of its own: the plainest player of a sound
// server, played beside the program's sound so that what the server or the
// machine did to every stream alike can be told from what the program did.
class TPacatPlayer final {
public:
    TPacatPlayer() = default;
    ~TPacatPlayer() { Stop(); }
    TPacatPlayer(const TPacatPlayer&) = delete;
    TPacatPlayer& operator=(const TPacatPlayer&) = delete;

    // Starts pacat on `sink` of the server PULSE_SERVER names, with that
    // latency; false if it cannot be started.
    bool Start(const std::string& sink, int latencyMs, const std::vector<int16_t>& loop);
    void Stop();

private:
    int pid_ = -1;
    int fd_ = -1;
    std::atomic<bool> done_{false};
    std::vector<char> bytes_;
    std::thread writer_;
};
