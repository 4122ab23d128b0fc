// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class SoundService;

// The sound output is built as a module of its own, beside the program, and
// loaded only when the program first plays, so that a start that plays
// nothing neither loads the sound server's library nor the libraries it pulls
// in. The module exports one function of this name: it makes a new service,
// owned by the caller, or returns nullptr when it cannot. The number in the
// name changes whenever SoundService does, so that a module left from
// another build is refused rather than called.
constexpr const char* SoundModuleEntry = "palvos_sound_service_1";
using SoundModuleFactory = SoundService* (*)() noexcept;
