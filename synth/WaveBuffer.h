// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The wave-file image that is synthesized into and played: a 44-byte
// RIFF/WAVE PCM header, then the loop of 16-bit mono samples: 0.1 s, or with
// SeamlessLoop a whole number of periods of up to 1 s.

constexpr int SampleRate = 44100;  // samples per second
constexpr int ChannelCount = 1;
constexpr int BitsPerSample = 16;
constexpr int SampleCount = 4410;  // samples per buffer (0.1 s)
constexpr int HeaderSize = 44;     // bytes before the first sample
constexpr int FullScale = 32767;
constexpr int ImageSize = HeaderSize + SampleCount * 2;  // 8864 bytes
constexpr int MaxSampleCount = SampleRate;               // the longest loop: 1 s
constexpr int MaxImageSize = HeaderSize + MaxSampleCount * 2;

// "Boucle sans saut": while true, the loop holds the fewest whole periods of
// the fundamental that last at least 0.1 s (LoopSampleCount); while false,
// always SampleCount samples. Off at start. User-interface thread only.
extern bool SeamlessLoop;

// The smallest multiple of 44100 / gcd(|frequency|, 44100) samples that is at
// least SampleCount: 4410 for every multiple of 10 Hz (and for 0 Hz), at most
// 44100 (1 s) for any other frequency.
int LoopSampleCount(int32_t frequency);

// The loop length the synthesis uses now for `frequency`, in samples.
int CurrentLoopLength(int32_t frequency);

// Byte length of the samples, as the header states it: 8820 once prepared,
// twice the loop length after each synthesis.
extern int32_t DataSize;
// The image, room for MaxSampleCount samples; nullptr before PrepareWaveBuffer
// and after ReleaseWaveBuffer.
extern uint8_t* WaveBuffer;

// Writes the canonical PCM header for `dataSize` bytes of samples into image[0..43].
void WriteWaveHeader(uint8_t* image, int32_t dataSize);

// Allocates the image and writes its header. Returns false if it could not be
// allocated; WaveBuffer then stays nullptr and nothing is ever synthesized.
bool PrepareWaveBuffer();

// Releases the image. A second call does nothing.
void ReleaseWaveBuffer();
