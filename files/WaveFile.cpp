// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WaveFile.h"

#include <algorithm>
#include <vector>

#include "files/SafeFile.h"
#include "synth/LittleEndian.h"
#include "synth/MessageText.h"
#include "synth/Messages.h"
#include "synth/Synthesis.h"

const char* const WriteCancelled = PALVOS_TEXT("WaveFile", "exportation annulée");

namespace {

// Progress is reported at most once per SampleRate samples written.
constexpr int64_t ProgressEverySamples = SampleRate;  // one report per second of sound

}  // namespace

bool WriteLoopWave(const std::string& path, const std::array<int16_t, SampleCount>& loop,
                   int64_t sampleCount, std::string& error, const TWriteProgress& progress) {
    return WriteLoopWave(path, loop.data(), SampleCount, sampleCount, error, progress);
}

bool WriteLoopWave(const std::string& path, const int16_t* loop, int loopLength,
                   int64_t sampleCount, std::string& error, const TWriteProgress& progress) {
    // The data size field is 32 bits; far beyond any export duration.
    if (sampleCount < 0 || sampleCount * 2 > INT32_MAX - HeaderSize) {
        error = Fill(Message("WaveFile", "Impossible d'écrire %1 : durée hors limites."),
                     {Quoted(path)});
        return false;
    }
    uint8_t header[HeaderSize];
    WriteWaveHeader(header, static_cast<int32_t>(sampleCount * 2));
    // The loop is turned into little-endian bytes once, through its uint16_t bit pattern, and that
    // same block is written again and again.
    std::vector<uint8_t> block(static_cast<size_t>(loopLength) * 2);
    for (size_t i = 0; i < block.size() / 2; ++i)
        PutU16(block.data() + 2 * i, static_cast<uint16_t>(loop[i]));

    TSafeFile file(path);
    // Write is reached only if Open succeeded.
    bool ok = file.Open() && file.Write(header, sizeof header);
    int64_t reported = 0;
    // Whole copies of the block are written and the last copy is cut short. With loopLength 100
    // and sampleCount 250, the writes are 100, 100 and 50 samples.
    for (int64_t done = 0; ok && done < sampleCount; done += loopLength) {
        // The first report comes once `done` has reached one second of samples. Because `done`
        // moves by whole loops, a report falls at the first loop boundary past each second.
        // Returning on cancel skips Commit.
        if (progress && done - reported >= ProgressEverySamples) {
            reported = done;
            if (!progress(done, sampleCount)) {
                error = Fill(Message("WaveFile", "Impossible d'écrire %1 : %2."),
                             {Quoted(path), Message("WaveFile", WriteCancelled)});
                return false;  // the temporary file goes with `file`
            }
        }
        const int64_t count = std::min<int64_t>(loopLength, sampleCount - done);
        ok = file.Write(block.data(), static_cast<size_t>(count) * 2);
    }
    // Commit runs only when every write succeeded. Any failure, Open's included, takes its message
    // from the TSafeFile.
    ok = ok && file.Commit();
    if (!ok) error = file.Error();
    return ok;
}

std::vector<int16_t> ExportLoop(const TWaveSetting& setting, bool seamless) {
    const int length = seamless ? LoopSampleCount(setting.Frequency) : SampleCount;
    std::vector<int16_t> loop(static_cast<size_t>(length));
    ComputeSamples(setting.Amplitudes, setting.Frequency, loop.data(), length);
    return loop;
}

bool CheckExportSteps(const std::string& path, int steps, std::string& error) {
    if (steps >= 1 && steps <= MaxExportSteps) return true;
    error = Fill(Message("WaveFile",
                         "Impossible d'écrire %1 : la durée doit aller de 0,1 s à 10 "
                         "minutes par pas de 0,1 s."),
                 {Quoted(path)});
    return false;
}

bool ExportWave(const std::string& path, const TWaveSetting& setting, int steps, std::string& error,
                const TWriteProgress& progress, bool seamless) {
    if (!CheckExportSteps(path, steps, error)) return false;
    const std::vector<int16_t> loop = ExportLoop(setting, seamless);
    return WriteLoopWave(path, loop.data(), static_cast<int>(loop.size()),
                         static_cast<int64_t>(steps) * SamplesPerExportStep, error, progress);
}
