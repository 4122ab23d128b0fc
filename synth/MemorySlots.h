// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "synth/Setting.h"

// One memorized setting. Kept only while the program runs.
struct TMemorySlot {
    bool Used = false;                           // holds a memorized setting
    std::array<double, HarmonicCount> SinAmp{};  // Amplitudes[1..8] when memorized
    std::array<double, HarmonicCount> CosAmp{};  // Amplitudes[9..16] when memorized
    int32_t FreqValue = 0;                       // Frequency when memorized
};

constexpr int MemoryCount = 10;

// The ten memories, worked by the save and restore rows; all empty at start.
// User-interface thread only.
extern std::array<TMemorySlot, MemoryCount> MemorySlots;
