// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The sound output: endless looped playback of one in-memory wave-file image.
// All methods are called on the user-interface thread; an implementation may
// play on a thread of its own.
class TSoundService {
public:
    virtual ~TSoundService() = default;

    // Starts looping the `size`-byte image (RIFF/WAVE PCM, header included)
    // from the first sample of its data, again and again until Stop(). The
    // image stays owned by the caller, is read in place while it plays and
    // must outlive the playback. Returns at once: true when the sound runs
    // or will as soon as the output answers (Pending()), false when it was
    // refused.
    virtual bool Start(const uint8_t* image, size_t size) = 0;

    // Stops whatever this process plays; harmless when nothing plays. Returns
    // at once; after it the image is no longer read.
    virtual void Stop() = 0;

    // True once a started sound has stopped on its own (the output went away).
    // The next Start tries the sound system afresh.
    virtual bool Lost() const { return false; }

    // True while a start was accepted but cannot be heard: the output is
    // still being reached (the sound then begins at its first sample), or
    // has failed since (Lost() tells, and the next Start tries again).
    virtual bool Pending() const { return false; }

    // The setting's frequency in Hz, for the output to name what it plays
    // (a mixer shows it); told before each start and rewrite.
    virtual void Describe(int32_t /*frequencyHz*/) {}

    // Bracket a rewrite of the samples of the playing image: between the two
    // calls the audio thread does not read the image, so it never sees a
    // half-written sample. Keep the bracket short: the audio thread waits.
    // Use TRewriteBracket rather than calling these in pairs.
    virtual void BeginRewrite() {}
    virtual void EndRewrite() {}
};

// Holds a service's rewrite bracket for its own lifetime, so that an error
// escaping the rewrite never leaves the audio thread locked out.
class TRewriteBracket final {
public:
    explicit TRewriteBracket(TSoundService& service) : service_(service) {
        service_.BeginRewrite();
    }
    ~TRewriteBracket() { service_.EndRewrite(); }
    TRewriteBracket(const TRewriteBracket&) = delete;
    TRewriteBracket& operator=(const TRewriteBracket&) = delete;

private:
    TSoundService& service_;
};

// The service SynthesizeAndPlay and StopSound use; none until the program
// entry (or a test) sets one, and without one nothing plays. The caller
// keeps ownership; pass nullptr before the service is destroyed.
void SetSoundService(TSoundService* service);
TSoundService* CurrentSoundService();

// Makes `service` the current one for its own lifetime, and none after it, so
// that the core never keeps a destroyed service.
class TSoundServiceInUse final {
public:
    explicit TSoundServiceInUse(TSoundService& service) { SetSoundService(&service); }
    ~TSoundServiceInUse() { SetSoundService(nullptr); }
    TSoundServiceInUse(const TSoundServiceInUse&) = delete;
    TSoundServiceInUse& operator=(const TSoundServiceInUse&) = delete;
};
