#include "SdlSoundService.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cstring>

namespace {

// Low among real-time priorities: above every ordinary thread, below the
// sound server's and the kernel's own real-time threads.
constexpr int RealtimePriority = 4;

// SDL's device lock as a scope guard; nothing when no device is open.
class DeviceLock final {
public:
    explicit DeviceLock(uint32_t device) : device_(device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    uint32_t device_;
};

bool SameFormat(const PcmFormat& a, const PcmFormat& b) {
    return a.rate == b.rate && a.channels == b.channels && a.bits == b.bits;
}

}  // namespace

SdlSoundService::SdlSoundService(Options options) : options_(options) {}

SdlSoundService::~SdlSoundService() {
    Close();
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundService::Start(const uint8_t* image, size_t size) {
    PcmFormat format;
    if (!ReadPcmHeader(image, size, format)) {
        Stop();
        return false;
    }
    if (device_ != 0 && (Lost() || !SameFormat(format, opened_))) Close();
    if (device_ == 0 && !Open(format)) return false;
    DeviceLock lock(device_);
    data_ = format.data;
    dataBytes_ = format.dataBytes;
    readPos_ = 0;
    playing_ = true;
    return true;
}

bool SdlSoundService::Open(const PcmFormat& format) {
    if (!audioUp_) {
        // SDL's audio brings up its event subsystem, which would otherwise
        // catch SIGINT and SIGTERM for an event loop this program never runs.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        audioUp_ = true;
    }
    playing_ = false;
    threadTuned_ = !options_.realtime;
    SDL_AudioSpec want{};
    want.freq = format.rate;
    want.format = format.bits == 16 ? AUDIO_S16LSB : AUDIO_U8;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = static_cast<Uint16>(options_.deviceFrames);
    want.callback = &SdlSoundService::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        // Let the next start probe the drivers again: a sound server that
        // comes up later is then found.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioUp_ = false;
        return false;
    }
    opened_ = format;
    silence_ = have.silence;
    grantedFrames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSoundService::Close() {
    if (device_ == 0) return;
    const bool lost = Lost();
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
    grantedFrames_ = 0;
    playing_ = false;
    if (lost) {
        // A server that went away leaves SDL's connection to it dead: the
        // next start connects afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioUp_ = false;
    }
}

void SdlSoundService::Stop() {
    DeviceLock lock(device_);
    playing_ = false;
}

bool SdlSoundService::Lost() const {
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SdlSoundService::BeginRewrite() {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlSoundService::EndRewrite() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlSoundService::SetDeliveryTap(DeliveryTap tap) {
    DeviceLock lock(device_);
    tap_ = std::move(tap);
}

void SdlSoundService::Fill(void* self, uint8_t* stream, int length) noexcept {
    static_cast<SdlSoundService*>(self)->Deliver(stream, length);
}

void SdlSoundService::Deliver(uint8_t* stream, int len) noexcept {
    if (!threadTuned_) {
        // SDL asks for real time only through rtkit over D-Bus; where the
        // process may set it itself (RLIMIT_RTPRIO, or root) it is set here,
        // once. Refused, the thread keeps SDL's raised ordinary priority.
        // Reset on fork, so that no child inherits it.
        sched_param param{};
        param.sched_priority = RealtimePriority;
        sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param);
        threadTuned_ = true;
    }
    if (!playing_) {
        std::memset(stream, silence_, static_cast<size_t>(len));
        return;
    }
    const uint8_t* const delivered = stream;
    const uint32_t startOffset = readPos_;
    auto left = static_cast<uint32_t>(len);
    while (left > 0) {
        const uint32_t n = std::min(left, dataBytes_ - readPos_);
        std::memcpy(stream, data_ + readPos_, n);
        stream += n;
        left -= n;
        readPos_ = (readPos_ + n) % dataBytes_;
    }
    if (tap_) tap_(delivered, startOffset, static_cast<uint32_t>(len));
}
