// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ProcessState.h"

#include "synth/MemorySlots.h"
#include "synth/Setting.h"
#include "synth/SoundService.h"
#include "synth/WaveBuffer.h"

// Unlike the Playback fixture's own setup, this also clears Restoring, SeamlessLoop and the
// memories, and it leaves the wave buffer released, not prepared.
void ResetProcessState(TSoundService* service) {
    Amplitudes = TAmplitudes{};
    Frequency = 440;
    Playing = false;
    Restoring = false;
    SeamlessLoop = false;
    ReleaseWaveBuffer();
    MemorySlots = {};
    SetSoundService(service);
}
