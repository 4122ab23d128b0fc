// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex hookMutex;
SoundLogHook chosenHook;

// True when PALVOS_DEBUG contains "sound" anywhere, so a list such as "ui,sound" counts too.
bool DebugAsked() {
    const char* debug = std::getenv("PALVOS_DEBUG");
    return debug != nullptr && std::strstr(debug, "sound") != nullptr;
}

}  // namespace

void SetSoundLogHook(SoundLogHook hook) {
    const std::lock_guard<std::mutex> lock(hookMutex);
    chosenHook = std::move(hook);
}

void SoundLog(const std::string& message) {
    // Read once, at the first message; later changes to the environment are ignored.
    static const bool toStderr = DebugAsked();
    const std::lock_guard<std::mutex> lock(hookMutex);
    // Holding the lock here keeps SetSoundLogHook from swapping the hook mid-call.
    if (chosenHook)
        chosenHook(message);
    else if (toStderr)
        std::fprintf(stderr, "palvos sound: %s\n", message.c_str());
}
