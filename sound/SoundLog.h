// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// Where the sound service says what went wrong (a refused connection, a
// server that stopped answering, with the server's own reason). Silent by
// default; with PALVOS_DEBUG naming "sound" (PALVOS_DEBUG=sound) each message
// goes to stderr. A hook set here takes the messages instead. Any thread.
using SoundLogHook = std::function<void(const std::string& message)>;
void SetSoundLogHook(SoundLogHook hook);  // an empty hook restores the default
void SoundLog(const std::string& message);
