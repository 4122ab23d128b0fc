// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/FontconfigStart.h"

#include <fontconfig/fontconfig.h>

// A configuration that cannot be read is not reported here: Qt calls FcInit
// again at its first font and meets the same failure the same way as ever.
TFontconfigStart::TFontconfigStart() : reader_([] { FcInit(); }) {}

void TFontconfigStart::Wait() {
    if (reader_.joinable()) reader_.join();
}
