// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "synth/Setting.h"

// Harmonic n's sine and cosine amplitudes S and C as one term A·sin(nθ + φ):
// A = √(S² + C²), 0 .. 2√2, and φ = atan2(C, S) in degrees from the sine
// axis, -180 .. 180 (0 for a pure sine, 90 for a pure cosine; 0 when A = 0).
struct THarmonicPolar {
    double Amplitude = 0;
    double Phase = 0;  // degrees
};

// n = 1..8.
THarmonicPolar HarmonicPolar(const TAmplitudes& amplitudes, int n);
