#pragma once

#include <cstdint>
#include <functional>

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

    // Frames per callback the device granted; 0 when not playing.
    int GrantedFrames() const { return grantedFrames_; }

    // For tests and measurement: called on the audio thread at the end of
    // every callback, still under the device lock, with the bytes it delivered
    // and the byte offset in the data chunk they started at. Must not block.
    // Set it while stopped.
    using DeliveryTap =
        std::function<void(const uint8_t* bytes, uint32_t dataOffset, uint32_t length)>;
    void SetDeliveryTap(DeliveryTap tap) { tap_ = std::move(tap); }

    // Audio thread, under the device lock: fills `length` bytes of the
    // device's buffer from the image, wrapping at the end of its data.
    void Deliver(uint8_t* stream, int length);

private:
    uint32_t device_ = 0;   // SDL's audio device id; 0 when none is open
    bool audioUp_ = false;  // SDL's audio subsystem initialised by us
    int grantedFrames_ = 0;

    // Touched by the audio thread under the device lock, and by Start before
    // the device runs.
    const uint8_t* data_ = nullptr;
    uint32_t dataBytes_ = 0;
    uint32_t readPos_ = 0;

    DeliveryTap tap_;
};
