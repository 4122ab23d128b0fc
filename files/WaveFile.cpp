#include "WaveFile.h"

#include <algorithm>
#include <vector>

#include "LittleEndian.h"
#include "Messages.h"
#include "SafeFile.h"
#include "Synthesis.h"

bool WriteLoopWave(const std::string& path, const std::array<int16_t, SampleCount>& loop,
                   int64_t sampleCount, std::string& error) {
    // The data size field is 32 bits; far beyond any export duration.
    if (sampleCount < 0 || sampleCount * 2 > INT32_MAX - HeaderSize) {
        error =
            Fill(Message("WaveFile", "Impossible d'écrire « %1 » : durée hors limites."), {path});
        return false;
    }
    uint8_t header[HeaderSize];
    WriteWaveHeader(header, static_cast<int32_t>(sampleCount * 2));
    uint8_t block[SampleCount * 2];
    for (size_t i = 0; i < SampleCount; ++i) PutU16(block + 2 * i, static_cast<uint16_t>(loop[i]));

    TSafeFile file(path);
    bool ok = file.Open() && file.Write(header, sizeof header);
    for (int64_t done = 0; ok && done < sampleCount; done += SampleCount) {
        const int64_t count = std::min<int64_t>(SampleCount, sampleCount - done);
        ok = file.Write(block, static_cast<size_t>(count) * 2);
    }
    ok = ok && file.Commit();
    if (!ok) error = file.Error();
    return ok;
}

bool ExportWave(const std::string& path, const TWaveSetting& setting, int steps,
                std::string& error) {
    if (steps < 1 || steps > MaxExportSteps) {
        error = Fill(Message("WaveFile",
                             "Impossible d'écrire « %1 » : la durée doit aller de 0,1 s à 10 "
                             "minutes par pas de 0,1 s."),
                     {path});
        return false;
    }
    std::array<int16_t, SampleCount> loop;
    ComputeSamples(setting.Amplitudes, setting.Frequency, loop);
    return WriteLoopWave(path, loop, static_cast<int64_t>(steps) * SamplesPerExportStep, error);
}
