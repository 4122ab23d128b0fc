// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>

#include "synth/MemorySlots.h"
#include "synth/WaveSetting.h"

// The process-wide setting and memories (Setting.h, MemorySlots.h) as values,
// and back: what undo keeps, what a file or the kept session holds, what a
// memory button stores. Every path that reads or applies a whole state goes
// through here. User-interface thread only, as the state itself.

using TMemories = std::array<TMemorySlot, MemoryCount>;
// The ten memories as a file holds them: a setting, or none for an empty one.
using TMemorySettings = std::array<std::optional<TWaveSetting>, MemoryCount>;

// Everything the user builds: the current setting and the ten memories.
struct TProgramState {
    TWaveSetting Setting;
    TMemories Memories{};
};

// Bit for bit, a released memory's kept values included: an undo step is a
// change of any of them.
bool operator==(const TProgramState& a, const TProgramState& b);
inline bool operator!=(const TProgramState& a, const TProgramState& b) {
    return !(a == b);
}

// Amplitudes and Frequency as one setting.
TWaveSetting CurrentSetting();
// The current setting and MemorySlots.
TProgramState CurrentState();

// The setting a memory holds (its values, full or not).
TWaveSetting SettingOf(const TMemorySlot& slot);
// A full memory holding `setting`.
TMemorySlot MemoryHolding(const TWaveSetting& setting);

// The full memories' settings.
TMemorySettings MemorySettings(const TMemories& memories);
// `memories` made to hold `settings`: each given setting fills its memory,
// each empty one empties it and leaves its values as they were.
TMemories WithMemorySettings(TMemories memories, const TMemorySettings& settings);
