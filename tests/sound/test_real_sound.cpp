// SPDX-License-Identifier: GPL-3.0-or-later
// The core with real sound: SynthesizeAndPlay on the PulseAudio service, playing to
// the private test sound server, whose sink monitor is recorded and read back
// sample by sample. The same tests run on a PulseAudio server and on a
// PipeWire graph (through pipewire-pulse), as PALVOS_TEST_SERVER says.
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "recording/GraphXruns.h"
#include "recording/MonitorRecorder.h"
#include "recording/PacatPlayer.h"
#include "sound/PulseSoundService.h"
#include "sound/SoundLog.h"
#include "synth/Synthesis.h"
#include "synth/WaveBuffer.h"
#include "tests/oracle/ExpectedSound.h"
#include "tests/sound/LoopCheck.h"
#include "tests/sound/RunQueueWatch.h"
#include "tests/support/ProcessState.h"

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// The delays below are bounded for a PipeWire graph that cycles every 128
// samples; one held to longer cycles (PALVOS_TEST_QUANTUM) takes up to two
// more of them to bring a change to the monitor: one to take it from the
// server's buffer, one to mix it in the sink.
double LongerCyclesMs() {
    const size_t cycle = CycleOfTheTestGraph();
    return cycle > 128 ? 2000.0 * static_cast<double>(cycle - 128) / RecordingRate : 0.0;
}

// A start, a rewrite or a stop is heard well before the sound the server
// keeps queued could have played out: within half of it.
double MaxDelayMs(const TPulseSoundService& service) {
    return 1000.0 * service.QueueFrames() / RecordingRate / 2 + LongerCyclesMs();
}
constexpr size_t HalfSecond = RecordingRate / 2;

// Whether the private test server is a PipeWire graph rather than PulseAudio.
bool OnPipeWire() {
    const char* server = std::getenv("PALVOS_TEST_SERVER");
    return server != nullptr && std::string(server) == "pipewire";
}

// On PipeWire a new stream is silent until the session manager, a process of
// its own, has linked it to the sink. On a shared two-core machine (load 10
// to 15) a first sound took 36 to 111 ms there, against 42 ms on PulseAudio.
double FirstLinkMs() {
    return OnPipeWire() ? 100.0 : 0.0;
}

// The window's initial slider positions: sine amplitudes 2.0, 0, 0.6, 0,
// 0.44, 0, 0.42, 0, every cosine 0.
void LoadStartSetting() {
    LoadAmplitudes({0, 100, 70, 100, 78, 100, 79, 100}, {100, 100, 100, 100, 100, 100, 100, 100});
    Frequency = 440;
}

// The start setting's buffer: its first eight samples worked out by hand, the
// rest from the harmonic sum.
Loop StartLoop() {
    const int16_t head[] = {0, 2259, 4308, 5966, 7115, 7710, 7784, 7442};
    Loop loop = oracle::ExpectedBuffer(Amplitudes.values(), Frequency);
    std::copy(std::begin(head), std::end(head), loop.begin());
    return loop;
}

// The buffer for the current setting, from the harmonic sum.
Loop ExpectedLoop() {
    return oracle::ExpectedBuffer(Amplitudes.values(), Frequency);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds of sound from one recording index to another.
double SampleMs(size_t from, size_t to) {
    return (static_cast<double>(to) - static_cast<double>(from)) * 1000 / RecordingRate;
}

// One past the last sample that is not silence, searching back to `from`.
size_t EndOfSound(const std::vector<int16_t>& rec, size_t from) {
    size_t end = rec.size();
    while (end > from && rec[end - 1] == 0) --end;
    return end;
}

// A new stream's first few milliseconds can be lost on the monitor: the
// server rewinds its sink to mix the stream in at once, over silence the
// recorder has already received. Up to 10 ms are allowed for that.
constexpr size_t ServerRewind = RecordingRate / 100;

// The sound began with buffer sample 0 at the start call: the first sample
// heard is an early one, and sample 0 falls no earlier than the recording
// position of the start call, give or take the server's rewind.
void ExpectHeardFromSampleZero(const LoopReading& heard, size_t startIndex) {
    EXPECT_LE(heard.firstOffset, ServerRewind);
    EXPECT_GE(heard.start + ServerRewind, startIndex);
}

// Stands in the playing thread's wait: lets it through to poll(), or holds
// it there until released, or makes the wait fail.
class ThreadGate {
public:
    TPulseSoundService::TOptions Options() {
        TPulseSoundService::TOptions options;
        options.poll = [this](pollfd* fds, unsigned long count, int timeoutMs) {
            return Poll(fds, count, timeoutMs);
        };
        return options;
    }

    // Holds the playing thread at its next wait, after `wake` (which must
    // wake it, if it may be waiting long); false, and nothing held, if it
    // never comes there.
    bool Hold(const std::function<void()>& wake = {}) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ = true;
        }
        if (wake) wake();
        std::unique_lock<std::mutex> lock(mutex_);
        if (changed_.wait_for(lock, 1s, [this] { return parked_; })) return true;
        held_ = false;
        changed_.notify_all();
        return false;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    void Fail(bool fail) {
        std::lock_guard<std::mutex> lock(mutex_);
        failing_ = fail;
    }

    // The playing thread's waits that end from now on: for each, the
    // descriptors that ended it (its own wake-up pipe, "pipe:[...]", or the
    // server's "socket:[...]") or "timeout" (one of its timers).
    void WatchWaits() {
        std::lock_guard<std::mutex> lock(mutex_);
        watching_ = true;
        waits_.clear();
    }
    std::vector<std::string> Waits() {
        std::lock_guard<std::mutex> lock(mutex_);
        watching_ = false;
        return waits_;
    }
    // The playing thread's id, once it has waited.
    pid_t PlayingThread() {
        std::lock_guard<std::mutex> lock(mutex_);
        return playing_;
    }

private:
    int Poll(pollfd* fds, unsigned long count, int timeoutMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        playing_ = gettid();
        if (held_) {
            parked_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !held_; });
            parked_ = false;
        }
        if (failing_) {
            errno = EIO;
            return -1;
        }
        lock.unlock();
        const int ready = ::poll(fds, count, timeoutMs);
        lock.lock();
        if (watching_) {
            std::string what = ready == 0 ? "timeout" : ready < 0 ? "error" : "";
            for (unsigned long i = 0; i < count && ready > 0; ++i) {
                if (fds[i].revents == 0) continue;
                char target[64] = {};
                const std::string link = "/proc/self/fd/" + std::to_string(fds[i].fd);
                if (readlink(link.c_str(), target, sizeof target - 1) < 0) target[0] = '?';
                what += std::string(what.empty() ? "" : " ") + target;
            }
            waits_.push_back(what + " (waited up to " + std::to_string(timeoutMs) + " ms)");
        }
        return ready;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool parked_ = false;
    bool failing_ = false;
    bool watching_ = false;
    std::vector<std::string> waits_;
    pid_t playing_ = 0;
};

// The runs of at least 32 zero samples in rec[from, to), as [begin, end).
std::vector<std::pair<size_t, size_t>> SilentRuns(const std::vector<int16_t>& rec, size_t from,
                                                  size_t to) {
    std::vector<std::pair<size_t, size_t>> runs;
    size_t run = 0;
    for (size_t i = from; i <= to && i <= rec.size(); ++i) {
        if (i < to && i < rec.size() && rec[i] == 0) {
            ++run;
            continue;
        }
        if (run >= 32) runs.emplace_back(i - run, i);
        run = 0;
    }
    return runs;
}

// ThreadSanitizer slows every thread start and lock many times over (a first
// start took 300 ms under it), and runs a thread of its own: under it, delays
// get wider bounds, and call times and wake-ups are not checked.
#if defined(__SANITIZE_THREAD__)
constexpr bool UnderTsan = true;
#else
constexpr bool UnderTsan = false;
#endif
constexpr double Slowdown = UnderTsan ? 20.0 : 1.0;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAsan = true;
#else
constexpr bool UnderAsan = false;
#endif
// A call the window makes returns within OwnCallMs (milliseconds) while the
// scheduler lets it run, and within CallBoundMs in any case: a wait on the
// server would take a second. On a busy shared machine the scheduler alone
// held a call for 37 ms, which says nothing of the call.
// AddressSanitizer's checks make every call a few times slower.
constexpr double OwnCallMs = UnderAsan ? 20.0 : 5.0;
constexpr double CallBoundMs = 100.0;

// The times the window's calls took, apart from those during which the
// machine held the caller: the scheduler took the processor away from it (an
// involuntary context switch of its thread), or a page of it had to be read
// from the disk (a major fault), which beside a build can take milliseconds.
class CallTimes {
public:
    template <typename Call>
    void Time(Call&& call) {
        const long before = Holds();
        const auto from = Clock::now();
        call();
        const double ms = Ms(Clock::now() - from);
        (Holds() == before ? own_ : held_).push_back(ms);
    }
    double SlowestOwn() const { return Slowest(own_); }
    double Slowest() const { return std::max(Slowest(own_), Slowest(held_)); }
    void Print(const char* what) const {
        std::vector<double> own = own_;
        std::sort(own.begin(), own.end());
        const auto at = [&own](double q) {
            return own.empty() ? 0.0 : own[static_cast<size_t>(q * (own.size() - 1))];
        };
        std::printf(
            "%s: %zu calls run through, median %.3f ms, 99%% %.3f ms, slowest %.3f ms; "
            "%zu held by the machine, slowest %.3f ms\n",
            what, own.size(), at(0.5), at(0.99), SlowestOwn(), held_.size(), Slowest(held_));
    }

private:
    static double Slowest(const std::vector<double>& times) {
        return times.empty() ? 0.0 : *std::max_element(times.begin(), times.end());
    }
    static long Holds() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nivcsw + usage.ru_majflt;
    }
    std::vector<double> own_;
    std::vector<double> held_;
};

// After a stop the sound ends within one block of the null sink (its
// monitor is dated block by block) and a little scheduling.
const double StopHeardMs = 20.0 * Slowdown + LongerCyclesMs();

// The core on the real sound service with the start setting, and the monitor
// recorded from before the first start.
class RealSound : public ::testing::Test {
protected:
    ThreadGate gate;
    TPulseSoundService service{gate.Options()};
    TMonitorRecorder recorder;
    // On PipeWire, what the graph says of its own late cycles: the only
    // silences allowed there.
    TGraphXruns graph;
    TRunQueueWatch machine;

    // A recorder may not come back from its server's stop: a new one goes
    // on with the same recording once it delivers.
    bool RestartRecorder() {
        recorder.Stop();
        const size_t old = recorder.Count();
        return recorder.Start() && recorder.WaitFor(old + RecordingRate / 20, 5s);
    }

    // Where the sound ends after `stoppedAt`, recorded from `stopIndex`:
    // milliseconds after it, by the monitor's arrival times.
    double SoundEndsAfterMs(size_t stopIndex, Clock::time_point stoppedAt) {
        const std::vector<int16_t> rec = recorder.Samples();
        const size_t last = EndOfSound(rec, stopIndex);
        EXPECT_LT(last, rec.size()) << "no silence after the stop";
        return Ms(PlayedAt(recorder, last) - stoppedAt);
    }

    void SetUp() override {
        ResetProcessState(&service);
        ASSERT_TRUE(PrepareWaveBuffer());
        LoadStartSetting();
        ASSERT_TRUE(recorder.Start()) << recorder.Error();
        if (OnPipeWire()) {
            ASSERT_TRUE(graph.Start()) << graph.Error();
        }
        if (!machine.Start()) std::printf("no count of the time spent waiting for a processor\n");
    }
    void TearDown() override {
        gate.Release();
        if (Playing) StopSound();
        ResetProcessState(nullptr);
        recorder.Stop();
    }

    // What one play made heard: the recording, the reading of it from the
    // start call to the end of the sound after the stop, and where the stop
    // call fell in the recording.
    struct Played {
        std::vector<int16_t> rec;
        LoopReading heard;
        size_t startIndex = 0;
        size_t stopIndex = 0;
        size_t last = 0;  // one past the last sound
    };

    // Waits up to `limit` for sound (a sample that is not 0) recorded from
    // `from` on; false if none came.
    bool WaitForSound(size_t from, std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            const std::vector<int16_t> rec = recorder.Samples();
            if (std::any_of(rec.begin() + static_cast<std::ptrdiff_t>(std::min(from, rec.size())),
                            rec.end(), [](int16_t v) { return v != 0; }))
                return true;
            recorder.RecordFor(2ms);
        }
        return false;
    }

    // When buffer sample 0 of a play started at `startedAt` was played: at
    // once on PulseAudio, which mixes a new stream in over what its sink has
    // already rendered; on PipeWire, which plays it only once linked, when it
    // arrived on the monitor (a little late, which makes later times count
    // the more).
    Clock::time_point SampleZeroAt(const LoopReading& heard, Clock::time_point startedAt) const {
        return OnPipeWire() ? PlayedAt(recorder, heard.start) : startedAt;
    }

    // On PipeWire, by the graph's own profiler, how late it ran the cycles
    // from `from` over the next `ms` (and a block either side): a delay of
    // every stream it carried, allowed beside a bound and printed.
    double GraphLateMs(Clock::time_point from, double ms) const {
        if (!OnPipeWire()) return 0.0;
        const auto span = std::chrono::microseconds(static_cast<long>(std::max(ms, 0.0) * 1000));
        const double late = Ms(graph.LatestBy(from - 20ms, from + span + 20ms, "palvos_test"));
        if (late > 1.0) std::printf("  the graph ran up to %.1f ms late there\n", late);
        return late;
    }

    // How long a sound from `from` over the next `ms` could have been held
    // through no fault of its player's: the graph's late cycles, and the
    // time the machine kept this process, the recorder and the server
    // waiting for a processor (printed when it matters).
    double HeldMs(Clock::time_point from, double ms) const {
        const auto span = std::chrono::microseconds(static_cast<long>(std::max(ms, 0.0) * 1000));
        const double waited = Ms(machine.WaitedBetween(from, from + span));
        if (waited > 1.0) std::printf("  the machine held the sound's processes %.1f ms\n", waited);
        return GraphLateMs(from, ms) + waited;
    }

    // The silences allowed in rec[from, to): on PipeWire those in the
    // graph's late cycles, on PulseAudio the underruns the server reports.
    int AllowedSilences(const std::vector<int16_t>& rec, size_t from, size_t to) const {
        if (!OnPipeWire()) return service.Underflows();
        int allowed = 0;
        for (const auto& run : SilentRuns(rec, from, to))
            allowed += InLateCycles(recorder, graph, run.first, run.second) ? 1 : 0;
        return allowed;
    }

    // Untick: stop, as the window's handler does.
    void Untick() {
        StopSound();
        Playing = false;
    }

    // Reads the recording from `startIndex` against `loops`, up to the end of
    // the sound after `stopIndex`. The stream must start at buffer sample 0
    // and go on unbroken, but for the few underruns the machine's own stalls explain.
    Played Read(size_t startIndex, size_t stopIndex, const std::vector<Loop>& loops) {
        Played p;
        p.rec = recorder.Samples();
        p.startIndex = startIndex;
        p.stopIndex = stopIndex;
        p.last = EndOfSound(p.rec, stopIndex);
        p.heard = ReadLoops(p.rec, startIndex, p.last, 0, loops);
        if (!p.heard.ok) return p;
        ReportGaps(p.heard);
        if (OnPipeWire()) {
            const LoopReading own = WithoutLateCycles(p.heard, recorder, graph);
            for (const Gap& g : own.gaps)
                std::printf(
                    "  a gap of %zu samples silent, %zu skipped, where the graph ran at "
                    "most %.1f ms late\n",
                    g.silence, g.skipped, GraphLateMs(PlayedAt(recorder, g.begin) - 40ms, 80.0));
            EXPECT_TRUE(OnlyUnreportedCycleDrops(own, p.last - p.heard.start))
                << "the stream broke off where the graph ran on time";
        } else {
            EXPECT_TRUE(UnderrunsWithinBound(p.heard, p.last - p.heard.start))
                << "the stream broke off too often";
        }
        ExpectHeardFromSampleZero(p.heard, startIndex);
        return p;
    }
};

}  // namespace

// Start, a rewrite while it plays, stop: one unbroken stream of the first
// buffer from its sample 0, then the second buffer taking over at the same
// buffer offset, then nothing but silence.
TEST_F(RealSound, LoopRewriteAndStop) {
    std::vector<Loop> loops{StartLoop()};
    const size_t before = recorder.Count();
    const auto startedAt = Clock::now();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(700ms);

    Amplitudes[2] = 1.0;
    loops.push_back(ExpectedLoop());
    // Everything recorded so far was played before the rewrite.
    const size_t rewriteIndex = recorder.Count();
    const auto rewrittenAt = Clock::now();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(500ms);

    const size_t stopIndex = recorder.Count();
    const auto stoppedAt = Clock::now();
    Untick();
    recorder.RecordFor(400ms);
    recorder.Stop();
    const Played p = Read(before, stopIndex, loops);
    const LoopReading& heard = p.heard;
    ASSERT_TRUE(heard.ok) << heard.error;

    ASSERT_EQ(heard.segments.size(), 2u) << "the old and the new buffer, with one switch";
    const Segment& old = heard.segments[0];
    const Segment& fresh = heard.segments[1];
    EXPECT_EQ(old.loop, 0);
    EXPECT_EQ(fresh.loop, 1);
    EXPECT_GE(old.end - heard.start, HalfSecond) << "the first buffer bit-exact for 0.5 s";
    EXPECT_GE(fresh.begin, rewriteIndex) << "new samples heard before the rewrite";
    EXPECT_GE(fresh.end - fresh.begin, HalfSecond / 2);

    // Positions in the recording become times through the sample count since
    // buffer sample 0; that leaves the server's own latency out of the bound.
    const double serverMs = Ms(PlayedAt(recorder, heard.start + heard.firstOffset) - startedAt);
    const auto zeroAt = SampleZeroAt(heard, startedAt);
    const double switchMs = SampleMs(heard.start, fresh.begin) - Ms(rewrittenAt - zeroAt);
    const double silenceMs = SampleMs(heard.start, p.last) - Ms(stoppedAt - zeroAt);
    std::printf(
        "start call to first sound recorded (server latency): %.1f ms\n"
        "switch at buffer offset %zu, %.1f ms after the rewrite (%.1f ms by arrival time)\n"
        "sound ends %.1f ms after the stop\n",
        serverMs, (fresh.begin - heard.start) % LoopLength, switchMs,
        Ms(recorder.TimeOf(fresh.begin) - rewrittenAt), silenceMs);
    // A first connection, slow under TSan, and on PipeWire linked first.
    EXPECT_LE(serverMs,
              MaxDelayMs(service) * Slowdown + FirstLinkMs() + HeldMs(startedAt, serverMs));
    EXPECT_LE(switchMs, MaxDelayMs(service) + HeldMs(rewrittenAt, switchMs));
    EXPECT_LE(silenceMs, MaxDelayMs(service) + HeldMs(stoppedAt, silenceMs));
    EXPECT_GE(p.rec.size() - p.last, HalfSecond / 2) << "too little recorded after the stop";
    EXPECT_TRUE(Silent(p.rec, p.last, p.rec.size()));
}

// Each start after a stop plays the buffer anew from its sample 0, wherever
// the last playback stopped in it, with silence in between.
TEST_F(RealSound, EachStartBeginsAtSampleZero) {
    const std::vector<Loop> loops{StartLoop()};
    for (const auto played : {170ms, 230ms, 310ms}) {
        SCOPED_TRACE(played.count());
        const size_t before = recorder.Count();
        SynthesizeAndPlay();
        ASSERT_TRUE(Playing);
        recorder.RecordFor(played);
        const size_t stopIndex = recorder.Count();
        Untick();
        recorder.RecordFor(300ms);

        const Played p = Read(before, stopIndex, loops);
        ASSERT_TRUE(p.heard.ok) << p.heard.error;
        EXPECT_EQ(p.heard.segments.size(), 1u);
        EXPECT_GE(p.rec.size() - p.last, RecordingRate / 10u) << "no silence after the stop";
    }
}

namespace {

// A second client playing zeros to the test sink for its own lifetime, so
// that the sink runs on from one connection of ours to the next, as it does
// on a desktop where something else plays.
class ZeroFeeder {
public:
    ZeroFeeder() {
        std::vector<std::string> args{"pacat",        "--raw",        "--format=s16le",
                                      "--rate=44100", "--channels=1", "--latency-msec=50",
                                      "/dev/zero"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "pacat", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    }
    ~ZeroFeeder() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    ZeroFeeder(const ZeroFeeder&) = delete;
    ZeroFeeder& operator=(const ZeroFeeder&) = delete;
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

constexpr size_t HeadLength = 32;  // samples

}  // namespace

// A start on a new connection, to a sink that already runs, is heard from
// its very first sample: the server mixes a new stream in by rewinding the
// sink, and none of the sound may fall in what it cannot take back.
TEST_F(RealSound, EveryFreshConnectionIsHeardFromSampleZero) {
    ZeroFeeder zeros;
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(zeros.Running()) << "no pacat feeding zeros";
    // A cosine term, so that sample 0 is not 0 and its being heard shows.
    Amplitudes[HarmonicCount + 1] = 0.5;
    const Loop loop = ExpectedLoop();
    ASSERT_NE(loop[0], 0);
    // On PipeWire the graph now and then drops a whole cycle for every
    // stream (heard as silence with the stream skipped on by as much, as the
    // other tests allow): when that cycle is the stream's first, the sound
    // heard begins one or two cycles into the loop, after silence. Those
    // starts are counted, and held to the other tests' bound of one a 2 s.
    const size_t cycle = CycleOfTheTestGraph();
    constexpr int Starts = 20;
    int dropped = 0;
    for (int k = 0; k < Starts; ++k) {
        SCOPED_TRACE(k);
        const size_t before = recorder.Count();
        {
            TPulseSoundService fresh;
            const TSoundServiceInUse inUse(fresh);
            Playing = false;
            SynthesizeAndPlay();
            ASSERT_TRUE(Playing);
            recorder.RecordFor(300ms);
            EXPECT_FALSE(SoundPending());
            Untick();
            recorder.RecordFor(100ms);
        }
        // The first sound heard is sample 0 and those after it; the rest of
        // the play is the other tests' business (a stall of the shared
        // machine can break it off).
        const std::vector<int16_t> rec = recorder.Samples();
        size_t first = before;
        while (first < rec.size() && rec[first] == 0) ++first;
        ASSERT_LE(first + HeadLength, rec.size()) << "nothing heard";
        const auto headAt = [&](size_t offset) {
            return std::equal(loop.begin() + offset, loop.begin() + offset + HeadLength,
                              rec.begin() + first);
        };
        if (cycle != 0 && !headAt(0) && (headAt(cycle) || headAt(2 * cycle))) {
            std::printf("start %d: the graph dropped the stream's first cycle\n", k);
            ++dropped;
            continue;
        }
        if (OnPipeWire() && !headAt(0)) {
            // More of its first moments lost: allowed only as long as the
            // graph ran late, or the machine held the processes, there.
            size_t offset = 0;
            while (offset + HeadLength < LoopLength && !headAt(offset)) ++offset;
            const double lostMs = SampleMs(0, offset);
            const double heldMs = HeldMs(PlayedAt(recorder, first) - 50ms, 100.0);
            std::printf("start %d heard from buffer sample %zu (%.1f ms), held %.1f ms there\n", k,
                        offset, lostMs, heldMs);
            if (offset < LoopLength - HeadLength && lostMs <= heldMs) continue;
        }
        EXPECT_TRUE(headAt(0)) << "heard first " << rec[first] << ", " << rec[first + 1]
                               << " where the loop begins " << loop[0] << ", " << loop[1];
    }
    EXPECT_LE(dropped, Starts * 3 / 10 / 2) << "the first cycle dropped too often";
    SetSoundService(&service);
}

// A stop returns at once, whatever the sound server still has queued, and
// the sound ends within about one device buffer. The bound on the call is
// loose on purpose (a loaded machine); the benchmark gives the figure.
TEST_F(RealSound, StopReturnsAtOnce) {
    const std::vector<Loop> loops{StartLoop()};
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(300ms);
    double slowest = 0;
    for (int k = 0; k < 20; ++k) {
        const auto before = Clock::now();
        Untick();
        slowest = std::max(slowest, Ms(Clock::now() - before));
        SynthesizeAndPlay();
        ASSERT_TRUE(Playing);
    }
    const size_t stopIndex = recorder.Count();
    const auto stoppedAt = Clock::now();
    const auto before = Clock::now();
    Untick();
    slowest = std::max(slowest, Ms(Clock::now() - before));
    recorder.RecordFor(300ms);
    std::printf("slowest stop call: %.2f ms\n", slowest);
    EXPECT_LT(slowest, 50.0);
    const std::vector<int16_t> rec = recorder.Samples();
    const size_t last = EndOfSound(rec, stopIndex);
    ASSERT_LT(last, rec.size());
    const double endMs = Ms(PlayedAt(recorder, last) - stoppedAt);
    EXPECT_LE(endMs, MaxDelayMs(service) + HeldMs(stoppedAt, endMs));
}

// A stop, a start and a stop again, all before the playing thread runs: the
// last stop still silences the first play's queued sound.
TEST_F(RealSound, StopStartStopWhileTheThreadIsHeldEndsTheSound) {
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(300ms);
    const size_t stopIndex = recorder.Count();
    ASSERT_TRUE(gate.Hold()) << "the playing thread never waited";
    Untick();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    Untick();
    const auto releasedAt = Clock::now();
    gate.Release();
    recorder.RecordFor(400ms);
    const double ms = SoundEndsAfterMs(stopIndex, releasedAt);
    std::printf("sound ends %.1f ms after the thread ran\n", ms);
    EXPECT_LE(ms, StopHeardMs + HeldMs(releasedAt, ms));
}

// A stop soon after a start, while the server holds more than its queue
// (the start went in at its read index), still silences all of it.
TEST_F(RealSound, StopsSoonAfterAStartEndTheSound) {
    for (const auto played : {20ms, 50ms, 100ms, 200ms, 300ms}) {
        SCOPED_TRACE(played.count());
        SynthesizeAndPlay();
        ASSERT_TRUE(Playing);
        std::this_thread::sleep_for(played);
        const size_t stopIndex = recorder.Count();
        const auto stoppedAt = Clock::now();
        Untick();
        recorder.RecordFor(300ms);
        const double ms = SoundEndsAfterMs(stopIndex, stoppedAt);
        std::printf("stopped %d ms after the start: sound ends %.1f ms after the stop\n",
                    static_cast<int>(played.count()), ms);
        EXPECT_LE(ms, StopHeardMs + HeldMs(stoppedAt, ms));
    }
}

// A rewrite soon after a start is heard at once, not after the queue.
TEST_F(RealSound, ARewriteSoonAfterAStartIsHeardAtOnce) {
    std::vector<Loop> loops{StartLoop()};
    const size_t before = recorder.Count();
    const auto startedAt = Clock::now();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    // The rewrite comes 30 ms into the sound, once it is heard: on PipeWire
    // the sound begins only once the stream is linked (see FirstLinkMs), and
    // on a loaded machine a first sound took 66 ms on PulseAudio too, by
    // when a rewrite 30 ms after the start had rightly replaced all of it.
    ASSERT_TRUE(WaitForSound(before, 1s)) << "no sound after the start";
    recorder.RecordFor(30ms);
    Amplitudes[2] = 1.0;
    loops.push_back(ExpectedLoop());
    const auto rewrittenAt = Clock::now();
    SynthesizeAndPlay();
    recorder.RecordFor(400ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    recorder.RecordFor(300ms);
    const Played p = Read(before, stopIndex, loops);
    ASSERT_TRUE(p.heard.ok) << p.heard.error;
    ASSERT_EQ(p.heard.segments.size(), 2u);
    const double switchMs = SampleMs(p.heard.start, p.heard.segments[1].begin) -
                            Ms(rewrittenAt - SampleZeroAt(p.heard, startedAt));
    std::printf("rewrite right after the start heard %.1f ms after it\n", switchMs);
    EXPECT_LE(switchMs, StopHeardMs + HeldMs(rewrittenAt, switchMs));
}

// A rewrite after a long play writes over what the server holds, not all
// that was played since the start: what it holds is asked afresh, not taken
// from the answer the start had. It is heard at once all the same.
TEST_F(RealSound, ARewriteAfterALongPlayWritesOverOnlyWhatIsQueued) {
    struct Delivered {
        std::mutex mutex;
        size_t played = 0;     // bytes at the queue's end
        size_t rewritten = 0;  // bytes over queued ones
    };
    const auto delivered = std::make_shared<Delivered>();
    service.SetDeliveryTap([delivered](const uint8_t*, uint32_t, uint32_t length, bool again) {
        std::lock_guard<std::mutex> lock(delivered->mutex);
        (again ? delivered->rewritten : delivered->played) += length;
    });
    std::vector<Loop> loops{StartLoop()};
    const size_t before = recorder.Count();
    const auto startedAt = Clock::now();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(3s);
    Amplitudes[2] = 1.0;
    loops.push_back(ExpectedLoop());
    size_t playedBefore = 0;
    {
        std::lock_guard<std::mutex> lock(delivered->mutex);
        playedBefore = delivered->played;
    }
    const auto rewrittenAt = Clock::now();
    SynthesizeAndPlay();
    recorder.RecordFor(400ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    recorder.RecordFor(300ms);
    size_t rewritten = 0;
    {
        std::lock_guard<std::mutex> lock(delivered->mutex);
        rewritten = delivered->rewritten;
    }
    std::printf("rewrite after 3 s of play: %zu bytes written over, %zu played before it\n",
                rewritten, playedBefore);
    // The server holds its 200 ms latency, and the timing used may be a
    // quarter of a second old: far less than the 3 s played.
    EXPECT_GT(rewritten, 0u) << "the rewrite went over nothing queued";
    EXPECT_LE(rewritten * 3, playedBefore) << "a second or more of the play written over";

    const Played p = Read(before, stopIndex, loops);
    ASSERT_TRUE(p.heard.ok) << p.heard.error;
    ASSERT_EQ(p.heard.segments.size(), 2u);
    const double switchMs =
        SampleMs(p.heard.start, p.heard.segments[1].begin) - Ms(rewrittenAt - startedAt);
    std::printf("rewrite after a long play heard %.1f ms after it\n", switchMs);
    EXPECT_LE(switchMs, StopHeardMs + HeldMs(rewrittenAt, switchMs));
}

namespace {

// What `pactl ARGUMENTS` says of the test server.
std::string Pactl(const std::string& arguments) {
    std::string text;
    if (std::FILE* pipe = popen(("pactl " + arguments + " 2>&1").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe) != nullptr) text += line;
        pclose(pipe);
    }
    return text;
}

// What `pactl list sink-inputs` says of the streams on the test server.
std::string SinkInputs() {
    return Pactl("list sink-inputs");
}

}  // namespace

// The stream says who plays it and what, and its name follows the frequency.
// Mixers show it with the launcher entry's icon: the program's AppStream id,
// as the package names the icon.
TEST_F(RealSound, TheStreamSaysWhoItIs) {
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(200ms);
    const std::string listed = SinkInputs();
    for (const char* property :
         {"application.name = \"Palvos\"", "application.id = \"io.github.palvos.palvos\"",
          "application.icon_name = \"io.github.palvos.palvos\"", "media.role = \"production\"",
          "media.name = \"Palvos \u2014 440 Hz\""})
        EXPECT_NE(listed.find(property), std::string::npos) << property << " not in\n" << listed;
    Frequency = 660;
    SynthesizeAndPlay();
    recorder.RecordFor(200ms);
    const std::string renamed = SinkInputs();
    EXPECT_NE(renamed.find("media.name = \"Palvos \u2014 660 Hz\""), std::string::npos) << renamed;
    EXPECT_EQ(renamed.find("440 Hz"), std::string::npos) << renamed;
}

// The stream leaves most of its latency to the sink, which then wakes, and
// asks the program for more, about ten times a second. PulseAudio gives the
// sink (latency - 2 requests) / 2: a request of 50 ms would halve the sink's
// part and raise the program's wake-ups while playing from 26 to 39 a second
// (measured side by side with pacat). PipeWire keeps to its own quantum.
TEST_F(RealSound, TheSinkKeepsMostOfTheLatency) {
    if (Pactl("info").find("Server Name: pulseaudio") == std::string::npos)
        GTEST_SKIP() << "the sink's latency is the sound server's own choice here";
    // The monitor's recorder asks the sink for a short latency of its own.
    recorder.Stop();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    for (int k = 0; k < 300 && SoundPending(); ++k) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(SoundPending());
    // "Latency: 94974 usec, configured 95000 usec", in the test sink's entry.
    const std::string sinks = Pactl("list sinks");
    const size_t sink = sinks.find("Name: palvos_test");
    ASSERT_NE(sink, std::string::npos) << sinks;
    const size_t configured = sinks.find("configured ", sink);
    ASSERT_NE(configured, std::string::npos) << sinks;
    const long configuredUs = std::atol(sinks.c_str() + configured + 11);
    // 200 ms asked in all, requests of at most 10 ms: at least 90 ms.
    EXPECT_GE(configuredUs, 90000) << sinks.substr(sink, 1500);
}

namespace {

// One thread's context switches so far: voluntary ones (it waited) and the
// others (the scheduler took the processor from it).
struct ThreadSwitches {
    std::string name;
    long voluntary = 0;
    long involuntary = 0;
};

// Each of this process's threads, by thread id.
std::map<std::string, ThreadSwitches> SwitchesByThread() {
    std::map<std::string, ThreadSwitches> threads;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* task = readdir(tasks)) {
            if (task->d_name[0] == '.') continue;
            std::ifstream status(std::string("/proc/self/task/") + task->d_name + "/status");
            ThreadSwitches& t = threads[task->d_name];
            std::string line;
            while (std::getline(status, line)) {
                const auto value = [&line] { return std::stol(line.substr(line.find(':') + 1)); };
                if (line.rfind("Name:", 0) == 0)
                    t.name = line.substr(line.find_first_not_of(" \t", 5));
                else if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                    t.voluntary = value();
                else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                    t.involuntary = value();
            }
        }
        closedir(tasks);
    }
    return threads;
}

// The switches each thread made from `before` to `after`: a thread that
// came meanwhile counts all of its own, one that went none (they are gone
// with it).
std::map<std::string, ThreadSwitches> SwitchesBetween(
    const std::map<std::string, ThreadSwitches>& before,
    const std::map<std::string, ThreadSwitches>& after) {
    std::map<std::string, ThreadSwitches> made = after;
    for (const auto& [id, then] : before) {
        const auto now = after.find(id);
        ThreadSwitches& t = made[id];
        if (now == after.end()) {
            t.name = then.name + " (gone)";
            continue;
        }
        t.voluntary -= then.voluntary;
        t.involuntary -= then.involuntary;
    }
    return made;
}

// One line a thread, the test's own and the playing thread (`playing`) named.
std::string Describe(const std::map<std::string, ThreadSwitches>& threads, pid_t playing) {
    std::string text;
    for (const auto& [id, t] : threads) {
        const pid_t tid = std::stoi(id);
        const char* role = tid == gettid() ? " (the test's)" : tid == playing ? " (playing)" : "";
        text += "thread " + id + " " + t.name + role + ": " + std::to_string(t.voluntary) +
                " voluntary switches, " + std::to_string(t.involuntary) + " others\n";
    }
    return text;
}

}  // namespace

// Unticked, the stream sleeps within a second (corked, so the sink may
// suspend) and the process hardly wakes; the next start is heard from
// sample 0 all the same.
TEST_F(RealSound, AStoppedStreamSleepsAndWakesForTheNextStart) {
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(300ms);
    Untick();
    std::this_thread::sleep_for(1s);
    EXPECT_NE(SinkInputs().find("Corked: yes"), std::string::npos) << SinkInputs();
    recorder.Stop();  // its reader would wake with every block
    machine.Stop();   // and these with every sample and every report
    graph.Stop();
    gate.WatchWaits();
    const auto before = SwitchesByThread();
    std::this_thread::sleep_for(4s);
    const auto made = SwitchesBetween(before, SwitchesByThread());
    const std::vector<std::string> waits = gate.Waits();
    // A thread that wakes switches out voluntarily when it waits again: the
    // test's own sleep is one. The other switches are the scheduler giving
    // the processor to another process, at any time on a loaded machine.
    long wakeUps = 0;
    for (const auto& [id, t] : made) wakeUps += t.voluntary;
    std::printf("wake-ups in 4 s unticked: %ld\n", wakeUps);
    if (!UnderTsan) {
        std::string woke;
        for (const std::string& wait : waits) woke += "the playing thread woke: " + wait + "\n";
        EXPECT_LE(wakeUps, 8) << "more than 2 wake-ups a second while stopped\n"
                              << Describe(made, gate.PlayingThread()) << woke;
    }

    ASSERT_TRUE(RestartRecorder()) << recorder.Error();
    const size_t startIndex = recorder.Count();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(400ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    recorder.RecordFor(300ms);
    const Played p = Read(startIndex, stopIndex, {StartLoop()});
    ASSERT_TRUE(p.heard.ok) << p.heard.error;
    EXPECT_EQ(p.heard.segments.size(), 1u);
}

// A thousand quick toggles that end unticked leave silence at once.
TEST_F(RealSound, QuickTogglesEndInSilence) {
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(300ms);
    for (int k = 0; k < 1000; ++k) {
        Untick();
        SynthesizeAndPlay();
        ASSERT_TRUE(Playing);
    }
    const size_t stopIndex = recorder.Count();
    const auto stoppedAt = Clock::now();
    Untick();
    recorder.RecordFor(400ms);
    const double ms = SoundEndsAfterMs(stopIndex, stoppedAt);
    std::printf("sound ends %.1f ms after the last of 1000 toggles\n", ms);
    EXPECT_LE(ms, StopHeardMs + HeldMs(stoppedAt, ms));
}

namespace {

// Waits up to `limit` for the service to say its sound is lost; the time it
// took, or a negative value.
double LostAfterMs(const TPulseSoundService& service, std::chrono::milliseconds limit) {
    const auto from = Clock::now();
    while (Clock::now() - from < limit) {
        if (service.Lost()) return Ms(Clock::now() - from);
        std::this_thread::sleep_for(5ms);
    }
    return -1;
}

// The sound log's messages while it lives.
class LogCapture {
public:
    LogCapture() {
        SetSoundLogHook([this](const std::string& message) {
            std::lock_guard<std::mutex> lock(mutex_);
            text_ += message + "\n";
        });
    }
    ~LogCapture() { SetSoundLogHook(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string Text() {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

private:
    std::mutex mutex_;
    std::string text_;
};

// The private test server's process, from the pid file in its runtime folder:
// the one that speaks to the clients (pipewire-pulse on PipeWire).
pid_t ServerPid() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir == nullptr) return -1;
    std::ifstream file(std::string(dir) + "/pulse/pid");
    pid_t pid = -1;
    file >> pid;
    return pid;
}

// Stops a process (SIGSTOP) for its own lifetime.
class Stopped {
public:
    explicit Stopped(pid_t pid) : pid_(pid) { kill(pid_, SIGSTOP); }
    ~Stopped() { Resume(); }
    Stopped(const Stopped&) = delete;
    Stopped& operator=(const Stopped&) = delete;
    void Resume() {
        if (pid_ > 0) kill(pid_, SIGCONT);
        pid_ = -1;
    }

private:
    pid_t pid_;
};

}  // namespace

// The playing thread's wait fails: the sound is reported lost with the
// reason, not left "ready" with no thread, and the retry plays again from
// sample 0.
TEST_F(RealSound, AFailedWaitIsALossAndTheRetryPlaysAgain) {
    LogCapture log;
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(200ms);
    gate.Fail(true);
    const double ms = LostAfterMs(service, 1s);
    gate.Fail(false);
    EXPECT_GE(ms, 0) << "a failed wait left the sound for ready";
    EXPECT_NE(log.Text().find("sound loop stopped"), std::string::npos) << log.Text();

    recorder.RecordFor(300ms);  // what the lost stream had played has arrived
    const size_t before = recorder.Count();
    EXPECT_TRUE(KeepSoundGoing());
    recorder.RecordFor(400ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    recorder.RecordFor(300ms);
    const Played p = Read(before, stopIndex, {StartLoop()});
    EXPECT_TRUE(p.heard.ok) << p.heard.error;
}

// A server that hangs while the sound plays is noticed within 2 s; once it
// runs again, the retry plays from sample 0.
TEST_F(RealSound, AServerThatHangsWhilePlayingIsNoticed) {
    const pid_t server = ServerPid();
    ASSERT_GT(server, 0) << "no pid file for the test server";
    LogCapture log;
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(300ms);
    double ms = 0;
    {
        Stopped hung(server);
        ms = LostAfterMs(service, 4s);
    }
    std::printf("a hung server noticed after %.0f ms\n", ms);
    EXPECT_GE(ms, 0) << "the hang went unnoticed";
    EXPECT_LE(ms, 2000);
    EXPECT_NE(log.Text().find("stopped answering"), std::string::npos) << log.Text();

    ASSERT_TRUE(RestartRecorder()) << recorder.Error();
    const size_t before = recorder.Count();
    EXPECT_TRUE(KeepSoundGoing());
    recorder.RecordFor(400ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    recorder.RecordFor(300ms);
    const Played p = Read(before, stopIndex, {StartLoop()});
    EXPECT_TRUE(p.heard.ok) << p.heard.error;
}

namespace {

// Where the loop's seam is heard in rec[from, to): each time its last
// SeamLength samples are heard, whether its first ones follow them.
struct SeamsHeard {
    int joined = 0;
    int broken = 0;
};
constexpr size_t SeamLength = 24;
SeamsHeard HearSeams(const std::vector<int16_t>& rec, size_t from, size_t to,
                     const std::vector<int16_t>& loop) {
    SeamsHeard seams;
    const auto tail = loop.end() - SeamLength;
    for (size_t i = from; i + 2 * SeamLength <= to; ++i) {
        if (!std::equal(tail, loop.end(), rec.begin() + i)) continue;
        const bool joined =
            std::equal(loop.begin(), loop.begin() + SeamLength, rec.begin() + i + SeamLength);
        ++(joined ? seams.joined : seams.broken);
    }
    return seams;
}

// Stretches of at least 32 samples of silence in rec[from, to) (a sound wave
// never rests that long at exactly 0) that are longer than `longerThan`.
int SilentStretches(const std::vector<int16_t>& rec, size_t from, size_t to,
                    size_t longerThan = 0) {
    int stretches = 0;
    size_t run = 0;
    for (size_t i = from; i <= to; ++i) {
        if (i < to && rec[i] == 0) {
            ++run;
            continue;
        }
        if (run >= 32 && run > longerThan) ++stretches;
        run = 0;
    }
    return stretches;
}

}  // namespace

// "Boucle sans saut" at 445 Hz: 89 whole periods in 8820 samples, and every
// seam heard is the wave going on, sample for sample.
TEST_F(RealSound, SeamlessLoopJoinsWithoutAJump) {
    SeamlessLoop = true;
    Frequency = 445;
    const std::vector<int16_t> loop = oracle::ExpectedLoop(Amplitudes.values(), 445, 8820);
    const size_t before = recorder.Count();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(1200ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    recorder.RecordFor(300ms);
    const std::vector<int16_t> rec = recorder.Samples();
    // Up to the stop, which may cut the sound anywhere; an underrun the
    // server reports may fall on a seam.
    const SeamsHeard seams = HearSeams(rec, before, stopIndex, loop);
    const int allowed = AllowedSilences(rec, before, stopIndex);
    std::printf("seams heard joined: %d, broken: %d; underruns: %d\n", seams.joined, seams.broken,
                allowed);
    EXPECT_GE(seams.joined, 4) << "a seam every 0.2 s";
    EXPECT_LE(seams.broken, allowed);
}

// A switch from 440 to 445 Hz while playing, with "Boucle sans saut": on
// the same stream, the new loop follows the old sound at once from its first
// sample, and its next repetition comes after its new length. The only
// silences allowed are the underruns the server reports (the shared machine
// held the player back).
TEST_F(RealSound, SwitchToANewLoopLengthLeavesNoGap) {
    SeamlessLoop = true;
    const std::vector<int16_t> fresh = oracle::ExpectedLoop(Amplitudes.values(), 445, 8820);
    const size_t before = recorder.Count();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(500ms);
    Frequency = 445;
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    EXPECT_EQ(DataSize, 2 * 8820);
    recorder.RecordFor(900ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    recorder.RecordFor(300ms);
    const std::vector<int16_t> rec = recorder.Samples();

    // Found by its samples: the recording's count at the call can lag
    // behind the sound on a loaded machine.
    const auto head =
        std::search(rec.begin() + before, rec.end(), fresh.begin(), fresh.begin() + SeamLength);
    ASSERT_NE(head, rec.end()) << "the new loop is not heard from its first sample";
    const size_t switchAt = static_cast<size_t>(head - rec.begin());
    size_t first = before;
    while (first < rec.size() && rec[first] == 0) ++first;
    ASSERT_LT(first + SeamLength, switchAt) << "no sound before the switch";
    EXPECT_FALSE(Silent(rec, switchAt - SeamLength, switchAt)) << "a gap at the switch";
    const int underflows = AllowedSilences(rec, first, stopIndex);
    EXPECT_LE(SilentStretches(rec, first, stopIndex), underflows) << "a gap in the sound";
    const SeamsHeard seams = HearSeams(rec, switchAt, stopIndex, fresh);
    std::printf("after the switch, seams joined: %d, broken: %d; underruns: %d\n", seams.joined,
                seams.broken, underflows);
    EXPECT_GE(seams.joined, 2);
    EXPECT_LE(seams.broken, underflows);
}

namespace {

size_t Samples(const std::vector<std::pair<size_t, size_t>>& runs) {
    size_t n = 0;
    for (const auto& r : runs) n += r.second - r.first;
    return n;
}

// A null sink of its own for a player beside the program's, removed again
// when this goes.
class SideSink {
public:
    explicit SideSink(const std::string& name) : name_(name) {
        const std::string command = "pactl load-module module-null-sink sink_name=" + name +
                                    " format=s16le rate=44100 channels=1 2>/dev/null";
        if (FILE* out = popen(command.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, out) != nullptr) module_ = std::atoi(line);
            pclose(out);
        }
    }
    ~SideSink() {
        // Nothing to do if it fails: the server's stop removes it anyway.
        if (module_ > 0 &&
            std::system(
                ("pactl unload-module " + std::to_string(module_) + " 2>/dev/null").c_str()) != 0)
            std::fprintf(stderr, "the side sink stays until the server stops\n");
    }
    SideSink(const SideSink&) = delete;
    SideSink& operator=(const SideSink&) = delete;
    bool Loaded() const { return module_ > 0; }
    std::string Monitor() const { return name_ + ".monitor"; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    int module_ = 0;
};

}  // namespace

// "Boucle sans saut" switched on and off 200 times while playing at 445 Hz,
// 20 to 60 ms apart: each switch changes the loop's length (4410 and 8820
// samples) and so starts the new loop on the open stream, where the old one
// had got to. None may be heard as a gap. pacat plays beside it on a sink of
// its own at the same latency, so that a stall of the whole server is seen
// for what it is: on PipeWire the graph's own profiler says which of its
// cycles came too late, and beyond the silences in those, the program may
// have no more than pacat has beyond its own; on PulseAudio no more than
// pacat's.
TEST_F(RealSound, TwoHundredSeamlessTogglesLeaveNoGap) {
    SideSink side("palvos_beside");
    ASSERT_TRUE(side.Loaded()) << "no second null sink for pacat";
    TMonitorRecorder pacatRecorder;
    ASSERT_TRUE(pacatRecorder.Start(side.Monitor())) << pacatRecorder.Error();
    TPacatPlayer pacat;
    const Loop quiet = StartLoop();
    ASSERT_TRUE(pacat.Start(side.Name(), 200, std::vector<int16_t>(quiet.begin(), quiet.end())));

    Frequency = 445;
    SeamlessLoop = false;
    const size_t before = recorder.Count();
    const size_t pacatBefore = pacatRecorder.Count();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(300ms);
    std::mt19937 random(29);
    std::uniform_int_distribution<int> pause(20, 60);
    std::vector<Clock::time_point> toggles;
    const auto from = Clock::now();
    for (int k = 0; k < 200; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        SeamlessLoop = !SeamlessLoop;
        toggles.push_back(Clock::now());
        SynthesizeAndPlay();
        ASSERT_TRUE(Playing);
    }
    recorder.RecordFor(300ms);
    const auto to = Clock::now();
    const size_t stopIndex = recorder.Count();
    const size_t pacatStop = pacatRecorder.Count();
    Untick();
    recorder.RecordFor(100ms);
    pacat.Stop();

    const std::vector<int16_t> rec = recorder.Samples();
    size_t first = before;
    while (first < rec.size() && rec[first] == 0) ++first;
    ASSERT_LT(first, stopIndex) << "nothing heard";
    const auto ours = SilentRuns(rec, first, stopIndex);
    const std::vector<int16_t> pacatRec = pacatRecorder.Samples();
    size_t pacatFirst = pacatBefore;
    while (pacatFirst < pacatRec.size() && pacatRec[pacatFirst] == 0) ++pacatFirst;
    const auto theirs = SilentRuns(pacatRec, pacatFirst, pacatStop);
    std::printf(
        "200 toggles in %.1f s: %zu silences (%.1f ms), pacat %zu (%.1f ms); underflows %d\n",
        Ms(to - from) / 1000, ours.size(), SampleMs(0, Samples(ours)), theirs.size(),
        SampleMs(0, Samples(theirs)), service.Underflows());
    // Each start is heard as the wave's first samples where the loop playing
    // had not come to its end: from the toggle to there, the switch's delay.
    const std::vector<int16_t> wave = oracle::ExpectedLoop(Amplitudes.values(), 445, 8820);
    std::vector<size_t> starts;
    size_t lastHead = 0;
    for (size_t i = first; i + SeamLength <= stopIndex; ++i) {
        if (!std::equal(wave.begin(), wave.begin() + SeamLength, rec.begin() + i)) continue;
        if (lastHead == 0 || (i - lastHead != 4410 && i - lastHead != 8820)) starts.push_back(i);
        lastHead = i;
    }
    std::vector<double> delays;
    for (size_t k = 0, j = 0; k < toggles.size(); ++k) {
        while (j < starts.size() && recorder.TimeOf(starts[j]) < toggles[k]) ++j;
        if (j == starts.size()) break;
        if (k + 1 < toggles.size() && recorder.TimeOf(starts[j]) >= toggles[k + 1]) continue;
        delays.push_back(Ms(recorder.TimeOf(starts[j]) - toggles[k]));
    }
    std::sort(delays.begin(), delays.end());
    if (!delays.empty())
        std::printf(
            "starts heard for %zu toggles: median %.1f ms after it, 90%% %.1f ms, slowest %.1f "
            "ms\n",
            delays.size(), delays[delays.size() / 2], delays[delays.size() * 9 / 10],
            delays.back());
    size_t unexplained = 0;
    for (const auto& run : ours) {
        const auto at = recorder.TimeOf(run.first);
        double nearest = 1e9;
        for (const auto& t : toggles) nearest = std::min(nearest, std::fabs(Ms(at - t)));
        const bool graphs = OnPipeWire() && InLateCycles(recorder, graph, run.first, run.second);
        unexplained += graphs ? 0 : 1;
        double late = 1e9;  // from the nearest late cycle of the graph, for the record
        for (const auto& x : graph.Between(at - 1s, at + 1s, "palvos_test"))
            if (std::fabs(Ms(at - x.at)) < std::fabs(late)) late = Ms(at - x.at);
        std::printf(
            "  silence of %zu samples at %.3f s, %.1f ms from the nearest toggle, "
            "%.1f ms after the nearest late cycle%s\n",
            run.second - run.first, Ms(at - from) / 1000, nearest, late,
            graphs ? ", in late cycles of the graph" : "");
    }
    if (OnPipeWire()) {
        // Now and then a cycle's sound is missing in every stream alike with
        // no late node reported (one cycle, 128 samples): pacat's sound says
        // how often that happens.
        size_t pacatUnexplained = 0;
        for (const auto& run : theirs)
            pacatUnexplained +=
                InLateCycles(pacatRecorder, graph, run.first, run.second, side.Name()) ? 0 : 1;
        std::printf(
            "the graph reported %zu late cycles on the program's sink, %zu on pacat's; "
            "silences outside them: %zu, pacat's %zu\n",
            graph.Between(from, to, "palvos_test").size(),
            graph.Between(from, to, side.Name()).size(), unexplained, pacatUnexplained);
        EXPECT_LE(unexplained, pacatUnexplained)
            << "more gaps at the switches than the graph and pacat's sound explain";
    } else {
        // PulseAudio has no graph to ask, and its sinks drop no cycle: a
        // stall of the whole server is heard in pacat's sound too, and one
        // that held the player alone back is an underrun the server reports.
        EXPECT_LE(ours.size(), theirs.size() + static_cast<size_t>(service.Underflows()))
            << "gaps at the switches";
    }
}

// The player held back for longer than its queue: its stream runs dry and
// the silence is heard, with the graph running on time. It is the player's,
// and the check of late cycles must not take it for the graph's.
TEST_F(RealSound, APlayerHeldBackIsNotTakenForTheGraph) {
    if (!OnPipeWire()) GTEST_SKIP() << "PulseAudio has no graph that reports its cycles";
    const size_t before = recorder.Count();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(400ms);
    ASSERT_TRUE(gate.Hold()) << "the playing thread never waited";
    recorder.RecordFor(std::chrono::milliseconds(
        static_cast<int>(1000.0 * service.QueueFrames() / RecordingRate) + 300));
    gate.Release();
    recorder.RecordFor(400ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    const std::vector<int16_t> rec = recorder.Samples();
    size_t first = before;
    while (first < rec.size() && rec[first] == 0) ++first;
    size_t longest = 0;
    bool graphs = true;
    for (const auto& run : SilentRuns(rec, first, stopIndex))
        if (run.second - run.first > longest) {
            longest = run.second - run.first;
            graphs = InLateCycles(recorder, graph, run.first, run.second);
        }
    std::printf("the longest silence: %.1f ms\n", SampleMs(0, longest));
    EXPECT_GE(longest, size_t{RecordingRate / 20}) << "the stream did not run dry";
    EXPECT_FALSE(graphs) << "a silence of the player's own taken for the graph's";
}

// A server that takes the connection but never answers (hung) does not hold
// the caller: each start returns at once, pending.
TEST(RealSoundHungServer, StartReturnsAtOncePending) {
    const std::string path = "/tmp/palvos-hung-" + std::to_string(getpid());
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    unlink(path.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 4), 0);
    const char* server = std::getenv("PULSE_SERVER");
    const std::string saved = server != nullptr ? server : "";
    setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);
    {
        TPulseSoundService service;
        const TSoundServiceInUse inUse(service);
        Playing = false;
        ASSERT_TRUE(PrepareWaveBuffer());
        LoadStartSetting();
        CallTimes times;
        for (int k = 0; k < 3; ++k) {
            times.Time([k] {
                if (k == 0)
                    SynthesizeAndPlay();
                else
                    KeepSoundGoing();
            });
            EXPECT_TRUE(Playing);
            EXPECT_TRUE(SoundPending());
            std::this_thread::sleep_for(100ms);
        }
        times.Print("starts on a hung server");
        if (!UnderTsan) {
            EXPECT_LT(times.SlowestOwn(), OwnCallMs);
            EXPECT_LT(times.Slowest(), CallBoundMs);
        }
        StopSound();
        Playing = false;
        ReleaseWaveBuffer();
    }
    if (server != nullptr) setenv("PULSE_SERVER", saved.c_str(), 1);
    close(listening);
    unlink(path.c_str());
}

// The test server stopped (SIGSTOP) while "Entendre" is ticked, for longer
// than the client library's own 30 s wait for an answer: every rewrite and
// retry the window makes returns at once, pending; once the server runs
// again the sound plays, bit-exact from sample 0.
TEST_F(RealSound, AStoppedServerNeverHoldsTheCallerAndPlaysOnceItRuns) {
    const pid_t server = ServerPid();
    ASSERT_GT(server, 0) << "no pid file for the test server";
    machine.Stop();  // its sampling would share the processor with the calls timed
    LogCapture log;
    CallTimes times;
    size_t before = 0;
    // The sine tables of this frequency filled beforehand (an earlier test
    // played another): the first call's synthesis is then as quick as the
    // others', and what is timed is whether a call waits.
    std::vector<int16_t> warm(MaxSampleCount);
    ComputeSamples(Amplitudes, Frequency, warm.data(), CurrentLoopLength(Frequency));
    {
        Stopped stopped(server);
        const auto from = Clock::now();
        auto call = [&times](void (*handler)()) { times.Time(handler); };
        call(SynthesizeAndPlay);
        ASSERT_TRUE(Playing);
        auto lastRetry = Clock::now();
        int position = 0;
        while (Clock::now() - from < 40s) {
            // A slider moved a step, then the retry timer's tick.
            position = (position + 1) % 100;
            SetAmplitude(3, position);
            call(SynthesizeAndPlay);
            if (Clock::now() - lastRetry >= 1s) {
                call([] { KeepSoundGoing(); });
                lastRetry = Clock::now();
                EXPECT_TRUE(SoundPending()) << "heard while the server is stopped";
            }
            std::this_thread::sleep_for(50ms);
        }
        LoadStartSetting();
        call(SynthesizeAndPlay);
        // The recorder may not come back from so long a stop: it starts
        // anew, with the playing thread held so that the sound cannot begin
        // before it records. A rewrite wakes the thread from its wait.
        ASSERT_TRUE(gate.Hold(SynthesizeAndPlay));
        stopped.Resume();
        recorder.Stop();
        const size_t old = recorder.Count();
        const bool recording = recorder.Start() && recorder.WaitFor(old + RecordingRate / 20, 5s);
        gate.Release();
        ASSERT_TRUE(recording) << recorder.Error();
        before = recorder.Count();
    }
    times.Print("calls on a stopped server");
    if (!UnderTsan) {
        EXPECT_LT(times.SlowestOwn(), OwnCallMs);
        EXPECT_LT(times.Slowest(), CallBoundMs);
    }
    // The retry after the server runs again; the connection pending then may
    // be one the server had given up on.
    const auto resumed = Clock::now();
    while (SoundPending() && Clock::now() - resumed < 5s) {
        KeepSoundGoing();
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(SoundPending()) << "no sound after the server came back";
    recorder.RecordFor(500ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    recorder.RecordFor(300ms);
    const std::vector<int16_t> rec = recorder.Samples();
    const size_t last = EndOfSound(rec, stopIndex);
    const LoopReading heard = ReadLoops(rec, before, last, 0, {StartLoop()});
    ASSERT_TRUE(heard.ok) << heard.error << "\n" << log.Text();
    EXPECT_LE(heard.firstOffset, ServerRewind);
    EXPECT_EQ(heard.segments.size(), 1u);
}

namespace {

// Fails the refused-start check with a reason; the reason on stderr also
// breaks the check that nothing else is printed.
[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::_Exit(1);
}

void RefuseThenStart() {
    const char* server = std::getenv("PULSE_SERVER");
    if (server == nullptr) Fail("PULSE_SERVER not set: no private sound server");
    const std::string reachable = server;
    setenv("PULSE_SERVER", "unix:/nonexistent/palvos/native", 1);

    TPulseSoundService service;
    const TSoundServiceInUse inUse(service);
    Playing = false;
    if (!PrepareWaveBuffer()) Fail("no wave buffer");
    LoadStartSetting();
    SynthesizeAndPlay();
    // Accepted but never heard: pending, then lost.
    for (int k = 0; k < 100 && !service.Lost(); ++k) std::this_thread::sleep_for(10ms);
    if (!service.Lost()) Fail("a start without a reachable server was not lost");
    if (!SoundPending()) Fail("a start without a reachable server was taken for heard");

    setenv("PULSE_SERVER", reachable.c_str(), 1);
    KeepSoundGoing();
    for (int k = 0; k < 200 && SoundPending(); ++k) std::this_thread::sleep_for(10ms);
    if (!Playing || SoundPending()) Fail("the start after the server became reachable failed");
    StopSound();
    Playing = false;
    ReleaseWaveBuffer();
    std::_Exit(0);
}

}  // namespace

// In a fresh process, so that the first start in it is the one that finds no
// server.
TEST(RealSoundDeathTest, RefusedStartIsQuietAndTheNextStartWorks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RefuseThenStart(), ::testing::ExitedWithCode(0), "^$");
}
