// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundCategory.h"

// Warnings and above show by default; debug needs a logging rule.
Q_LOGGING_CATEGORY(PALVOS_SOUND, "palvos.sound", QtWarningMsg)

void LogSoundMessage(const char* message) {
    qCDebug(PALVOS_SOUND).noquote() << message;
}
