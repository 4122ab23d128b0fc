// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/PulseSoundService.h"

#include <poll.h>
#include <pulse/pulseaudio.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "sound/RealtimeThread.h"
#include "sound/SoundLog.h"
#include "synth/LittleEndian.h"

namespace {

// While the stream plays, the server asks for sound every request; a check
// every WatchMs takes it for hung (stopped, or stuck) and the link for lost
// once it has said nothing for HangMs. Only when it has asked for nothing for
// QuietMs (after a start, the queue it was given may last a while) does the
// check ask it for its timing, whose answer says it still runs.
// A check that comes more than LateMs late finds the playing thread itself
// held up, with the server's requests still unread: it looks again shortly.
constexpr pa_usec_t WatchMs = 500;
constexpr int HangMs = 1200;
constexpr int QuietMs = 400;
constexpr pa_usec_t LateMs = 100;
constexpr pa_usec_t AgainMs = 20;
// A stop's silence has played out SettleMs past the queue: the stream may sleep.
constexpr int SettleMs = 250;
// What the server holds is taken from its timing when that is at most
// FreshMs old; an older one is asked for again before a write-over.
constexpr pa_usec_t FreshMs = 250;

// A new or woken stream is mixed in by a rewind of the sink, which can pass
// over its first milliseconds; so a start waits for the server to say the
// stream plays, and goes in all the same after this long without a word.
constexpr auto StartedWait = std::chrono::milliseconds(100);

bool SameFormat(const TPcmFormat& a, const TPcmFormat& b) {
    return a.rate == b.rate && a.channels == b.channels && a.bits == b.bits;
}

// The stream's name in mixers: the program and the frequency it plays.
std::string MediaName(int32_t hz) {
    return hz > 0 ? "Palvos \u2014 " + std::to_string(hz) + " Hz" : std::string("Palvos");
}

pa_sample_spec SpecOf(const TPcmFormat& f) {
    pa_sample_spec spec{};
    spec.format = f.bits == 16 ? PA_SAMPLE_S16LE : PA_SAMPLE_U8;
    spec.rate = static_cast<uint32_t>(f.rate);
    spec.channels = static_cast<uint8_t>(f.channels);
    return spec;
}

// Writes `bytes` into the stream at `offset` by `seek`, in as many pieces as
// the server's memory blocks need: each made by `make(out, n)` and, once the
// stream has taken it, confirmed by `done(n)`. False when the stream refused
// a piece (the connection is then no good).
template <typename Make, typename Done>
bool WriteInPieces(pa_stream* stream, size_t bytes, int64_t offset, pa_seek_mode_t seek, Make make,
                   Done done) {
    const size_t frame = pa_frame_size(pa_stream_get_sample_spec(stream));
    while (bytes >= frame) {
        void* buffer = nullptr;
        size_t n = bytes;
        if (pa_stream_begin_write(stream, &buffer, &n) < 0 || buffer == nullptr) return false;
        n = std::min(n, bytes) / frame * frame;
        if (n == 0) {
            pa_stream_cancel_write(stream);
            return false;
        }
        make(static_cast<uint8_t*>(buffer), n);
        if (pa_stream_write(stream, buffer, n, nullptr, offset, seek) < 0) return false;
        done(n);
        bytes -= n;
        offset = 0;  // the next piece follows this one
        seek = PA_SEEK_RELATIVE;
    }
    return true;
}

template <typename Make>
bool WriteInPieces(pa_stream* stream, size_t bytes, int64_t offset, pa_seek_mode_t seek,
                   Make make) {
    return WriteInPieces(stream, bytes, offset, seek, make, [](size_t) {});
}

}  // namespace

TPulseSoundService::~TPulseSoundService() {
    Disconnect();
}

bool TPulseSoundService::Start(const uint8_t* image, size_t size) {
    TPcmFormat format;
    if (!ReadPcmHeader(image, size, format) || format.channels > int{PA_CHANNELS_MAX}) {
        Stop();
        return false;
    }
    if (thread_.joinable()) {
        std::unique_lock<std::mutex> link(linkMutex_);
        const bool failed = link_ == TLink::lkFailed;
        link.unlock();
        if (failed || !SameFormat(format, format_)) Disconnect();
    }
    // Nothing here waits for the server: a connection still being made
    // plays the start, from sample 0, once the stream is ready.
    if (!thread_.joinable()) {
        Connect(format);
        if (!thread_.joinable()) return false;
    }
    {
        std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
        data_ = format.data;
        dataBytes_ = format.dataBytes;
        sizeField_ = format.data - 4;  // the chunk's header ends with its size
        startedSize_ = GetU32(sizeField_);
        readPos_ = 0;
        ++starts_;
        playing_ = true;
        startAsked_ = true;
    }
    Wake();
    return true;
}

bool TPulseSoundService::Pending() const {
    std::lock_guard<std::mutex> lock(linkMutex_);
    return link_ != TLink::lkReady;
}

void TPulseSoundService::Stop() {
    // The playing thread is woken to write the silence at once: after a
    // start the server may hold more than its queue and ask for nothing more
    // for as long, so its next request can come too late.
    {
        std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
        if (!playing_) return;
        playing_ = false;
        startAsked_ = false;
        writeOverAsked_ = true;
    }
    Wake();
}

void TPulseSoundService::EndRewrite() {
    // A rewrite that changes the loop's length is followed by a start: the
    // queue written over at the old length would only put the new samples
    // at the wrong places before it.
    const bool again = playing_ && GetU32(sizeField_) == startedSize_;
    if (again) writeOverAsked_ = true;
    mutex_.unlock();
    if (again) Wake();
}

void TPulseSoundService::Wake() {
    if (thread_.joinable()) pa_mainloop_wakeup(mainloop_);
}

void TPulseSoundService::SetDeliveryTap(DeliveryTap tap) {
    std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
    tap_ = std::move(tap);
}

void TPulseSoundService::Connect(const TPcmFormat& format) {
    {
        std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
        playing_ = false;
        silence_ = format.bits == 8 ? 0x80 : 0;
        startAsked_ = false;
        writeOverAsked_ = false;
        soundBytes_ = 0;  // a new stream holds nothing yet
        const pa_sample_spec spec = SpecOf(format);
        queueBytes_ = pa_usec_to_bytes(static_cast<pa_usec_t>(options_.queueMs) * 1000, &spec);
    }
    format_ = format;
    quit_ = false;
    lost_ = false;
    timingAsked_ = false;
    failing_ = false;
    link_ = TLink::lkConnecting;
    mainloop_ = pa_mainloop_new();
    if (mainloop_ == nullptr) {
        link_ = TLink::lkFailed;
        SoundLog("no main loop for the sound");
        return;
    }
    if (options_.poll) pa_mainloop_set_poll_func(mainloop_, &TPulseSoundService::OnPoll, this);
    thread_ = std::thread(&TPulseSoundService::Run, this);
}

void TPulseSoundService::Disconnect() {
    if (thread_.joinable()) {
        quit_ = true;
        pa_mainloop_wakeup(mainloop_);
        thread_.join();
    }
    if (mainloop_ != nullptr) pa_mainloop_free(mainloop_);
    mainloop_ = nullptr;
    queueFrames_ = 0;
    requestFrames_ = 0;
    std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
    playing_ = false;
}

void TPulseSoundService::SetLink(TLink link) {
    if (failing_ && link != TLink::lkFailed) return;  // too late: it is being let go
    std::lock_guard<std::mutex> lock(linkMutex_);
    // Lost whether it played or was still being connected: either way the
    // next start must connect afresh.
    if (link == TLink::lkFailed && link_ != TLink::lkFailed) lost_ = true;
    link_ = link;
    linkChanged_.notify_all();
}

void TPulseSoundService::Run() noexcept {
    const std::string refused = MakeThreadRealtime();
    realtime_ = refused.empty();
    if (!realtime_) SoundLog("the sound plays at normal priority: " + refused);
    // Who plays, as mixers show it.
    pa_proplist* who = pa_proplist_new();
    pa_proplist_sets(who, PA_PROP_APPLICATION_NAME, "Palvos");
    pa_proplist_sets(who, PA_PROP_APPLICATION_ID, PALVOS_APP_ID);
    pa_proplist_sets(who, PA_PROP_APPLICATION_ICON_NAME, PALVOS_APP_ID);
    context_ = pa_context_new_with_proplist(pa_mainloop_get_api(mainloop_), "Palvos", who);
    pa_proplist_free(who);
    if (context_ == nullptr) {
        SoundLog("no sound-server context");
        SetLink(TLink::lkFailed);
        return;
    }
    pa_context_set_state_callback(context_, &TPulseSoundService::OnContextState, this);
    // No autospawn: without a running server the start is refused at once,
    // and a server that comes up later is found by the next start.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        Fail("no connection to the sound server");
    while (!failing_ && !quit_) {
        if (pa_mainloop_iterate(mainloop_, 1, nullptr) < 0) {
            // Not a shutdown: the sound has stopped, and the next start must know.
            if (!quit_) Fail(std::string("the sound loop stopped: ") + std::strerror(errno));
            break;
        }
        WriteOver();
        NameStream();
    }
    if (watch_ != nullptr) pa_mainloop_get_api(mainloop_)->time_free(watch_);
    watch_ = nullptr;
    // Dropped at once, without draining what the server still holds.
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    if (failing_) SetLink(TLink::lkFailed);
}

void TPulseSoundService::OnContextState(pa_context* context, void* self) noexcept {
    auto* s = static_cast<TPulseSoundService*>(self);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            const pa_sample_spec spec = SpecOf(s->format_);
            pa_proplist* what = pa_proplist_new();
            pa_proplist_sets(what, PA_PROP_MEDIA_ROLE, "production");
            s->namedHz_ = s->frequencyHz_;
            pa_proplist_sets(what, PA_PROP_MEDIA_NAME, MediaName(s->namedHz_).c_str());
            s->stream_ = pa_stream_new_with_proplist(context, MediaName(s->namedHz_).c_str(), &spec,
                                                     nullptr, what);
            pa_proplist_free(what);
            if (s->stream_ == nullptr) {
                s->Fail("the server refused a stream");
                return;
            }
            pa_stream_set_state_callback(s->stream_, &TPulseSoundService::OnStreamState, s);
            pa_stream_set_write_callback(s->stream_, &TPulseSoundService::OnWritable, s);
            pa_stream_set_started_callback(s->stream_, &TPulseSoundService::OnStarted, s);
            pa_stream_set_underflow_callback(s->stream_, &TPulseSoundService::OnUnderflow, s);
            pa_buffer_attr attr{};
            attr.maxlength = static_cast<uint32_t>(-1);
            attr.tlength = static_cast<uint32_t>(s->queueBytes_);
            attr.prebuf = static_cast<uint32_t>(-1);
            attr.minreq = static_cast<uint32_t>(
                pa_usec_to_bytes(static_cast<pa_usec_t>(s->options_.requestMs) * 1000, &spec));
            attr.fragsize = static_cast<uint32_t>(-1);
            if (pa_stream_connect_playback(s->stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY,
                                           nullptr, nullptr) < 0)
                s->Fail("the server refused the stream");
            s->watchDue_ = pa_rtclock_now() + WatchMs * 1000;
            s->watch_ =
                pa_context_rttime_new(context, s->watchDue_, &TPulseSoundService::OnWatch, s);
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            s->Fail("the connection to the sound server ended");
            break;
        default:
            break;
    }
}

void TPulseSoundService::OnStreamState(pa_stream* stream, void* self) noexcept {
    auto* s = static_cast<TPulseSoundService*>(self);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY: {
            const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream);
            const size_t frame = pa_frame_size(pa_stream_get_sample_spec(stream));
            if (attr != nullptr && frame > 0) {
                s->queueFrames_ = static_cast<int>(attr->tlength / frame);
                s->requestFrames_ = static_cast<int>(attr->minreq / frame);
                s->startBytes_ = attr->tlength / frame * frame;
            }
            s->heard_ = std::chrono::steady_clock::now();
            s->corked_ = false;
            s->running_ = false;
            s->waitingSince_ = s->heard_;
            s->SetLink(TLink::lkReady);
            break;
        }
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            s->Fail("the sound stream ended");
            break;
        default:
            break;
    }
}

void TPulseSoundService::OnWritable(pa_stream* /*stream*/, size_t bytes, void* self) noexcept {
    auto* s = static_cast<TPulseSoundService*>(self);
    s->heard_ = std::chrono::steady_clock::now();
    // A start not yet written goes first, so that the sound begins where it should.
    s->WriteOver();
    if (!s->WriteFromImage(bytes, false)) s->Fail("the stream refused sound");
}

void TPulseSoundService::OnStarted(pa_stream* /*stream*/, void* self) noexcept {
    auto* s = static_cast<TPulseSoundService*>(self);
    s->running_ = true;
    s->WriteOver();
}

void TPulseSoundService::OnUnderflow(pa_stream* /*stream*/, void* self) noexcept {
    // Run dry: the server starts the stream again as a new one once it has
    // enough, with the same rewind.
    auto* s = static_cast<TPulseSoundService*>(self);
    s->running_ = false;
    s->waitingSince_ = std::chrono::steady_clock::now();
    ++s->underflows_;
}

bool TPulseSoundService::Running() const noexcept {
    return running_ || std::chrono::steady_clock::now() - waitingSince_ > StartedWait;
}

void TPulseSoundService::ArmWatch(pa_usec_t due) noexcept {
    watchDue_ = due;
    pa_context_rttime_restart(context_, watch_, due);
}

void TPulseSoundService::ArmWatchBy(std::chrono::steady_clock::time_point when) noexcept {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        when - std::chrono::steady_clock::now());
    const pa_usec_t due =
        pa_rtclock_now() + static_cast<pa_usec_t>(std::max<int64_t>(left.count(), 0)) + 1000;
    ArmWatch(std::min(watchDue_, due));
}

std::chrono::steady_clock::time_point TPulseSoundService::SettledAt() const noexcept {
    return silencedAt_ + std::chrono::milliseconds(options_.queueMs + SettleMs);
}

void TPulseSoundService::OnWatch(pa_mainloop_api* /*api*/, pa_time_event* /*event*/,
                                 const timeval* /*when*/, void* self) noexcept {
    auto* s = static_cast<TPulseSoundService*>(self);
    const pa_usec_t rtNow = pa_rtclock_now();
    if (rtNow > s->watchDue_ && rtNow - s->watchDue_ > LateMs * 1000) {
        s->ArmWatch(rtNow + AgainMs * 1000);
        return;
    }
    s->ArmWatch(rtNow + WatchMs * 1000);
    if (s->stream_ == nullptr || pa_stream_get_state(s->stream_) != PA_STREAM_READY) return;
    const auto now = std::chrono::steady_clock::now();
    bool idle = false;
    {
        std::lock_guard<TPriorityInheritingMutex> lock(s->mutex_);
        idle = !s->playing_ && !s->startAsked_ && !s->writeOverAsked_;
    }
    if (idle) {
        if (now >= s->SettledAt()) {
            // The stop's silence has played out: the stream sleeps, asks for
            // nothing and lets the sink suspend, until the next start. So does
            // this check, which only a stream that is asked for sound needs.
            if (pa_operation* cork = pa_stream_cork(s->stream_, 1, nullptr, nullptr))
                pa_operation_unref(cork);
            s->corked_ = true;
            s->ArmWatch(PA_USEC_INVALID);
            return;
        }
        s->ArmWatchBy(s->SettledAt());
    }
    if (now - s->heard_ > std::chrono::milliseconds(HangMs))
        s->Fail("the sound server stopped answering");
    else if (now - s->heard_ > std::chrono::milliseconds(QuietMs))
        s->AskTiming();
}

bool TPulseSoundService::AskTiming() noexcept {
    if (timingAsked_) return true;
    pa_operation* query = pa_stream_update_timing_info(
        stream_,
        [](pa_stream* /*stream*/, int success, void* me) {
            auto* s = static_cast<TPulseSoundService*>(me);
            s->timingAsked_ = false;
            if (success != 0) s->heard_ = std::chrono::steady_clock::now();
        },
        this);
    if (query == nullptr) return false;
    pa_operation_unref(query);
    timingAsked_ = true;
    return true;
}

bool TPulseSoundService::TimingFresh() noexcept {
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (timing != nullptr && !timing->write_index_corrupt && !timing->read_index_corrupt &&
        pa_timeval_age(&timing->timestamp) <= FreshMs * 1000)
        return true;
    if (timingAsked_) return false;
    // Not asked: what is known is used, at worst all the sound written.
    if (!AskTiming()) return true;
    if (corked_) {
        // A sleeping stream asks for nothing: the check looks for the answer.
        heard_ = std::chrono::steady_clock::now();
        ArmWatch(pa_rtclock_now() + WatchMs * 1000);
    }
    return false;
}

void TPulseSoundService::Fail(const std::string& what) {
    std::string message = what;
    if (context_ != nullptr) {
        const int error = pa_context_errno(context_);
        if (error != PA_OK) message += std::string(": ") + pa_strerror(error);
        const char* server = pa_context_get_server(context_);
        message += std::string(" (server ") + (server != nullptr ? server : "default") + ")";
    }
    SoundLog(message);
    failing_ = true;
}

int TPulseSoundService::OnPoll(pollfd* fds, unsigned long count, int timeoutMs,
                               void* self) noexcept {
    return static_cast<TPulseSoundService*>(self)->options_.poll(fds, count, timeoutMs);
}

uint32_t TPulseSoundService::CopyLoop(uint8_t* out, size_t bytes, uint32_t from) const noexcept {
    while (bytes > 0) {
        const size_t n = std::min<size_t>(bytes, dataBytes_ - from);
        std::memcpy(out, data_ + from, n);
        out += n;
        bytes -= n;
        from = static_cast<uint32_t>((from + n) % dataBytes_);
    }
    return from;
}

TPulseSoundService::TPiece TPulseSoundService::Fill(uint8_t* out, size_t bytes) noexcept {
    std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
    TPiece piece{readPos_, false, starts_};
    piece.sound = CopyOut(out, bytes, piece.next, false);
    return piece;
}

void TPulseSoundService::Confirm(const TPiece& piece, size_t bytes) noexcept {
    std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
    if (!piece.sound) return;
    // Counted even if a stop or a start came meanwhile, so that its silence
    // goes over this piece too; the read position belongs to a new start.
    soundBytes_ += bytes;
    if (piece.starts == starts_) readPos_ = piece.next;
}

bool TPulseSoundService::WriteFromImage(size_t bytes, bool afterPlayed) noexcept {
    TPiece piece;
    return WriteInPieces(
        stream_, bytes, 0, afterPlayed ? PA_SEEK_RELATIVE_ON_READ : PA_SEEK_RELATIVE,
        [this, &piece](uint8_t* out, size_t n) { piece = Fill(out, n); },
        [this, &piece](size_t n) { Confirm(piece, n); });
}

bool TPulseSoundService::CopyOut(uint8_t* out, size_t bytes, uint32_t& from, bool again) noexcept {
    // A start not yet written is silence here: it is written where it belongs.
    if (!playing_ || startAsked_) {
        std::memset(out, silence_, bytes);
        return false;
    }
    const uint32_t at = from;
    from = CopyLoop(out, bytes, at);
    if (tap_) tap_(out, at, static_cast<uint32_t>(bytes), again);
    return true;
}

void TPulseSoundService::NameStream() noexcept {
    const int32_t hz = frequencyHz_;
    if (hz == namedHz_ || stream_ == nullptr || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;
    namedHz_ = hz;
    if (pa_operation* renaming =
            pa_stream_set_name(stream_, MediaName(hz).c_str(), nullptr, nullptr))
        pa_operation_unref(renaming);
}

uint64_t TPulseSoundService::QueuedBytes() const noexcept {
    // The indexes are the server's at its last timing answer, at most
    // FreshMs old, the write index kept up since by every relative write: the
    // read index has only moved on, so this is never less than what is
    // queued, and what it counts twice is before the read index, where the
    // server drops what is written. After a start placed at the read index
    // the write index is unknown until the next answer; then everything
    // written since may be queued.
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (timing == nullptr || timing->write_index_corrupt || timing->read_index_corrupt)
        return UINT64_MAX;
    const int64_t inStream = timing->write_index - timing->read_index;
    const uint64_t inSink = pa_usec_to_bytes(timing->sink_usec, pa_stream_get_sample_spec(stream_));
    return static_cast<uint64_t>(std::max<int64_t>(inStream, 0)) + inSink;
}

void TPulseSoundService::Uncork() noexcept {
    if (pa_operation* uncork = pa_stream_cork(stream_, 0, nullptr, nullptr))
        pa_operation_unref(uncork);
    corked_ = false;
    running_ = false;
    heard_ = std::chrono::steady_clock::now();
    waitingSince_ = heard_;
    ArmWatch(pa_rtclock_now() + WatchMs * 1000);
}

void TPulseSoundService::WriteOver() noexcept {
    // Decided under the lock; written without it, so that a stop or a rewrite
    // never waits for the server. Each piece is copied under the lock, by the
    // same rule as Fill: what changed meanwhile asks for another write-over.
    if (stream_ == nullptr || pa_stream_get_state(stream_) != PA_STREAM_READY) return;
    bool startAsked = false;
    bool holdsSound = false;
    {
        std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
        if (!startAsked_ && !writeOverAsked_) return;
        startAsked = startAsked_;
        holdsSound = soundBytes_ > 0;
    }
    // The server's timing is asked for only here, when there is sound to
    // write over; this runs again once it has come. A start with nothing
    // to silence goes in at once, and so does one on a stream that plays:
    // it is written at the read index and needs no count of what is queued.
    // (Each start leaves the write index unknown until the next answer, so
    // waiting for one would hold every start of a quick run of them back by
    // a round trip, while the sound queued before it plays out.)
    const bool playsOn = startAsked && !corked_ && Running();
    if (holdsSound && !playsOn && !TimingFresh()) return;
    if (startAsked && corked_) Uncork();
    const bool running = Running();
    bool start = false;
    size_t silence = 0;  // queued sound to silence
    size_t sound = 0;    // queued sound to write again
    uint32_t from = 0;
    const uint64_t queued = QueuedBytes();
    {
        std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
        // What may still be queued of the sound written so far.
        const size_t back = static_cast<size_t>(std::min<uint64_t>(soundBytes_, queued));
        if (startAsked_ && running) {
            // The start replaces all that is queued after the read index.
            start = true;
            soundBytes_ = 0;
            startAsked_ = false;
        } else if (!playing_ || startAsked_) {
            // A stop, or a start still waiting for the stream to play: the
            // last play's sound is silenced.
            silence = back;
            soundBytes_ = 0;
        } else if (writeOverAsked_ && back > 0) {
            sound = back;
            from = static_cast<uint32_t>((readPos_ + dataBytes_ - back % dataBytes_) % dataBytes_);
        }
        writeOverAsked_ = false;
    }
    bool ok = true;
    if (silence > 0 && !startAsked) {
        // The check then comes as soon as the stream may sleep.
        silencedAt_ = std::chrono::steady_clock::now();
        ArmWatchBy(SettledAt());
    }
    if (silence > 0)
        ok = WriteInPieces(stream_, silence, -static_cast<int64_t>(silence), PA_SEEK_RELATIVE,
                           [this](uint8_t* out, size_t n) { std::memset(out, silence_, n); });
    // Sample 0 right at the read index: after what the sink has taken
    // already, which it plays out first, so that nothing is rewound over
    // the start's first samples (a rewind reaches only as far back as the
    // sink still can). As much as the server keeps queued, so that it asks
    // for more again a request later; what was queued beyond is written
    // over before it is read.
    if (ok && start) ok = WriteFromImage(startBytes_, true);
    if (ok && sound > 0) {
        // The new samples over the queued ones, at the same places.
        ok = WriteInPieces(stream_, sound, -static_cast<int64_t>(sound), PA_SEEK_RELATIVE,
                           [this, &from](uint8_t* out, size_t n) {
                               std::lock_guard<TPriorityInheritingMutex> lock(mutex_);
                               CopyOut(out, n, from, true);
                           });
    }
    if (!ok) Fail("the stream refused sound");
}
