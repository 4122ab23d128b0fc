#pragma once

#include <cstdint>
#include <functional>

#include "PcmHeader.h"
#include "SoundService.h"

// Looped playback on SDL2's audio subsystem (PulseAudio, PipeWire, ALSA).
// The device is opened at the first Start and then stays open: between plays
// the audio callback writes silence, so Stop only flips a flag under the
// device lock and never waits for the sound server to play out its queue.
// The callback reads the image's samples in place, wrapping from the end of
// the data chunk to its start; rewrites bracketed by BeginRewrite and
// EndRewrite hold SDL's device lock, so the callback never sees half of one.
// The owner shuts SDL's audio down by destroying the service.
class SdlSoundService final : public SoundService {
public:
    struct Options {
        // Frames per callback asked of the device; the server keeps about as
        // much queued, so this is both the latency and the tolerance to the
        // audio thread being scheduled late. 1024 frames: ~23 ms at 44100 Hz.
        int deviceFrames = 1024;
        // Run the audio thread under real-time scheduling (SCHED_FIFO) where
        // the process may (RLIMIT_RTPRIO, or root); when refused, or false,
        // it runs at SDL's raised ordinary priority.
        bool realtime = true;
    };

    SdlSoundService() : SdlSoundService(Options{}) {}
    explicit SdlSoundService(Options options);
    ~SdlSoundService() override;
    SdlSoundService(const SdlSoundService&) = delete;
    SdlSoundService& operator=(const SdlSoundService&) = delete;

    // Reads rate, channels and bits from the image's own header. Starting
    // while playing replaces the old sound. False, and nothing played, when
    // the header is not PCM or no output device can be opened; the next
    // Start tries the sound system afresh.
    bool Start(const uint8_t* image, size_t size) override;
    void Stop() override;
    bool Lost() const override;
    void BeginRewrite() override;
    void EndRewrite() override;

    // Frames per callback the device granted; 0 while no device is open.
    int GrantedFrames() const { return grantedFrames_; }

    // For tests and measurement: called on the audio thread at the end of
    // every callback that plays the image, under the device lock, with the
    // bytes it delivered and the byte offset in the data chunk they started
    // at. Must not block or throw.
    using DeliveryTap =
        std::function<void(const uint8_t* bytes, uint32_t dataOffset, uint32_t length)>;
    void SetDeliveryTap(DeliveryTap tap);

private:
    static void Fill(void* self, uint8_t* stream, int length) noexcept;
    // Audio thread, under the device lock: fills `length` bytes of the
    // device's buffer from the image, wrapping at the end of its data, or
    // with silence while stopped.
    void Deliver(uint8_t* stream, int length) noexcept;
    bool Open(const PcmFormat& format);
    void Close();

    Options options_;
    uint32_t device_ = 0;   // SDL's audio device id; 0 when none is open
    bool audioUp_ = false;  // SDL's audio subsystem initialised by us
    int grantedFrames_ = 0;
    PcmFormat opened_;  // the format the open device was asked for

    // Touched by the audio thread under the device lock, and by the window
    // thread under it or while no device is open.
    bool playing_ = false;
    bool threadTuned_ = false;  // the audio thread's scheduling is set
    uint8_t silence_ = 0;
    const uint8_t* data_ = nullptr;
    uint32_t dataBytes_ = 0;
    uint32_t readPos_ = 0;
    DeliveryTap tap_;
};
