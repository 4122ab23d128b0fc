// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/WaveBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>

#include "synth/LittleEndian.h"

int32_t DataSize = 0;
uint8_t* WaveBuffer = nullptr;
bool SeamlessLoop = false;

int LoopSampleCount(int32_t frequency) {
    // One period lasts 44100 / |f| samples; the shortest whole number of them
    // that is a whole number of samples is 44100 / gcd(|f|, 44100). 64 bits:
    // |INT32_MIN| does not fit in 32.
    const int64_t f = std::llabs(static_cast<int64_t>(frequency));
    if (f == 0) return SampleCount;
    const int64_t step = SampleRate / std::gcd(f, int64_t{SampleRate});
    return static_cast<int>((SampleCount + step - 1) / step * step);
}

int CurrentLoopLength(int32_t frequency) {
    return SeamlessLoop ? LoopSampleCount(frequency) : SampleCount;
}

void WriteWaveHeader(uint8_t* image, int32_t dataSize) {
    constexpr int blockAlign = ChannelCount * BitsPerSample / 8;
    std::memcpy(image + 0, "RIFF", 4);
    PutU32(image + 4, static_cast<uint32_t>(dataSize) + 36);
    std::memcpy(image + 8, "WAVE", 4);
    std::memcpy(image + 12, "fmt ", 4);
    PutU32(image + 16, 16);
    PutU16(image + 20, 1);  // PCM
    PutU16(image + 22, ChannelCount);
    PutU32(image + 24, SampleRate);
    PutU32(image + 28, SampleRate * blockAlign);
    PutU16(image + 32, blockAlign);
    PutU16(image + 34, BitsPerSample);
    std::memcpy(image + 36, "data", 4);
    PutU32(image + 40, static_cast<uint32_t>(dataSize));
}

bool PrepareWaveBuffer() {
    if (WaveBuffer != nullptr) return true;
    DataSize = SampleCount * 2;
    // Room for the longest loop, so that a length change never moves the
    // image while the sound reads it.
    WaveBuffer = new (std::nothrow) uint8_t[MaxImageSize];
    if (WaveBuffer == nullptr) return false;
    WriteWaveHeader(WaveBuffer, DataSize);
    // The samples are always synthesized before the first start; zero them
    // anyway so that nothing ever reads uninitialised memory.
    std::memset(WaveBuffer + HeaderSize, 0, MaxImageSize - HeaderSize);
    return true;
}

void ReleaseWaveBuffer() {
    delete[] WaveBuffer;
    WaveBuffer = nullptr;
}
