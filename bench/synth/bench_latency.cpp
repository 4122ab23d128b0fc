// SPDX-License-Identifier: GPL-3.0-or-later
// Change-to-stream latency of the PulseAudio sound service: from a rewrite
// made while the sound plays (the call to SynthesizeAndPlay) to the moment the
// playing thread has written the new samples over the sound queued in the
// server (timed by the service's delivery tap). The sound is heard after that
// within the device's own latency; scripts/measure-sound measures the whole
// way to the sink's monitor. Also the time a stop call takes while the sound
// plays (an untick).
//
// It plays real sound, so it needs a sound server. With the private test server:
//   tests/sound/start-server /tmp/palvos-sound
//   export XDG_RUNTIME_DIR=/tmp/palvos-sound PULSE_SERVER=unix:/tmp/palvos-sound/native
//   export PULSE_SINK=palvos_test HOME=/tmp/palvos-sound/home
//   parec -d palvos_test.monitor --raw --latency-msec=5 >/dev/null &
//   build/bench/synth/bench_latency
//   tests/sound/stop-server /tmp/palvos-sound
// The parec keeps the null sink clocked like a sound card: with nobody
// reading its monitor it renders in long, irregular blocks and the stream
// stalls. Without a reachable server the benchmark stops with an error and
// the program exits with status 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "sound/PulseSoundService.h"
#include "synth/Synthesis.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Set when the benchmark could not measure; the program then exits with 1.
bool failed = false;

void Fail(benchmark::State& state, const char* why) {
    failed = true;
    state.SkipWithError(why);
}

// Times of the latest delivery and of the latest rewrite of queued sound,
// written by the delivery tap.
std::atomic<int64_t> lastCallbackNs{0};
std::atomic<int64_t> lastRewriteNs{0};

// Time of the first rewrite of queued sound at or after `sinceNs`; -1 if none
// comes within a second.
int64_t FirstRewriteSince(int64_t sinceNs) {
    const auto giveUp = Clock::now() + 1s;
    while (Clock::now() < giveUp) {
        const int64_t at = lastRewriteNs.load();
        if (at >= sinceNs) return at;
        std::this_thread::sleep_for(20us);
    }
    return -1;
}

// Waits until deliveries come steadily, each within 20 ms of the one before,
// for 300 ms; false if they have not within 5 s. A null sink whose monitor
// reader has only just connected renders ahead in long blocks at first, and
// a change made then would wait for the block instead of the queue.
bool WaitForSteadyDeliveries() {
    const auto giveUp = Clock::now() + 5s;
    auto steadySince = Clock::now();
    while (Clock::now() < giveUp) {
        std::this_thread::sleep_for(1ms);
        if (NowNs() - lastCallbackNs.load() > 20'000'000) steadySince = Clock::now();
        if (Clock::now() - steadySince >= 300ms) return true;
    }
    return false;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * (values.size() - 1))];
}

void ChangeToStream(benchmark::State& state) {
    TPulseSoundService service;
    TPulseSoundService* pulse = &service;
    const TSoundServiceInUse inUse(service);
    if (!PrepareWaveBuffer()) {
        Fail(state, "no wave buffer");
        return;
    }
    pulse->SetDeliveryTap([](const uint8_t*, uint32_t, uint32_t, bool again) {
        const int64_t now = NowNs();
        lastCallbackNs = now;
        if (again) lastRewriteNs = now;
    });
    LoadAmplitudes({0, 100, 70, 100, 78, 100, 79, 100}, {100, 100, 100, 100, 100, 100, 100, 100});
    Frequency = 440;
    Playing = false;
    SynthesizeAndPlay();
    // The start returns before the server answers.
    for (int k = 0; k < 300 && SoundPending(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Playing || SoundPending()) {
        Fail(state,
             "the sound did not start: no sound server reachable "
             "(see the Benchmarks section of README.md)");
        ReleaseWaveBuffer();
        return;
    }
    const bool steady = WaitForSteadyDeliveries();
    if (!steady)
        Fail(state, "the stream never delivered steadily: is the sink's monitor being read?");
    const double queueMs = 1000.0 * pulse->QueueFrames() / SampleRate;
    const int64_t periodUs = 1000000LL * pulse->RequestFrames() / SampleRate;

    // Rewrites fall at random points of the callback cycle, as user changes do.
    std::mt19937 random(1);
    std::uniform_int_distribution<int64_t> pause(0, periodUs);
    std::vector<double> latencies;
    std::vector<double> rewrites;
    int position = 0;
    for (auto _ : state) {
        if (!steady) break;
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        position = (position + 7) % 101;
        SetAmplitude(2, position);
        const int64_t begin = NowNs();
        SynthesizeAndPlay();
        const int64_t end = NowNs();
        // The playing thread runs at a higher priority and may have written
        // the samples over before SynthesizeAndPlay even returns.
        const int64_t written = FirstRewriteSince(begin);
        if (written < 0) {
            Fail(state, "the queued sound was not written over within 1 s of a rewrite");
            break;
        }
        const double us = (written - begin) / 1e3;
        latencies.push_back(us);
        rewrites.push_back((end - begin) / 1e3);
        state.SetIterationTime(us / 1e6);
    }

    StopSound();
    pulse->SetDeliveryTap(nullptr);
    Playing = false;
    ReleaseWaveBuffer();
    if (latencies.empty()) return;
    state.counters["median_us"] = Percentile(latencies, 0.5);
    state.counters["p90_us"] = Percentile(latencies, 0.9);
    state.counters["max_us"] = Percentile(latencies, 1.0);
    state.counters["queue_ms"] = queueMs;
    state.counters["rewrite_us"] = Percentile(rewrites, 0.5);
}
BENCHMARK(ChangeToStream)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// An untick while the sound plays, then the tick that follows it: the stop
// call alone is timed.
void StopWhilePlaying(benchmark::State& state) {
    TPulseSoundService service;
    const TSoundServiceInUse inUse(service);
    LoadAmplitudes({0, 100, 70, 100, 78, 100, 79, 100}, {100, 100, 100, 100, 100, 100, 100, 100});
    Frequency = 440;
    Playing = false;
    if (!PrepareWaveBuffer()) {
        Fail(state, "no wave buffer");
        return;
    }
    SynthesizeAndPlay();
    if (!Playing) {
        Fail(state, "the sound did not start: no sound server reachable");
        ReleaseWaveBuffer();
        return;
    }
    std::vector<double> stops;
    for (auto _ : state) {
        std::this_thread::sleep_for(20ms);
        const auto begin = Clock::now();
        StopSound();
        const auto end = Clock::now();
        Playing = false;
        stops.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        SynthesizeAndPlay();
    }
    StopSound();
    Playing = false;
    ReleaseWaveBuffer();
    state.counters["median_us"] = Percentile(stops, 0.5);
    state.counters["max_us"] = Percentile(stops, 1.0);
}
BENCHMARK(StopWhilePlaying)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
