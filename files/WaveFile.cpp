#include "WaveFile.h"

#include <algorithm>
#include <vector>

#include "LittleEndian.h"
#include "SafeFile.h"
#include "Synthesis.h"

bool WriteLoopWave(const std::string& path, const std::array<int16_t, SampleCount>& loop,
                   int64_t sampleCount, std::string& error) {
    return WriteLoopWave(path, loop.data(), SampleCount, sampleCount, error);
}

bool WriteLoopWave(const std::string& path, const int16_t* loop, int loopLength,
                   int64_t sampleCount, std::string& error) {
    // The data size field is 32 bits; far beyond any export duration.
    if (sampleCount < 0 || sampleCount * 2 > INT32_MAX - HeaderSize) {
        error = "Impossible d'écrire « " + path + " » : durée hors limites.";
        return false;
    }
    uint8_t header[HeaderSize];
    WriteWaveHeader(header, static_cast<int32_t>(sampleCount * 2));
    std::vector<uint8_t> block(static_cast<size_t>(loopLength) * 2);
    for (size_t i = 0; i < block.size() / 2; ++i)
        PutU16(block.data() + 2 * i, static_cast<uint16_t>(loop[i]));

    TSafeFile file(path);
    bool ok = file.Open() && file.Write(header, sizeof header);
    for (int64_t done = 0; ok && done < sampleCount; done += loopLength) {
        const int64_t count = std::min<int64_t>(loopLength, sampleCount - done);
        ok = file.Write(block.data(), static_cast<size_t>(count) * 2);
    }
    ok = ok && file.Commit();
    if (!ok) error = file.Error();
    return ok;
}

bool ExportWave(const std::string& path, const TWaveSetting& setting, int steps, std::string& error,
                bool seamless) {
    if (steps < 1 || steps > MaxExportSteps) {
        error = "Impossible d'écrire « " + path +
                " » : la durée doit aller de 0,1 s à 10 minutes par pas de 0,1 s.";
        return false;
    }
    const int length = seamless ? LoopSampleCount(setting.Frequency) : SampleCount;
    std::vector<int16_t> loop(static_cast<size_t>(length));
    ComputeSamples(setting.Amplitudes, setting.Frequency, loop.data(), length);
    return WriteLoopWave(path, loop.data(), length,
                         static_cast<int64_t>(steps) * SamplesPerExportStep, error);
}
