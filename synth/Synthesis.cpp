// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/Synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "synth/LittleEndian.h"
#include "synth/SoundService.h"
#include "synth/VectorState.h"

namespace {

constexpr double TwoPi = 2 * M_PI;

// sin(n·θi) and cos(n·θi) for harmonic n (row n - 1) and sample i, for the
// frequency in tableFrequency, for the first tableLength samples. They depend
// on the frequency only, so an amplitude change reuses them; the sums are
// still formed in full.
double sinTable[HarmonicCount][MaxSampleCount];
double cosTable[HarmonicCount][MaxSampleCount];
int64_t tableFrequency = INT64_MIN;  // none yet
int tableLength = 0;
bool lastClipped = false;
// What the last SynthesizeAndPlay was made from, for LastClipping.
TAmplitudes lastAmplitudes;
int64_t lastFrequency = INT64_MIN;  // none yet

double Theta(int32_t frequency, int i) {
    // Left to right: frequency × 2π, ÷ 44100, × i, as one double.
    return frequency * TwoPi / SampleRate * i;
}

void FillTables(int32_t frequency, int count) {
    for (int i = 0; i < count; ++i) {
        const double theta = Theta(frequency, i);
        for (int n = 1; n <= HarmonicCount; ++n) {
            const double phase = n * theta;
            sinTable[n - 1][i] = std::sin(phase);
            cosTable[n - 1][i] = std::cos(phase);
        }
    }
    tableFrequency = frequency;
    tableLength = count;
}

int16_t Saturate(int64_t v) {
    // A loud setting would otherwise wrap around and crackle.
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(v);
}

double Term(double sinValue, double cosValue, double sinAmp, double cosAmp) {
    // Each harmonic's term is scaled before it is added.
    return (sinValue * sinAmp + cosValue * cosAmp) * FullScale / HarmonicCount;
}

}  // namespace

bool ComputeSamples(const TAmplitudes& amplitudes, int32_t frequency,
                    std::array<int16_t, SampleCount>& samples) {
    return ComputeSamples(amplitudes, frequency, samples.data(), SampleCount);
}

bool ComputeSamples(const TAmplitudes& amplitudes, int32_t frequency, int16_t* samples, int count) {
    ClearUpperVectorState();
    count = std::clamp(count, 1, MaxSampleCount);
    if (tableFrequency != frequency || tableLength < count) FillTables(frequency, count);
    static double sums[MaxSampleCount];
    std::fill(sums, sums + count, 0.0);
    // Harmonic by harmonic over all samples: every sample still receives its
    // terms in the order n = 1..8, and the inner loop vectorises.
    for (int n = 1; n <= HarmonicCount; ++n) {
        const double a = amplitudes[n];
        const double b = amplitudes[HarmonicCount + n];
        const double* s = sinTable[n - 1];
        const double* c = cosTable[n - 1];
        for (int i = 0; i < count; ++i) sums[i] += Term(s[i], c[i], a, b);
    }
    bool clipped = false;
    for (int i = 0; i < count; ++i) {
        const int64_t rounded = RoundHalfEven(sums[i]);
        samples[i] = Saturate(rounded);
        clipped |= samples[i] != rounded;
    }
    return clipped;
}

bool MayClip(const TAmplitudes& amplitudes) {
    // |sin|, |cos| <= 1, so each term is at most the term of 1, 1 and the
    // amplitudes' sizes; rounding never makes the sum of smaller values the
    // larger, so the bound formed with the same operations in the same order
    // bounds every sample's sum. A bound within full scale rounds within it.
    // Not a number fails the comparison: the samples decide.
    double bound = 0.0;
    for (int n = 1; n <= HarmonicCount; ++n)
        bound += Term(1.0, 1.0, std::fabs(amplitudes[n]), std::fabs(amplitudes[HarmonicCount + n]));
    return !(bound <= FullScale);
}

void SynthesizeAndPlay() {
    // No image: not prepared (allocation failed) or already released at close.
    if (WaveBuffer == nullptr) return;

    const int count = CurrentLoopLength(Frequency);
    static int16_t samples[MaxSampleCount];
    lastClipped = ComputeSamples(Amplitudes, Frequency, samples, count);
    lastAmplitudes = Amplitudes;
    lastFrequency = Frequency;

    static uint8_t bytes[MaxSampleCount * 2];
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
        PutU16(bytes + 2 * i, static_cast<uint16_t>(samples[i]));
    const int32_t dataSize = count * 2;
    const bool resized = dataSize != DataSize;
    // The samples and the header change together, under the rewrite bracket:
    // the sound never reads a length that does not match them.
    const auto write = [&] {
        std::memcpy(WaveBuffer + HeaderSize, bytes, static_cast<size_t>(dataSize));
        if (resized) {
            WriteWaveHeader(WaveBuffer, dataSize);
            DataSize = dataSize;
        }
    };
    TSoundService* service = CurrentSoundService();
    if (service == nullptr) {
        write();
        Playing = false;
        return;
    }
    service->Describe(Frequency);
    {
        TRewriteBracket rewrite(*service);
        write();
    }
    // A playing loop takes a new length through a new start on the open
    // stream: the new loop follows at once from its first sample.
    if (!Playing || resized)
        Playing = service->Start(WaveBuffer, size_t{HeaderSize} + static_cast<size_t>(DataSize));
}

bool LastSynthesisClipped() {
    return lastClipped;
}

std::optional<bool> LastClipping(const TAmplitudes& amplitudes, int32_t frequency) {
    if (lastFrequency != frequency || lastAmplitudes.values() != amplitudes.values())
        return std::nullopt;
    return lastClipped;
}

void StopSound() {
    if (TSoundService* service = CurrentSoundService()) service->Stop();
}

bool SoundPending() {
    const TSoundService* service = CurrentSoundService();
    return Playing && service != nullptr && service->Pending();
}

bool KeepSoundGoing() {
    TSoundService* service = CurrentSoundService();
    if (Playing && service != nullptr && service->Lost()) {
        service->Stop();
        Playing = false;
    }
    if (!Playing) SynthesizeAndPlay();
    return Playing;
}
