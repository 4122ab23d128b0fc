// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TSoundService;

// The sound output is built as a module of its own, beside the program, and
// loaded only when the program first plays, so that a start that plays
// nothing neither loads the sound server's library nor the libraries it pulls
// in. The module exports one function of this name: it makes a new service,
// owned by the caller, or returns nullptr when it cannot. The number in the
// name changes whenever TSoundService does, so that a module left from
// another build is refused rather than called.
constexpr const char* SoundModuleEntry = "palvos_sound_service_1";
using SoundModuleFactory = TSoundService* (*)() noexcept;

// The module exports its build identity too, and the program makes no
// service from a module whose identity is not its own: a module of another
// build may keep the entry point's name (a forgotten number, a build of
// another version) and still be called wrongly. The identity is
// "VERSION/HASH", the hash a SHA-256 of the interface headers (this one and
// synth/SoundService.h) that CMake computes and compiles into both sides as
// PALVOS_SOUND_IDENTITY (target sound_identity). The text is the module's
// own, valid while it is loaded.
constexpr const char* SoundIdentityEntry = "palvos_sound_identity";
using SoundIdentityGetter = const char* (*)() noexcept;

// Where the module's own log (SoundLog.h) goes: the module holds its own copy
// of the log, so the program hands it this before making a service. Called on
// any thread, the audio thread included; the text is valid during the call.
using SoundLogSink = void (*)(const char* message);
// The module may export this too; a module without it logs as SoundLog's
// default does (to stderr under PALVOS_DEBUG=sound).
constexpr const char* SoundLogEntry = "palvos_sound_log_1";
using SoundLogSetter = void (*)(SoundLogSink sink) noexcept;
