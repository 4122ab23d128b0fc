// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// Reads the system's font configuration (fontconfig's FcInit: its XML files
// and font caches) on a thread of its own, while the application object
// connects to the display: Qt asks fontconfig for it at the first font, and
// then finds it read. Wait() before anything asks for a font; the destructor
// waits too. Only the thread that made it may call Wait().
class TFontconfigStart final {
public:
    TFontconfigStart();
    ~TFontconfigStart() { Wait(); }
    TFontconfigStart(const TFontconfigStart&) = delete;
    TFontconfigStart& operator=(const TFontconfigStart&) = delete;

    void Wait();

private:
    std::thread reader_;
};
