#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <cstdint>

#include "SoundService.h"

// Looped playback on SDL2's audio subsystem (PulseAudio, PipeWire, ALSA).
// The audio callback reads the image's samples in place, wrapping from the
// end of the data chunk to its start; rewrites bracketed by BeginRewrite and
// EndRewrite hold SDL's device lock, so the callback never sees half of one.
class SdlSoundService final : public SoundService {
public:
    static constexpr int DeviceBufferFrames = 512;  // asked of the device, ~11.6 ms at 44100 Hz

    SdlSoundService() = default;
    ~SdlSoundService() override;
    SdlSoundService(const SdlSoundService&) = delete;
    SdlSoundService& operator=(const SdlSoundService&) = delete;

    // Reads rate, channels and bits from the image's own header. Starting
    // while playing replaces the old sound. False, and nothing opened, when
    // the header is not PCM or no output device can be opened; the next
    // Start tries the sound system afresh.
    bool Start(const uint8_t* image) override;
    void Stop() override;
    void BeginRewrite() override;
    void EndRewrite() override;

    // For latency measurement: the number of callbacks run so far, and the
    // steady-clock time (ns) at which the latest one began. Any thread.
    uint64_t CallbackCount() const { return callbacks_.load(); }
    int64_t LastCallbackNs() const { return lastCallbackNs_.load(); }
    // Frames per callback the device granted; 0 when not playing.
    int GrantedFrames() const { return grantedFrames_; }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    bool audioUp_ = false;  // SDL's audio subsystem initialised by us
    int grantedFrames_ = 0;

    // Touched by the audio thread under the device lock, and by Start before
    // the device runs.
    const uint8_t* data_ = nullptr;
    uint32_t dataBytes_ = 0;
    uint32_t readPos_ = 0;

    std::atomic<uint64_t> callbacks_{0};
    std::atomic<int64_t> lastCallbackNs_{0};
};
