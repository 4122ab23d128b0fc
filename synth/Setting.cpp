// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/Setting.h"

#include <cmath>

TAmplitudes Amplitudes;
int32_t Frequency = 440;
bool Playing = false;
bool Restoring = false;

// Position 0 gives 2.0, 50 gives 1.0 and 100 gives 0.0, in steps of 0.02.
double SliderToAmplitude(int position) {
    return (100 - position) / 50.0;
}

int AmplitudeToSlider(double amplitude) {
    // Ties go to even. Amplitude 0.25 gives 12.5, which rounds to 12, so position 88, which reads
    // back as 0.24.
    return 100 - static_cast<int>(RoundHalfEven(amplitude * 50));
}

// Each position array is indexed by harmonic minus one. Sine positions fill Tags 1..8 and cosine
// positions fill Tags 9..16.
void LoadAmplitudes(const std::array<int, HarmonicCount>& sinPositions,
                    const std::array<int, HarmonicCount>& cosPositions) {
    for (int n = 1; n <= HarmonicCount; ++n) {
        Amplitudes[n] = SliderToAmplitude(sinPositions[n - 1]);
        Amplitudes[HarmonicCount + n] = SliderToAmplitude(cosPositions[n - 1]);
    }
}

// Tag is used directly as the 1-based index into Amplitudes.
void SetAmplitude(int tag, int position) {
    Amplitudes[tag] = SliderToAmplitude(position);
}
