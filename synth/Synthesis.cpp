#include "Synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "LittleEndian.h"
#include "SoundService.h"
#include "VectorState.h"

namespace {

constexpr double TwoPi = 2 * M_PI;

// sin(n·θi) and cos(n·θi) for harmonic n (row n - 1) and sample i, for the
// frequency in tableFrequency. They depend on the frequency only, so an
// amplitude change reuses them; the sums are still formed in full.
double sinTable[HarmonicCount][SampleCount];
double cosTable[HarmonicCount][SampleCount];
int64_t tableFrequency = INT64_MIN;  // none yet

double Theta(int32_t frequency, int i) {
    // Left to right: frequency × 2π, ÷ 44100, × i, as one double.
    return frequency * TwoPi / SampleRate * i;
}

void FillTables(int32_t frequency) {
    for (int i = 0; i < SampleCount; ++i) {
        const double theta = Theta(frequency, i);
        for (int n = 1; n <= HarmonicCount; ++n) {
            const double phase = n * theta;
            sinTable[n - 1][i] = std::sin(phase);
            cosTable[n - 1][i] = std::cos(phase);
        }
    }
    tableFrequency = frequency;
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
    ClearUpperVectorState();
    if (tableFrequency != frequency) FillTables(frequency);
    static double sums[SampleCount];
    std::fill(std::begin(sums), std::end(sums), 0.0);
    // Harmonic by harmonic over all samples: every sample still receives its
    // terms in the order n = 1..8, and the inner loop vectorises.
    for (int n = 1; n <= HarmonicCount; ++n) {
        const double a = amplitudes[n];
        const double b = amplitudes[HarmonicCount + n];
        const double* s = sinTable[n - 1];
        const double* c = cosTable[n - 1];
        for (int i = 0; i < SampleCount; ++i) sums[i] += Term(s[i], c[i], a, b);
    }
    bool clipped = false;
    for (int i = 0; i < SampleCount; ++i) {
        const int64_t rounded = RoundHalfEven(sums[i]);
        samples[i] = Saturate(rounded);
        clipped |= samples[i] != rounded;
    }
    return clipped;
}

void SynthesizeAndPlay() {
    // No image: not prepared (allocation failed) or already released at close.
    if (WaveBuffer == nullptr) return;

    static std::array<int16_t, SampleCount> samples;
    ComputeSamples(Amplitudes, Frequency, samples);

    uint8_t bytes[SampleCount * 2];
    for (size_t i = 0; i < SampleCount; ++i)
        PutU16(bytes + 2 * i, static_cast<uint16_t>(samples[i]));
    SoundService* service = CurrentSoundService();
    if (service == nullptr) {
        std::memcpy(WaveBuffer + HeaderSize, bytes, sizeof bytes);
        Playing = false;
        return;
    }
    service->Describe(Frequency);
    {
        RewriteBracket rewrite(*service);
        std::memcpy(WaveBuffer + HeaderSize, bytes, sizeof bytes);
    }
    if (!Playing) Playing = service->Start(WaveBuffer, ImageSize);
}

void StopSound() {
    if (SoundService* service = CurrentSoundService()) service->Stop();
}

bool SoundPending() {
    const SoundService* service = CurrentSoundService();
    return Playing && service != nullptr && service->Pending();
}

bool KeepSoundGoing() {
    SoundService* service = CurrentSoundService();
    if (Playing && service != nullptr && service->Lost()) {
        service->Stop();
        Playing = false;
    }
    if (!Playing) SynthesizeAndPlay();
    return Playing;
}
