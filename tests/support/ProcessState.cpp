// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessState.h"

#include "MemorySlots.h"
#include "Setting.h"
#include "SoundService.h"
#include "WaveBuffer.h"

void ResetProcessState(SoundService* service) {
    Amplitudes = TAmplitudes{};
    Frequency = 440;
    Playing = false;
    Restoring = false;
    SeamlessLoop = false;
    ReleaseWaveBuffer();
    MemorySlots = {};
    SetSoundService(service);
}
