// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "synth/Setting.h"
#include "synth/WaveBuffer.h"

// Computes the samples of one buffer for these amplitudes and this frequency,
// without touching the wave image or the sound. Each sample is the rounded
// harmonic sum, saturated to -32768..32767. Returns whether any rounded sum was
// outside that range (the samples were clipped). Keeps the sines and cosines of
// the last frequency it was asked for, so repeated calls at one frequency are
// cheap. User-interface thread only.
bool ComputeSamples(const TAmplitudes& amplitudes, int32_t frequency,
                    std::array<int16_t, SampleCount>& samples);
// The same for the first `count` samples (1 .. MaxSampleCount) of the endless
// wave, into samples[0 .. count - 1]; sample i is the same whatever `count`.
bool ComputeSamples(const TAmplitudes& amplitudes, int32_t frequency, int16_t* samples, int count);

// False when no rounded sum of these amplitudes can lie outside -32768..32767,
// whatever the frequency and the sample: ComputeSamples then never clips.
// True when one may (it takes the samples to tell). Works out a bound only;
// reads and fills no table.
bool MayClip(const TAmplitudes& amplitudes);

// Whether the last SynthesizeAndPlay clipped its samples (false before any).
bool LastSynthesisClipped();
// The same, if the last SynthesizeAndPlay was made from exactly these
// amplitudes and this frequency; nothing otherwise.
std::optional<bool> LastClipping(const TAmplitudes& amplitudes, int32_t frequency);

// Fills the samples from Amplitudes and Frequency, CurrentLoopLength of them,
// then starts the loop if it is not playing yet (Playing := whether the start
// succeeded). When the length changes the header follows it, and a playing
// loop is started again at once with the new length (the service keeps its
// stream: no gap). Does nothing when there is no image (not prepared, or
// already released).
void SynthesizeAndPlay();

// The service's stop call. Leaves Playing as it is.
void StopSound();

// True while a sound was started but the output has not answered yet, so
// nothing is heard.
bool SoundPending();

// Called every second or so while the listen box is ticked: notices a sound
// output lost while playing (Playing := false) and, while nothing plays,
// tries to start the current setting again. Returns Playing.
bool KeepSoundGoing();
