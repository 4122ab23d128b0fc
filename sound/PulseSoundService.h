// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "sound/PcmHeader.h"
#include "sound/PriorityInheritingMutex.h"
#include "synth/SoundService.h"

struct pa_context;
struct pa_mainloop_api;
struct pa_time_event;
struct pollfd;
struct timeval;
struct pa_mainloop;
struct pa_stream;

// Looped playback straight on a PulseAudio server (PulseAudio itself, or
// PipeWire's PulseAudio server). One thread of its own runs the connection
// and fills the stream from the image whenever the server asks for a little
// more, so the server always holds a deep queue: the sound survives the
// player, or the server itself, being scheduled late by most of QueueMs.
// The thread also asks to run in real time (MakeThreadRealtime), since on a
// busy machine an ordinary thread is now and then held back for longer than
// that; refused, it plays at normal priority on the queue alone.
// A deep queue need not delay what is heard: a start is written just after
// what the server has already played out, and a rewrite or a stop writes the
// queued sound over again at the same places in the loop (the server rewinds
// its device for what it had taken already), so both are heard within the
// device's own latency.
// The stream stays open between plays and carries silence then, so a stop
// only flips a flag and never waits for the server. Rewrites bracketed by
// BeginRewrite and EndRewrite hold the lock the filling thread takes, so it
// never sees half of one. The owner closes the connection by destroying the
// service.
class TPulseSoundService final : public TSoundService {
public:
    struct TOptions {
        int queueMs = 200;  // sound asked to be kept queued in the server
        int requestMs = 5;  // the server asks for more each time this much has played
        // For tests: replaces the poll() the playing thread waits in, with
        // the same arguments and answer, so that a test can hold the thread
        // or make its wait fail. Called on the playing thread.
        std::function<int(pollfd* fds, unsigned long count, int timeoutMs)> poll;
    };

    TPulseSoundService() : TPulseSoundService(TOptions{}) {}
    explicit TPulseSoundService(TOptions options) : options_(std::move(options)) {}
    ~TPulseSoundService() override;
    TPulseSoundService(const TPulseSoundService&) = delete;
    TPulseSoundService& operator=(const TPulseSoundService&) = delete;

    // Connects at the first start and keeps the stream open afterwards.
    // Never waits for the server: false, and nothing played, only when the
    // header is not 8- or 16-bit PCM or no connection can even be begun;
    // else true, and Pending() while the connection is being made. A
    // connection the server refuses, or loses, makes Lost() true, and the
    // next Start connects afresh.
    bool Start(const uint8_t* image, size_t size) override;
    void Stop() override;
    bool Lost() const override { return lost_; }
    bool Pending() const override;
    void Describe(int32_t frequencyHz) override { frequencyHz_ = frequencyHz; }
    void BeginRewrite() override { mutex_.lock(); }
    void EndRewrite() override;

    // The queue and the request size the server granted, in frames; 0 while
    // not connected.
    int QueueFrames() const { return queueFrames_; }
    int RequestFrames() const { return requestFrames_; }
    // Times the server said the stream ran dry (the player was late): each is
    // heard as a short silence.
    int Underflows() const { return underflows_; }
    // Whether the playing thread was granted real-time scheduling.
    bool Realtime() const { return realtime_; }

    // For tests and measurement: called on the playing thread every time the
    // image is copied out, under the lock, with the bytes delivered and the
    // byte offset in the data chunk they started at. `again` is true when they
    // replace sound already queued (a rewrite): they then end where the next
    // delivery begins. Must not block or throw.
    using DeliveryTap =
        std::function<void(const uint8_t* bytes, uint32_t dataOffset, uint32_t length, bool again)>;
    void SetDeliveryTap(DeliveryTap tap);

private:
    enum class TLink { lkConnecting, lkReady, lkFailed };

    void Connect(const TPcmFormat& format);
    void Disconnect();
    void Run() noexcept;  // the playing thread
    void SetLink(TLink link);
    static void OnContextState(pa_context* context, void* self) noexcept;
    static void OnStreamState(pa_stream* stream, void* self) noexcept;
    static void OnWritable(pa_stream* stream, size_t bytes, void* self) noexcept;
    static void OnStarted(pa_stream* stream, void* self) noexcept;
    static void OnUnderflow(pa_stream* stream, void* self) noexcept;
    static void OnWatch(pa_mainloop_api* api, pa_time_event* event, const timeval* when,
                        void* self) noexcept;
    void ArmWatch(uint64_t due) noexcept;  // the next check, on the real-time clock (usec)
    // Brings the next check forward to just after `when`, unless it comes sooner.
    void ArmWatchBy(std::chrono::steady_clock::time_point when) noexcept;
    // When the last stop's silence has played out: the stream may sleep from then on.
    std::chrono::steady_clock::time_point SettledAt() const noexcept;
    // True when the server's timing is fresh enough to tell what it holds;
    // else asks for it (once) and is false until the answer.
    bool TimingFresh() noexcept;
    // Asks for the server's timing unless already asked; false if it cannot.
    bool AskTiming() noexcept;
    // Says why on the log, then marks the link failed. Playing thread only.
    void Fail(const std::string& what);
    static int OnPoll(pollfd* fds, unsigned long count, int timeoutMs, void* self) noexcept;
    // A piece copied out of the image for the queue's end: where the next
    // one begins, whether it was sound, and for which start.
    struct TPiece {
        uint32_t next = 0;
        bool sound = false;
        uint64_t starts = 0;
    };
    TPiece Fill(uint8_t* out, size_t bytes) noexcept;
    // The stream took the piece: the read position moves on.
    void Confirm(const TPiece& piece, size_t bytes) noexcept;
    // Sound from the read position (or silence) at the queue's end, or just
    // after what the server has played out; false if the stream refused it.
    bool WriteFromImage(size_t bytes, bool afterPlayed) noexcept;
    void Wake();
    void WriteOver() noexcept;
    void Uncork() noexcept;
    // Whether the server plays the stream, so that a start written at its
    // read index is heard from its first sample. Playing thread only.
    bool Running() const noexcept;
    void NameStream() noexcept;  // media.name follows the frequency told
    // At least what the server holds of this stream, its sink's part
    // included, in bytes (UINT64_MAX when not known). Playing thread only.
    uint64_t QueuedBytes() const noexcept;  // the start, rewrite or stop asked for, if any
    uint32_t CopyLoop(uint8_t* out, size_t bytes, uint32_t from) const noexcept;
    // Under the lock: the sound from data offset `from`, which it advances,
    // or silence while nothing plays; true when it was sound.
    bool CopyOut(uint8_t* out, size_t bytes, uint32_t& from, bool again) noexcept;

    TOptions options_;
    TPcmFormat format_;  // the format the stream is opened for; set before the thread runs
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> lost_{false};
    std::atomic<int> queueFrames_{0};
    std::atomic<int> requestFrames_{0};
    std::atomic<int> underflows_{0};
    std::atomic<bool> realtime_{false};
    std::atomic<int32_t> frequencyHz_{0};  // as told by Describe
    int32_t namedHz_ = -1;                 // the frequency the stream is named for; playing thread

    // The connection, touched by the playing thread only once it runs.
    pa_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* watch_ = nullptr;  // the hang check, every WatchMs
    uint64_t watchDue_ = 0;           // when it comes next (usec)
    bool timingAsked_ = false;        // a timing query under way
    // The connection has failed: told to the window once the thread has let
    // go of it, so that the next start never waits for that clean-up.
    bool failing_ = false;
    std::chrono::steady_clock::time_point heard_{};       // the server's last request or answer
    std::chrono::steady_clock::time_point silencedAt_{};  // the last stop's silence went in
    bool corked_ = false;                                 // the stream sleeps between plays
    // The server said the stream plays: started, and neither corked nor run
    // dry since. Until then a start waits, from waitingSince_ on.
    bool running_ = false;
    std::chrono::steady_clock::time_point waitingSince_{};

    mutable std::mutex linkMutex_;
    std::condition_variable linkChanged_;
    TLink link_ = TLink::lkConnecting;

    // Guarded by mutex_: what the playing thread copies out.
    TPriorityInheritingMutex mutex_;
    bool playing_ = false;
    uint8_t silence_ = 0;
    const uint8_t* data_ = nullptr;
    uint32_t dataBytes_ = 0;
    uint32_t readPos_ = 0;  // data offset of the next byte written at the queue's end
    // The data chunk's size field in the image, and its value at the start:
    // a rewrite that changes it comes with a new start.
    const uint8_t* sizeField_ = nullptr;
    uint32_t startedSize_ = 0;
    uint64_t starts_ = 0;  // starts so far
    // Bytes of sound written since silence, or a start, last went over the
    // queue: a start resets it only once written, so that a stop that comes
    // before still writes over them.
    uint64_t soundBytes_ = 0;
    size_t queueBytes_ = 0;        // the queue asked for, in bytes; set before the thread runs
    size_t startBytes_ = 0;        // the queue granted, in bytes; playing thread only
    bool startAsked_ = false;      // a start not yet written into the stream
    bool writeOverAsked_ = false;  // queued sound to write over: rewritten or stopped
    DeliveryTap tap_;
};
