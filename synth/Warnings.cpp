// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/Warnings.h"

#include "synth/Messages.h"

#include <array>
#include <cstdlib>

#include "synth/Synthesis.h"

namespace {

// Harmonic frequencies reach 8 × 2^31 Hz, beyond 32 bits.
int64_t HarmonicFrequency(int harmonic, int32_t frequency) {
    return std::llabs(static_cast<int64_t>(harmonic) * frequency);
}

// Thousands grouped as the language shown writes them: "22 050" in French,
// "22,050" in English.
std::string Grouped(int64_t value) {
    //: Digits grouped by thousands: %1 the digits before, %2 the next three.
    const std::string join = Message("Warnings", "%1 %2");
    const std::string digits = std::to_string(std::llabs(value));
    const size_t first = (digits.size() - 1) % 3 + 1;
    std::string out = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); i += 3) out = Fill(join, {out, digits.substr(i, 3)});
    return value < 0 ? "-" + out : out;
}

}  // namespace

const char* const SaturationExplanation =
    PALVOS_TEXT("Warnings", "la somme dépasse la pleine échelle : le son est écrêté");

bool Saturates(const TWaveSetting& setting) {
    // The synthesis has just worked it out for what plays: no second pass.
    if (const std::optional<bool> played = LastClipping(setting.Amplitudes, setting.Frequency))
        return *played;
    // Most settings stay well within full scale: no need to synthesize them.
    if (!MayClip(setting.Amplitudes)) return false;
    static std::array<int16_t, SampleCount> samples;
    return ComputeSamples(setting.Amplitudes, setting.Frequency, samples);
}

std::vector<int> FoldingHarmonics(int32_t frequency) {
    std::vector<int> folding;
    for (int n = 1; n <= HarmonicCount; ++n) {
        if (HarmonicFrequency(n, frequency) > FoldLimit) folding.push_back(n);
    }
    return folding;
}

bool LoopsSeamlessly(int32_t frequency) {
    return frequency % 10 == 0;
}

std::string FoldExplanation(int harmonic, int32_t frequency) {
    return Fill(Message("Warnings", "%1F = %2 Hz, au-delà de %3 Hz : repliement"),
                {std::to_string(harmonic), Grouped(HarmonicFrequency(harmonic, frequency)),
                 Grouped(FoldLimit)});
}

std::string LoopExplanation(int32_t frequency) {
    return Fill(Message("Warnings",
                        "%1 Hz n'est pas un multiple de 10 Hz : la boucle de 0,1 s ne "
                        "se raccorde pas (un clic dix fois par seconde)"),
                {Grouped(frequency)});
}
