// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>

#include "synth/WaveSetting.h"

// Known waves to come back to, in the order they are offered:
//
// - "Silence": every amplitude 0.
// - "Sinus": the fundamental alone, sine 2.0.
// - "Carré" (square): sin θ + sin 3θ/3 + sin 5θ/5 + sin 7θ/7, the odd
//   harmonics of the 1/n series; sine 2.0, 0, 0.66, 0, 0.4, 0, 0.28, 0.
// - "Dent de scie" (sawtooth): the full series sin nθ / n, n = 1..8, whose
//   terms are all positive; sine 2.0, 1.0, 0.66, 0.5, 0.4, 0.34, 0.28, 0.24.
// - "Triangle": the odd harmonics of the 1/n² series. Written with sines it
//   needs alternating signs (sin θ - sin 3θ/9 + sin 5θ/25 - ...), which no
//   amplitude in 0..2 can give; the same series with cosines, cos nθ / n² for
//   odd n, has only positive terms and is the same triangle moved by a
//   quarter period. Cosine 2.0, 0, 0.22, 0, 0.08, 0, 0.04, 0; sine all 0.
// - "Réglage de départ": the setting the window starts with, sine 2.0, 0,
//   0.6, 0, 0.44, 0, 0.42, 0, cosine all 0, at 440 Hz.
//
// Every series is scaled so that its fundamental is 2.0, the top of the
// range, and each amplitude is rounded to the nearest slider position
// (a multiple of 0.02, halves to even), so applying a preset moves the
// sliders exactly onto it. Only the start setting sets the frequency; the
// others keep the one in use.

struct TPreset {
    std::string Name;                  // caption of its menu entry
    TAmplitudes Amplitudes;            // Tags 1..16
    std::optional<int32_t> Frequency;  // hertz; empty: keep the current one
};

constexpr int PresetCount = 6;

// The presets, in menu order. Built once, at first call.
const std::array<TPreset, PresetCount>& Presets();

// The setting the window starts with (440 Hz).
TWaveSetting StartSetting();

// The setting that applying `preset` to `current` gives.
TWaveSetting ApplyPreset(const TPreset& preset, const TWaveSetting& current);
