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
