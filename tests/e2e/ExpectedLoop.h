#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "LoopCheck.h"

// The buffer the program must play for a setting, worked out here from the
// harmonic sum itself: sixteen amplitudes (sine of harmonics 1..8, then
// cosine), each term scaled by full scale ÷ 8 before it is added, the sum
// rounded half to even and held within 16 bits.
inline Loop ExpectedLoop(const std::array<double, 16>& amp, int frequency) {
    Loop loop{};
    for (int i = 0; i < LoopLength; ++i) {
        const double theta = frequency * (2 * M_PI) / 44100 * i;
        double s = 0.0;
        for (int n = 1; n <= 8; ++n) {
            const double term = std::sin(n * theta) * amp[n - 1] + std::cos(n * theta) * amp[7 + n];
            s = s + term * 32767 / 8;
        }
        const double r = std::nearbyint(s);
        loop[i] = static_cast<int16_t>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
    }
    return loop;
}

// The setting the window starts with.
inline std::array<double, 16> StartSetting() {
    return {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0, 0, 0, 0, 0, 0, 0, 0, 0};
}
