// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the start setting for a while on the sound service, changing
// Sin2 back and forth every 0.3 to 0.7 s, records the sink's monitor and
// counts the faults heard: silences (runs of 64 or more zero samples), skips
// (the stream going on elsewhere than where it stopped), and the delay from
// each change to its first changed sample on the monitor. Optionally pacat
// plays the same loop at the same time to a second sink, for comparison.
// A sound the service reports lost is started again within a second, as the
// window's retry does; the summary counts those restarts, and what the
// service logs goes to stderr with the time into the run.
//
//   measure_sound SECONDS OUTPUT [PACAT_SINK PACAT_MS]
//
// OUTPUT is pulse:QUEUE_MS[/REQUEST_MS] (the PulseAudio service with that
// queue and request size), or window: the window program plays meanwhile,
// started and driven by scripts/measure-sound, and only its sound is read.
// On a PipeWire graph (PALVOS_TEST_SERVER=pipewire) the graph's own count of
// its late cycles in that time is given too, on each sink.
// Needs the private test server's environment (PULSE_SERVER,
// PALVOS_TEST_MONITOR); scripts/measure-sound sets everything up.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/sound/StreamReading.h"
#include "recording/GraphXruns.h"
#include "recording/MonitorRecorder.h"
#include "recording/PacatPlayer.h"
#include "sound/PulseSoundService.h"
#include "sound/SoundLog.h"
#include "synth/Synthesis.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Sin2 at slider 100 (amplitude 0) and 50 (amplitude 1), the rest as the
// window starts.
void LoadSetting(int sin2Position) {
    LoadAmplitudes({0, sin2Position, 70, 100, 78, 100, 79, 100},
                   {100, 100, 100, 100, 100, 100, 100, 100});
    Frequency = 440;
}

ReadLoop LoopOf(int sin2Position, int32_t frequency = 440) {
    LoadSetting(sin2Position);
    Frequency = frequency;
    std::array<int16_t, SampleCount> samples{};
    ComputeSamples(Amplitudes, Frequency, samples);
    ReadLoop loop{};
    std::copy(samples.begin(), samples.end(), loop.begin());
    return loop;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

constexpr double MsPerSample = 1000.0 / 44100;

std::string Faults(const StreamReading& r) {
    char line[200];
    std::snprintf(line, sizeof line, "silences %zu (%.1f ms in all, longest %.1f ms), skips %zu%s",
                  r.silences, static_cast<double>(r.silentSamples) * MsPerSample,
                  static_cast<double>(r.longestSilence) * MsPerSample, r.skips,
                  r.unreadable ? (", UNREADABLE " + std::to_string(r.unreadable)).c_str() : "");
    std::string text = line;
    if (!r.faults.empty()) {
        text += ", at";
        for (size_t i = 0; i < r.faults.size() && i < 20; ++i) {
            std::snprintf(line, sizeof line, " %.1f",
                          static_cast<double>(r.faults[i] - r.begin) * MsPerSample / 1000);
            text += line;
        }
        text += " s";
    }
    return text;
}

// pacat's summary line, from its recording (whole blocks only).
void PrintPacat(const std::vector<int16_t>& rec, const ReadLoop& loop, const char* latencyMs) {
    const StreamReading p = ReadStream(rec, rec.size() > 4096 ? rec.size() - 4096 : 0, {loop});
    std::printf("pacat latency=%s ms: %.0f s, %s\n", latencyMs,
                static_cast<double>(p.end - p.begin) * MsPerSample / 1000, Faults(p).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s SECONDS OUTPUT [PACAT_SINK PACAT_MS]\n", argv[0]);
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const std::string output = argv[2];
    signal(SIGPIPE, SIG_IGN);

    // What the service said, with the time into the run: a loss explains a
    // silence to the end, since nothing here starts the sound again.
    const auto began = Clock::now();
    SetSoundLogHook([began](const std::string& message) {
        std::fprintf(stderr, "%.3f s: %s\n",
                     std::chrono::duration<double>(Clock::now() - began).count(), message.c_str());
    });
    std::unique_ptr<TSoundService> service;
    std::function<std::string()> granted;
    std::function<std::string()> state;
    if (output.rfind("pulse:", 0) == 0) {
        TPulseSoundService::TOptions options;
        options.queueMs = std::atoi(output.c_str() + 6);
        const size_t slash = output.find('/');
        if (slash != std::string::npos) options.requestMs = std::atoi(output.c_str() + slash + 1);
        auto pulse = std::make_unique<TPulseSoundService>(options);
        granted = [p = pulse.get()] {
            return "queue " + std::to_string(p->QueueFrames()) + " request " +
                   std::to_string(p->RequestFrames());
        };
        state = [p = pulse.get()] { return "underflows " + std::to_string(p->Underflows()); };
        service = std::move(pulse);
    } else if (output != "window") {
        std::fprintf(stderr, "OUTPUT must be pulse:QUEUE_MS[/REQUEST_MS] or window\n");
        return 2;
    }

    const ReadLoop quiet = LoopOf(100);
    // The window program plays the start setting (Sin2 at 0) at 440 Hz, and
    // at 441 Hz once stepped up.
    const std::vector<ReadLoop> loops = output == "window"
                                            ? std::vector<ReadLoop>{quiet, LoopOf(100, 441)}
                                            : std::vector<ReadLoop>{quiet, LoopOf(50)};
    // On a PipeWire graph, what it says of its own late cycles.
    TGraphXruns graph;
    const char* server = std::getenv("PALVOS_TEST_SERVER");
    const bool onGraph = server != nullptr && std::string(server) == "pipewire";
    if (onGraph && !graph.Start()) std::fprintf(stderr, "%s\n", graph.Error().c_str());

    TMonitorRecorder recorder;
    if (!recorder.Start()) {
        std::fprintf(stderr, "%s\n", recorder.Error().c_str());
        return 1;
    }
    TMonitorRecorder pacatRecorder;
    TPacatPlayer pacat;
    const bool withPacat = argc == 5;
    if (withPacat) {
        const std::string sink = argv[3];
        if (!pacatRecorder.Start(sink + ".monitor") ||
            !pacat.Start(sink, std::atoi(argv[4]),
                         std::vector<int16_t>(quiet.begin(), quiet.end()))) {
            std::fprintf(stderr, "pacat side could not start: %s\n", pacatRecorder.Error().c_str());
            return 1;
        }
    }

    const auto lateCycles = [&graph, &argv, withPacat](Clock::time_point from,
                                                       Clock::time_point to) {
        std::string text =
            "graph late cycles " + std::to_string(graph.Between(from, to, "palvos_test").size());
        if (withPacat)
            text += ", pacat's sink " + std::to_string(graph.Between(from, to, argv[3]).size());
        return text;
    };
    if (output == "window") {
        // The window program plays on its own, driven by scripts/measure-sound:
        // only its sound is recorded and read here.
        const auto from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const auto to = Clock::now();
        const std::vector<int16_t> rec = recorder.Samples();
        const std::vector<int16_t> pacatRec =
            withPacat ? pacatRecorder.Samples() : std::vector<int16_t>{};
        pacat.Stop();
        pacatRecorder.Stop();
        recorder.Stop();
        const StreamReading heard =
            ReadStream(rec, rec.size() > 4096 ? rec.size() - 4096 : 0, loops);
        std::printf("palvos window: %.0f s, %s, changes heard %zu%s\n",
                    static_cast<double>(heard.end - heard.begin) * MsPerSample / 1000,
                    Faults(heard).c_str(), heard.switches.size(),
                    onGraph ? ("; " + lateCycles(from, to)).c_str() : "");
        if (withPacat) {
            PrintPacat(pacatRec, quiet, argv[4]);
        }
        return 0;
    }

    const TSoundServiceInUse inUse(*service);
    if (!PrepareWaveBuffer()) return 1;
    LoadSetting(100);
    Playing = false;
    SynthesizeAndPlay();
    // The start returns before the server answers; the run begins once it has.
    for (int k = 0; k < 300 && SoundPending(); ++k) std::this_thread::sleep_for(10ms);
    if (!Playing || SoundPending()) {
        std::fprintf(stderr, "the sound did not start\n");
        return 1;
    }
    std::this_thread::sleep_for(200ms);
    const std::string grantedNow = granted();

    std::mt19937 random(1);
    std::uniform_int_distribution<int> pause(300, 700);
    std::vector<Clock::time_point> changes;
    int position = 100;
    int restarts = 0;
    auto retried = Clock::now();
    const auto runFrom = Clock::now();
    const auto end = runFrom + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        position = position == 100 ? 50 : 100;
        changes.push_back(Clock::now());
        SetAmplitude(2, position);
        SynthesizeAndPlay();
        // A lost sound is started again about once a second, as the window's
        // retry does.
        if (Clock::now() - retried >= 1s) {
            retried = Clock::now();
            if (service->Lost()) ++restarts;
            KeepSoundGoing();
        }
    }
    std::this_thread::sleep_for(300ms);  // the last change reaches the monitor
    const std::vector<int16_t> rec = recorder.Samples();
    const size_t readTo = rec.size() > 4096 ? rec.size() - 4096 : 0;  // whole blocks only
    const std::vector<int16_t> pacatRec =
        withPacat ? pacatRecorder.Samples() : std::vector<int16_t>{};
    const std::string stateNow = state() + ", restarts after a loss " + std::to_string(restarts) +
                                 (onGraph ? "; " + lateCycles(runFrom, Clock::now()) : "");

    StopSound();
    Playing = false;
    pacat.Stop();
    pacatRecorder.Stop();
    recorder.Stop();
    ReleaseWaveBuffer();

    const StreamReading heard = ReadStream(rec, readTo, loops);
    std::vector<double> delays;
    // Each change is heard at the first switch after it, if that comes before
    // the next change; a switch lost in a dropout leaves only its own change
    // unheard instead of pairing every later change with the wrong switch.
    // The null sink hands its monitor each block as it renders it, up to a
    // block (5 ms) ahead of its time, so a change heard at once can be dated a
    // few milliseconds before it was made: switches are looked for from
    // `Early` before the change on.
    constexpr auto Early = 10ms;
    size_t s = 0;
    for (size_t c = 0; c < changes.size(); ++c) {
        while (s < heard.switches.size() && recorder.TimeOf(heard.switches[s]) < changes[c] - Early)
            ++s;
        if (s == heard.switches.size()) break;
        const auto at = recorder.TimeOf(heard.switches[s]);
        if (c + 1 < changes.size() && at >= changes[c + 1]) continue;
        delays.push_back(std::chrono::duration<double, std::milli>(at - changes[c]).count());
    }
    std::printf(
        "palvos %s (%s frames): %.0f s, %s, "
        "changes %zu heard %zu, change-to-sound median %.1f ms p90 %.1f ms; %s\n",
        output.c_str(), grantedNow.c_str(),
        static_cast<double>(heard.end - heard.begin) * MsPerSample / 1000, Faults(heard).c_str(),
        changes.size(), delays.size(), Percentile(delays, 0.5), Percentile(delays, 0.9),
        stateNow.c_str());
    if (withPacat) {
        PrintPacat(pacatRec, quiet, argv[4]);
    }
    return 0;
}
