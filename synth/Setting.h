// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

// The one current setting of the synthesizer and the two flags through which
// the window's handlers coordinate. Process-wide; read and written on the
// user-interface thread only.

constexpr int HarmonicCount = 8;
constexpr int AmplitudeCount = 2 * HarmonicCount;

// Sixteen amplitudes numbered 1 to 16, the Tags of the sliders:
// 1..8 sine component of harmonic 1..8, 9..16 cosine component of harmonic 1..8.
// Each lies in 0.0 .. 2.0.
class TAmplitudes final {
public:
    double& operator[](int n) { return values_[n - 1]; }
    double operator[](int n) const { return values_[n - 1]; }
    std::array<double, AmplitudeCount>& values() { return values_; }
    const std::array<double, AmplitudeCount>& values() const { return values_; }

private:
    std::array<double, AmplitudeCount> values_{};
};

extern TAmplitudes Amplitudes;  // all 0 at start
extern int32_t Frequency;       // fundamental in hertz, 440 at start
extern bool Playing;            // true while the looped sound runs
extern bool Restoring;          // true while a memory restore moves the sliders

// Nearest integer, halves to the even neighbour. Inline: every sample and
// every point of the plot is rounded, and nearbyint is a library call.
inline int64_t RoundHalfEven(double value) {
    // Below 2^51, adding and taking away 1.5 × 2^52 leaves a whole number,
    // rounded to the nearest with ties to even as the default rounding mode
    // does (nothing in this program changes it); beyond, nearbyint.
    constexpr double Shift = 6755399441055744.0;  // 1.5 × 2^52
    constexpr double Fast = 2251799813685248.0;   // 2^51
    if (std::fabs(value) < Fast) return static_cast<int64_t>((value + Shift) - Shift);
    return static_cast<int64_t>(std::nearbyint(value));
}

// Slider position 0 (top) .. 100 (bottom) to amplitude 2.0 .. 0.0, and back.
double SliderToAmplitude(int position);
int AmplitudeToSlider(double amplitude);

// Sets every amplitude from the slider positions, harmonic by harmonic
// (sine of n, then cosine of n). Frequency keeps its value.
void LoadAmplitudes(const std::array<int, HarmonicCount>& sinPositions,
                    const std::array<int, HarmonicCount>& cosPositions);

// Sets the amplitude of the slider with this Tag (1..16) from its position.
void SetAmplitude(int tag, int position);
