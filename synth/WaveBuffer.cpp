#include "WaveBuffer.h"

#include <cstring>
#include <new>

#include "LittleEndian.h"

int32_t DataSize = 0;
uint8_t* WaveBuffer = nullptr;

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
    WaveBuffer = new (std::nothrow) uint8_t[HeaderSize + DataSize];
    if (WaveBuffer == nullptr) return false;
    WriteWaveHeader(WaveBuffer, DataSize);
    // The samples are always synthesized before the first start; zero them
    // anyway so that nothing ever reads uninitialised memory.
    std::memset(WaveBuffer + HeaderSize, 0, DataSize);
    return true;
}

void ReleaseWaveBuffer() {
    delete[] WaveBuffer;
    WaveBuffer = nullptr;
}
