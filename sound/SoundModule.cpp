// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module's entry points: the PulseAudio output, its build identity,
// and where its log goes.
#include <new>
#include <string>
#include <type_traits>

#include "sound/PulseSoundService.h"
#include "sound/SoundLog.h"
#include "sound/SoundModule.h"

// C linkage and default visibility keep these names unmangled and exported, so the program finds
// them by the names in SoundModule.h.
#define SOUND_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

SOUND_MODULE_ENTRY TSoundService* palvos_sound_service_1() noexcept {
    static_assert(std::is_same_v<decltype(&palvos_sound_service_1), SoundModuleFactory>);
    // The nothrow new turns a failed allocation into the nullptr the factory may return, since no
    // exception may leave this noexcept function.
    return new (std::nothrow) TPulseSoundService;
}

SOUND_MODULE_ENTRY const char* palvos_sound_identity() noexcept {
    static_assert(std::is_same_v<decltype(&palvos_sound_identity), SoundIdentityGetter>);
    return PALVOS_SOUND_IDENTITY;
}

SOUND_MODULE_ENTRY void palvos_sound_log_1(SoundLogSink sink) noexcept {
    static_assert(std::is_same_v<decltype(&palvos_sound_log_1), SoundLogSetter>);
    if (sink == nullptr) {
        SetSoundLogHook(nullptr);
        return;
    }
    // The lambda keeps the plain function pointer and hands it each message as a C string.
    SetSoundLogHook([sink](const std::string& message) { sink(message.c_str()); });
}
