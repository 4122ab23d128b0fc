#include "SoundService.h"

#include "SdlSoundService.h"

namespace {
SoundService* chosen = nullptr;
}

void SetSoundService(SoundService* service) {
    chosen = service;
}

SoundService& CurrentSoundService() {
    if (chosen != nullptr) return *chosen;
    static SdlSoundService sdl;
    return sdl;
}
