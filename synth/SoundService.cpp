// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/SoundService.h"

namespace {
// Not owned. It stays null until SetSoundService is called, and CurrentSoundService returns it
// unchanged.
TSoundService* chosen = nullptr;
}

void SetSoundService(TSoundService* service) {
    chosen = service;
}

TSoundService* CurrentSoundService() {
    return chosen;
}
