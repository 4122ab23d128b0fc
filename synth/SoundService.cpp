// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundService.h"

namespace {
SoundService* chosen = nullptr;
}

void SetSoundService(SoundService* service) {
    chosen = service;
}

SoundService* CurrentSoundService() {
    return chosen;
}
