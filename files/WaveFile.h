// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "synth/WaveBuffer.h"
#include "synth/WaveSetting.h"

// Sound export: a standard RIFF/WAVE PCM file, 16-bit mono 44 100 Hz, holding
// exactly what the loop plays: the 4410 samples of a setting (or the seamless
// loop's whole periods) over and over, the last repetition cut at the duration.

constexpr int ExportStepsPerSecond = 10;  // durations go in 0.1 s steps
constexpr int DefaultExportSteps = 50;    // 5 s
constexpr int MaxExportSteps = 6000;      // 10 minutes
constexpr int SamplesPerExportStep = SampleRate / ExportStepsPerSecond;

// Told the samples written so far and the total, now and then during a long
// write; returns false to stop it, which then fails with nothing written.
// Called on the writing thread.
using TWriteProgress = std::function<bool(int64_t done, int64_t total)>;

// The error of a write stopped by its progress function.
extern const char* const WriteCancelled;

// Writes `sampleCount` samples of `loop` repeated to `path`, safely (see
// TSafeFile). False with `error` (French, naming the file) on failure. Any
// thread: it only reads `loop`.
bool WriteLoopWave(const std::string& path, const std::array<int16_t, SampleCount>& loop,
                   int64_t sampleCount, std::string& error, const TWriteProgress& progress = {});
// The same for a loop of `loopLength` samples (1 .. MaxSampleCount).
bool WriteLoopWave(const std::string& path, const int16_t* loop, int loopLength,
                   int64_t sampleCount, std::string& error, const TWriteProgress& progress = {});

// Synthesizes `setting` with the program's own synthesis and writes `steps`
// tenths of a second of it (1 .. MaxExportSteps) to `path`; `seamless` repeats
// the seamless loop (LoopSampleCount) instead of the 0.1 s one. User-interface
// thread only (synthesis tables).
bool ExportWave(const std::string& path, const TWaveSetting& setting, int steps, std::string& error,
                const TWriteProgress& progress = {}, bool seamless = false);

// The loop of `setting` as the export repeats it: the 0.1 s loop, or with
// `seamless` the seamless one (LoopSampleCount samples). User-interface thread
// only (synthesis tables).
std::vector<int16_t> ExportLoop(const TWaveSetting& setting, bool seamless = false);

// Whether `steps` is an export duration (1 .. MaxExportSteps); if not, `error`
// says so for the file at `path`.
bool CheckExportSteps(const std::string& path, int steps, std::string& error);
