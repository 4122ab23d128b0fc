// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/HarmonicPolar.h"

#include <cmath>

THarmonicPolar HarmonicPolar(const TAmplitudes& amplitudes, int n) {
    // Sine amplitudes come first in the array; the cosine ones lie HarmonicCount further on.
    const double s = amplitudes[n];
    const double c = amplitudes[HarmonicCount + n];
    THarmonicPolar polar;
    polar.Amplitude = std::hypot(s, c);
    // Zero amplitude gives phase 0 outright, as the header promises.
    polar.Phase = polar.Amplitude == 0 ? 0 : std::atan2(c, s) * 180 / M_PI;
    return polar;
}
