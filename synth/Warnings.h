// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth/WaveSetting.h"

// Why a setting may not sound the way it looks. Pure functions of the
// setting; none changes the sound. User-interface thread only (Saturates
// goes through the synthesis tables).

constexpr int FoldLimit = 22050;  // hertz: half of the sample rate

// Whether any rounded harmonic sum of the setting's buffer lies outside
// -32768 .. 32767, so that the played samples are clipped.
bool Saturates(const TWaveSetting& setting);

// The harmonics n (1..8, ascending) whose frequency |n × frequency| is above
// FoldLimit: they cannot be played at 44 100 samples per second and fold back.
std::vector<int> FoldingHarmonics(int32_t frequency);

// Whether the 0.1 s buffer holds a whole number of periods (the frequency is
// a multiple of 10 Hz), so that the loop joins without a click.
bool LoopsSeamlessly(int32_t frequency);

// Tooltip of a folding harmonic's caption, e.g.
// "5F = 27 500 Hz, au-delà de 22 050 Hz : repliement" (UTF-8).
std::string FoldExplanation(int harmonic, int32_t frequency);

// Tooltip of the frequency box while the loop does not join seamlessly.
std::string LoopExplanation(int32_t frequency);

// Tooltip of the saturation mark.
extern const char* const SaturationExplanation;
