#pragma once

#include <cstdint>

// The sound output: endless looped playback of one in-memory wave-file image.
// All methods are called on the user-interface thread.
class SoundService {
public:
    virtual ~SoundService() = default;

    // Starts looping the image (RIFF/WAVE PCM, header included) from the start
    // of its data, again and again until Stop(). The image stays owned by the
    // caller, is read in place while it plays and must outlive the playback.
    // Returns at once: true when the sound runs, false when it was refused.
    virtual bool Start(const uint8_t* image) = 0;

    // Stops whatever this process plays; harmless when nothing plays.
    virtual void Stop() = 0;

    // Bracket a rewrite of the samples of the playing image: between the two
    // calls the audio thread does not read the image, so it never sees a
    // half-written sample. Keep the bracket short: the audio thread waits.
    virtual void BeginRewrite() {}
    virtual void EndRewrite() {}
};

// The service SynthesizeAndPlay and StopSound use. Until one is set, the
// SDL2 service is used. The caller keeps ownership; pass nullptr to go back
// to the SDL2 service.
void SetSoundService(SoundService* service);
SoundService& CurrentSoundService();
