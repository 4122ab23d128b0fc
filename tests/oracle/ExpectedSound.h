// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The sound the program must produce for a setting, worked out from the
// harmonic sum alone, with nothing taken from the program's own code:
//
//   sample(i) = round_half_even( Σ n=1..8 (sin(nθi)·s[n] + cos(nθi)·c[n]) · 32767 / 8 )
//   θi = f · 2π / 44100 · i,  held within -32768 .. 32767
//
// `amplitudes` holds the sine amplitudes of harmonics 1..8, then the cosine
// amplitudes of harmonics 1..8, each 0.0 .. 2.0; `frequency` is in hertz.

namespace oracle {

constexpr int BufferLength = 4410;  // samples in one 0.1 s buffer at 44100 per second
using Amplitudes = std::array<double, 16>;
using Buffer = std::array<int16_t, BufferLength>;

// Sample `i` (0 .. 4409 for the buffer, any i >= 0 for the endless wave).
int16_t ExpectedSample(const Amplitudes& amplitudes, int frequency, int i);

// The whole buffer.
Buffer ExpectedBuffer(const Amplitudes& amplitudes, int frequency);

// The seamless loop's length: the fewest samples, at least 4410, that hold a
// whole number of periods of `frequency` (length × |f| a multiple of 44100),
// found by trying one length after another; 4410 for 0 Hz.
int ExpectedLoopLength(int frequency);

// The first `length` samples of the endless wave.
std::vector<int16_t> ExpectedLoop(const Amplitudes& amplitudes, int frequency, int length);

// The setting the window starts with: sines 2.0, 0, 0.6, 0, 0.44, 0, 0.42, 0;
// every cosine 0.
Amplitudes StartSetting();

}  // namespace oracle
