// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/SettingFile.h"

// A session made from one number n, so that a file mixing two writes does
// not hold together: frequency n, amplitude k ((n + k) mod 101) / 50, and
// memory 0 holding the same setting, the other memories empty.
inline TSettingFile NumberedSession(int n) {
    TSettingFile file;
    file.Current.Frequency = n;
    for (int k = 1; k <= 16; ++k) file.Current.Amplitudes[k] = ((n + k) % 101) / 50.0;
    file.HasMemories = true;
    file.Memories[0] = file.Current;
    return file;
}
