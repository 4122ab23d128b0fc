// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/ProgramState.h"

#include <cstdint>
#include <cstring>

namespace {

// Two doubles with the same bits: 0.0 and -0.0 differ, as a file keeps them.
bool SameBits(double a, double b) {
    // Copying through memcpy compares representations, so 0.0 and -0.0 differ, and a NaN equals a
    // NaN with the same bits, which == would never report.
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool SameSlot(const TMemorySlot& a, const TMemorySlot& b) {
    // Compares the kept values even when Used is false.
    if (a.Used != b.Used || a.FreqValue != b.FreqValue) return false;
    for (int n = 0; n < HarmonicCount; ++n)
        if (!SameBits(a.SinAmp[n], b.SinAmp[n]) || !SameBits(a.CosAmp[n], b.CosAmp[n]))
            return false;
    return true;
}

}  // namespace

// Compares the frequency, then amplitudes 1..16 bit for bit, then each of the ten slots.
bool operator==(const TProgramState& a, const TProgramState& b) {
    if (a.Setting.Frequency != b.Setting.Frequency) return false;
    for (int k = 1; k <= AmplitudeCount; ++k)
        if (!SameBits(a.Setting.Amplitudes[k], b.Setting.Amplitudes[k])) return false;
    for (int i = 0; i < MemoryCount; ++i)
        if (!SameSlot(a.Memories[i], b.Memories[i])) return false;
    return true;
}

TWaveSetting CurrentSetting() {
    return {Amplitudes, Frequency};
}

TProgramState CurrentState() {
    return {CurrentSetting(), MemorySlots};
}

// Ignores Used. SinAmp[0] becomes Tag 1 and CosAmp[0] becomes Tag 9, up to SinAmp[7] as Tag 8 and
// CosAmp[7] as Tag 16.
TWaveSetting SettingOf(const TMemorySlot& slot) {
    TWaveSetting setting;
    for (int n = 1; n <= HarmonicCount; ++n) {
        setting.Amplitudes[n] = slot.SinAmp[n - 1];
        setting.Amplitudes[HarmonicCount + n] = slot.CosAmp[n - 1];
    }
    setting.Frequency = slot.FreqValue;
    return setting;
}

TMemorySlot MemoryHolding(const TWaveSetting& setting) {
    TMemorySlot slot;
    slot.Used = true;
    for (int n = 1; n <= HarmonicCount; ++n) {
        slot.SinAmp[n - 1] = setting.Amplitudes[n];
        slot.CosAmp[n - 1] = setting.Amplitudes[HarmonicCount + n];
    }
    slot.FreqValue = setting.Frequency;
    return slot;
}

// Unused slots stay std::nullopt, so their kept values are not passed on.
TMemorySettings MemorySettings(const TMemories& memories) {
    TMemorySettings settings;
    for (int i = 0; i < MemoryCount; ++i)
        if (memories[i].Used) settings[i] = SettingOf(memories[i]);
    return settings;
}

// Takes `memories` by value and returns the changed copy. Clearing only Used keeps a memory's old
// values, which operator== still compares.
TMemories WithMemorySettings(TMemories memories, const TMemorySettings& settings) {
    for (int i = 0; i < MemoryCount; ++i) {
        if (settings[i])
            memories[i] = MemoryHolding(*settings[i]);
        else
            memories[i].Used = false;
    }
    return memories;
}
