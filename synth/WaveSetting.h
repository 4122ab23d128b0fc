// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "synth/Setting.h"

// One whole setting as a value: the sixteen amplitudes (Tags 1..16, each in
// 0.0 .. 2.0) and the fundamental in hertz. What a memory, a preset, a
// setting file and an exported sound are made of, apart from the process-wide
// current setting of Setting.h.
struct TWaveSetting {
    TAmplitudes Amplitudes;
    int32_t Frequency = 440;  // hertz
};

inline bool operator==(const TWaveSetting& a, const TWaveSetting& b) {
    return a.Amplitudes.values() == b.Amplitudes.values() && a.Frequency == b.Frequency;
}
inline bool operator!=(const TWaveSetting& a, const TWaveSetting& b) {
    return !(a == b);
}
