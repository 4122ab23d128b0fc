// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Reads a long recording of a looped sound for its faults: every run of 64 or
// more zero samples (a silence) and every place where the stream goes on
// elsewhere in its loop than where it stopped (a skip), and the recording
// index of every switch from one candidate loop to another.
constexpr size_t ReadLoopLength = 4410;  // samples per loop
using ReadLoop = std::array<int16_t, ReadLoopLength>;

struct StreamReading {
    size_t begin = 0;  // first sample of sound
    size_t end = 0;    // one past the last sample read
    size_t silences = 0;
    size_t silentSamples = 0;
    size_t longestSilence = 0;  // samples
    size_t skips = 0;
    size_t unreadable = 0;  // stretches matching no candidate loop at all
    std::vector<size_t> switches;
    std::vector<size_t> faults;  // recording index of each silence and skip
};

constexpr size_t MinSilence = 64;  // zero samples in a row that make a silence

StreamReading ReadStream(const std::vector<int16_t>& recording, size_t to,
                         const std::vector<ReadLoop>& loops);
