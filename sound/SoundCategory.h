// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// The program's one word on the sound, "palvos.sound": why nothing plays, the
// sound server's own reasons included. Its debug messages are off unless
// QT_LOGGING_RULES asks ("palvos.sound.debug=true"); warnings show.
Q_DECLARE_LOGGING_CATEGORY(PALVOS_SOUND)

// Writes one message of the sound output to PALVOS_SOUND at debug level: the
// SoundLogSink the program hands the sound module. Any thread.
void LogSoundMessage(const char* message);
