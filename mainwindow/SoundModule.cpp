// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module's one entry point: the PulseAudio output.
#include <new>

#include "PulseSoundService.h"
#include "SoundModule.h"

extern "C" __attribute__((visibility("default"))) SoundService* palvos_sound_service_1() noexcept {
    static_assert(std::is_same_v<decltype(&palvos_sound_service_1), SoundModuleFactory>);
    return new (std::nothrow) PulseSoundService;
}
