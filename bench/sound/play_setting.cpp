// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the start setting on the PulseAudio sound service, as the window does
// when "Entendre" is ticked, and otherwise does nothing at all, so that what
// the process costs is the sound service's own cost. SIGUSR1 stops the sound
// or starts it again (unticks or ticks); SIGTERM or SIGINT ends the program.
// Prints "playing" or "stopped" on stdout after each change, once the server
// has the stream.
//
//   play_setting [QUEUE_MS[/REQUEST_MS]]
//
// Without an argument the service runs with its own defaults, as the program
// does. scripts/measure-wakeups runs it beside pacat.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "sound/PulseSoundService.h"
#include "synth/Setting.h"
#include "synth/SoundService.h"
#include "synth/Synthesis.h"
#include "synth/WaveBuffer.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [QUEUE_MS[/REQUEST_MS]]\n", argv[0]);
        return 2;
    }
    TPulseSoundService::TOptions options;
    if (argc == 2) {
        options.queueMs = std::atoi(argv[1]);
        if (const char* slash = std::strchr(argv[1], '/')) options.requestMs = std::atoi(slash + 1);
        if (options.queueMs <= 0 || options.requestMs <= 0) {
            std::fprintf(stderr, "QUEUE_MS and REQUEST_MS must be positive: %s\n", argv[1]);
            return 2;
        }
    }
    // The signals are taken by sigwait alone, so that between them the main
    // thread sleeps and wakes nobody.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    TPulseSoundService service(options);
    const TSoundServiceInUse inUse(service);
    if (!PrepareWaveBuffer()) {
        std::fprintf(stderr, "no wave buffer\n");
        return 1;
    }
    LoadAmplitudes({0, 100, 70, 100, 78, 100, 79, 100}, {100, 100, 100, 100, 100, 100, 100, 100});
    Frequency = 440;
    int status = 0;
    for (bool play = true;; play = !play) {
        if (play) {
            Playing = false;  // so that it starts, as a tick does
            SynthesizeAndPlay();
        } else {
            StopSound();
            Playing = false;
        }
        for (int k = 0; k < 300 && SoundPending(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if ((play && !Playing) || SoundPending() || service.Lost()) {
            std::fprintf(stderr, "the sound server did not take the stream\n");
            status = 1;
            break;
        }
        std::printf("%s queue %d request %d frames\n", play ? "playing" : "stopped",
                    service.QueueFrames(), service.RequestFrames());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&signals, &signal);
        if (signal != SIGUSR1) break;
    }
    StopSound();
    Playing = false;
    ReleaseWaveBuffer();
    return status;
}
