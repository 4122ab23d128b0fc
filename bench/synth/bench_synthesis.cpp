// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one SynthesizeAndPlay rewrite while playing, for the two kinds of
// change the window makes: an amplitude (sines and cosines reused) and a
// frequency (sines and cosines recomputed). Sound goes to a silent service.
#include <benchmark/benchmark.h>

#include "synth/SoundService.h"
#include "synth/Synthesis.h"

namespace {

class NullService final : public TSoundService {
public:
    bool Start(const uint8_t*, size_t) override { return true; }
    void Stop() override {}
};

NullService service;

void StartPlaying() {
    SetSoundService(&service);
    PrepareWaveBuffer();
    LoadAmplitudes({0, 100, 70, 100, 78, 100, 79, 100}, {100, 100, 100, 100, 100, 100, 100, 100});
    Frequency = 440;
    Playing = false;
    SynthesizeAndPlay();
}

void AmplitudeChange(benchmark::State& state) {
    StartPlaying();
    int position = 0;
    for (auto _ : state) {
        position = (position + 7) % 101;
        SetAmplitude(2, position);
        SynthesizeAndPlay();
    }
}
BENCHMARK(AmplitudeChange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void FrequencyChange(benchmark::State& state) {
    StartPlaying();
    int32_t f = 440;
    for (auto _ : state) {
        f = f == 440 ? 441 : 440;
        Frequency = f;
        SynthesizeAndPlay();
    }
}
BENCHMARK(FrequencyChange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
