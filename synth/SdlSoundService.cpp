/*
 * Plays a RIFF/WAVE PCM image in an endless loop through an SDL audio device. Start parses the
 * header with ReadPcmHeader, brings up SDL's audio subsystem on first use, records where the data
 * chunk lies, and opens a device whose callback, FillFromSdl, forwards to Deliver on SDL's audio
 * thread. Deliver copies bytes from the data chunk starting at readPos_, wrapping to its start,
 * and then passes the whole buffer to the tap when one is set. Stop closes the device, and
 * BeginRewrite and EndRewrite hold the device lock so that no callback runs between them.
 * Destruction stops playback and shuts the audio subsystem down only when Start brought it up.
 */
#include "SdlSoundService.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "LittleEndian.h"

namespace {

// data points into the caller's image and is not copied.
struct PcmFormat {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    const uint8_t* data = nullptr;
    uint32_t dataBytes = 0;
};

// Reads the RIFF/WAVE header: the "fmt " chunk, then the "data" chunk,
// walking the chunks so that extra ones in between are skipped.
bool ReadPcmHeader(const uint8_t* image, PcmFormat& f) {
    if (std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) return false;
    // The RIFF size counts from byte 8. Chunks are walked while a full 8-byte chunk header fits
    // before that end.
    const uint32_t riffEnd = 8 + GetU32(image + 4);
    bool haveFormat = false;
    for (uint32_t at = 12; at + 8 <= riffEnd;) {
        const uint8_t* chunk = image + at;
        const uint32_t size = GetU32(chunk + 4);
        // Offsets count from the chunk's start, header included: format tag at +8, channels at
        // +10, rate at +12, bits per sample at +22.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (GetU16(chunk + 8) != 1) return false;  // PCM only
            f.channels = GetU16(chunk + 10);
            f.rate = static_cast<int>(GetU32(chunk + 12));
            f.bits = GetU16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            f.data = chunk + 8;
            f.dataBytes = size;
            // The walk ends at "data", so a "fmt " chunk placed after it is never read, and
            // haveFormat stays false.
            break;
        }
        // Chunks are padded to an even size, so a 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    // Two channels of 16 bits give 4 bytes per frame. The bits and channels checks come before the
    // modulo, so frameBytes is never 0 there, and dataBytes_ is never 0 in Deliver's modulo.
    const int frameBytes = f.channels * f.bits / 8;
    return haveFormat && f.data != nullptr && (f.bits == 8 || f.bits == 16) && f.channels > 0 &&
           f.rate > 0 && f.dataBytes >= static_cast<uint32_t>(frameBytes) &&
           f.dataBytes % frameBytes == 0;
}

// SDL calls this on its audio thread, and self is the service passed as userdata in Start.
void SDLCALL FillFromSdl(void* self, Uint8* stream, int length) {
    static_cast<SdlSoundService*>(self)->Deliver(stream, length);
}

}  // namespace

SdlSoundService::~SdlSoundService() {
    Stop();
    // Quits the subsystem only when this service initialised it.
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundService::Start(const uint8_t* image) {
    // Closes any open device first, so starting while playing replaces the old sound.
    Stop();
    PcmFormat format;
    if (image == nullptr || !ReadPcmHeader(image, format)) return false;
    if (!audioUp_) {
        // The hint must be set before the subsystem is initialised to have any effect.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM stay the program's
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        audioUp_ = true;
    }

    data_ = format.data;
    dataBytes_ = format.dataBytes;
    // Playback begins at the first byte of the data chunk.
    readPos_ = 0;

    SDL_AudioSpec want{};
    want.freq = format.rate;
    // WAV stores 16-bit samples as signed little-endian and 8-bit samples as unsigned.
    want.format = format.bits == 16 ? AUDIO_S16LSB : AUDIO_U8;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = DeviceBufferFrames;
    want.callback = &FillFromSdl;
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
    // The device may grant a different buffer size from the one asked for.
    grantedFrames_ = have.samples;
    // SDL opens devices paused, so playback begins only here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSoundService::Stop() {
    if (device_ == 0) return;
    // After this no callback runs, so data_ is no longer read.
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
    grantedFrames_ = 0;
}

void SdlSoundService::BeginRewrite() {
    // With no device open there is no callback to keep out, so nothing is locked.
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlSoundService::EndRewrite() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlSoundService::Deliver(uint8_t* stream, int len) {
    const uint8_t* const delivered = stream;
    const uint32_t startOffset = readPos_;
    auto left = static_cast<uint32_t>(len);
    while (left > 0) {
        // Example: with dataBytes_ 1000, readPos_ 900 and len 256, the first pass copies 100 bytes
        // and wraps to 0, the second copies 156, and readPos_ ends at 156.
        const uint32_t n = std::min(left, dataBytes_ - readPos_);
        std::memcpy(stream, data_ + readPos_, n);
        stream += n;
        left -= n;
        readPos_ = (readPos_ + n) % dataBytes_;
    }
    // The tap receives the whole buffer and the data offset at which it began, before the wrap.
    if (tap_) tap_(delivered, startOffset, static_cast<uint32_t>(len));
}
