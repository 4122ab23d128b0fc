// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fstream>
#include <string>

// The process's resident memory now, in KiB, for the tests that check memory
// stays flat over many repetitions. The sound server's shared memory pool is
// left out: one mapping of fixed size whose pages are touched as more blocks
// are in flight at once (a busy burst of rewrites touched 22 MiB of its
// 64 MiB), which is no leak.
inline long ResidentKiB() {
    std::ifstream smaps("/proc/self/smaps");
    long total = 0;
    bool pool = false;
    std::string line;
    while (std::getline(smaps, line)) {
        const std::string first = line.substr(0, line.find(' '));
        if (first.empty()) continue;
        if (first.back() != ':')  // a mapping's own line: address range, ..., name
            pool = line.find("pulseaudio") != std::string::npos ||
                   line.find("pulse-shm-") != std::string::npos;
        else if (first == "Rss:" && !pool)
            total += std::stol(line.substr(first.size()));
    }
    return total;
}
