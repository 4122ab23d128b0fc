#pragma once

#include <cstdint>

// The wave-file image that is synthesized into and played: a 44-byte
// RIFF/WAVE PCM header, then 0.1 s of 16-bit mono samples.

constexpr int SampleRate = 44100;  // samples per second
constexpr int ChannelCount = 1;
constexpr int BitsPerSample = 16;
constexpr int SampleCount = 4410;  // samples per buffer (0.1 s)
constexpr int HeaderSize = 44;     // bytes before the first sample
constexpr int FullScale = 32767;
constexpr int ImageSize = HeaderSize + SampleCount * 2;  // 8864 bytes

extern int32_t DataSize;  // byte length of the samples: 8820 once prepared
extern uint8_t*
    WaveBuffer;  // the image; nullptr before PrepareWaveBuffer and after ReleaseWaveBuffer

// Writes the canonical PCM header for `dataSize` bytes of samples into image[0..43].
void WriteWaveHeader(uint8_t* image, int32_t dataSize);

// Allocates the image and writes its header. Returns false if it could not be
// allocated; WaveBuffer then stays nullptr and nothing is ever synthesized.
bool PrepareWaveBuffer();

// Fills the samples from Amplitudes and Frequency, then starts the loop if it
// is not playing yet (Playing := whether the start succeeded). Does nothing
// when there is no image (not prepared, or already released).
void SynthesizeAndPlay();

// The service's stop call. Leaves Playing as it is.
void StopSound();

// Called every second or so while the listen box is ticked: notices a sound
// output lost while playing (Playing := false) and, while nothing plays,
// tries to start the current setting again. Returns Playing.
bool KeepSoundGoing();

// Releases the image. A second call does nothing.
void ReleaseWaveBuffer();
