// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/Presets.h"

#include "synth/Messages.h"

namespace {

// The nearest slider position to a value, back as an amplitude: the exact
// double a slider at that position gives.
double OnSliderGrid(double amplitude) {
    return SliderToAmplitude(AmplitudeToSlider(amplitude));
}

// Harmonics n = 1..8 (only odd ones when `oddOnly`) with amplitude
// 2 / n^power on the sine (Tags 1..8) or cosine (Tags 9..16) side.
TAmplitudes Series(bool cosine, bool oddOnly, int power) {
    TAmplitudes a;
    for (int n = 1; n <= HarmonicCount; ++n) {
        if (oddOnly && n % 2 == 0) continue;
        double denominator = 1;
        for (int p = 0; p < power; ++p) denominator *= n;
        a[(cosine ? HarmonicCount : 0) + n] = OnSliderGrid(2.0 / denominator);
    }
    return a;
}

TAmplitudes Sine(const std::array<double, HarmonicCount>& values) {
    TAmplitudes a;
    for (int n = 1; n <= HarmonicCount; ++n) a[n] = values[n - 1];
    return a;
}

}  // namespace

const std::array<TPreset, PresetCount>& Presets() {
    static const std::array<TPreset, PresetCount> presets{{
        {PALVOS_TEXT("Presets", "Silence"), TAmplitudes{}, std::nullopt},
        {PALVOS_TEXT("Presets", "Sinus"), Sine({2.0, 0, 0, 0, 0, 0, 0, 0}), std::nullopt},
        {PALVOS_TEXT("Presets", "Carré"), Series(false, true, 1), std::nullopt},
        {PALVOS_TEXT("Presets", "Dent de scie"), Series(false, false, 1), std::nullopt},
        {PALVOS_TEXT("Presets", "Triangle"), Series(true, true, 2), std::nullopt},
        {PALVOS_TEXT("Presets", "Réglage de départ"), Sine({2.0, 0, 0.6, 0, 0.44, 0, 0.42, 0}),
         440},
    }};
    return presets;
}

TWaveSetting StartSetting() {
    const TPreset& start = Presets()[PresetCount - 1];
    return {start.Amplitudes, *start.Frequency};
}

TWaveSetting ApplyPreset(const TPreset& preset, const TWaveSetting& current) {
    return {preset.Amplitudes, preset.Frequency.value_or(current.Frequency)};
}
