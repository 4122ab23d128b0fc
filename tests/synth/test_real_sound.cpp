// The core with real sound: SynthesizeAndPlay on the PulseAudio service, playing to
// the private test sound server, whose sink monitor is recorded and read back
// sample by sample.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ExpectedSound.h"
#include "LoopCheck.h"
#include "MonitorRecorder.h"
#include "ProcessState.h"
#include "PulseSoundService.h"
#include "Synthesis.h"

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// A start, a rewrite or a stop is heard well before the sound the server
// keeps queued could have played out: within half of it.
double MaxDelayMs(const PulseSoundService& service) {
    return 1000.0 * service.QueueFrames() / RecordingRate / 2;
}
constexpr size_t HalfSecond = RecordingRate / 2;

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

// The core on the real sound service with the start setting, and the monitor
// recorded from before the first start.
class RealSound : public ::testing::Test {
protected:
    PulseSoundService service;
    MonitorRecorder recorder;

    void SetUp() override {
        ResetProcessState(&service);
        ASSERT_TRUE(PrepareWaveBuffer());
        LoadStartSetting();
        ASSERT_TRUE(recorder.Start()) << recorder.Error();
    }
    void TearDown() override {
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
        EXPECT_TRUE(UnderrunsWithinBound(p.heard, p.last - p.heard.start))
            << "the stream broke off too often";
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
    const double serverMs = Ms(recorder.TimeOf(heard.start + heard.firstOffset) - startedAt);
    const double switchMs = SampleMs(heard.start, fresh.begin) - Ms(rewrittenAt - startedAt);
    const double silenceMs = SampleMs(heard.start, p.last) - Ms(stoppedAt - startedAt);
    std::printf(
        "start call to first sound recorded (server latency): %.1f ms\n"
        "switch at buffer offset %zu, %.1f ms after the rewrite (%.1f ms by arrival time)\n"
        "sound ends %.1f ms after the stop\n",
        serverMs, (fresh.begin - heard.start) % LoopLength, switchMs,
        Ms(recorder.TimeOf(fresh.begin) - rewrittenAt), silenceMs);
    EXPECT_LE(serverMs, MaxDelayMs(service));
    EXPECT_LE(switchMs, MaxDelayMs(service));
    EXPECT_LE(silenceMs, MaxDelayMs(service));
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
    EXPECT_LE(Ms(recorder.TimeOf(last) - stoppedAt), MaxDelayMs(service));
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

// Stretches of at least 32 samples of silence in rec[from, to): a sound wave
// never rests that long at exactly 0.
int SilentStretches(const std::vector<int16_t>& rec, size_t from, size_t to) {
    int stretches = 0;
    size_t run = 0;
    for (size_t i = from; i < to; ++i) {
        run = rec[i] == 0 ? run + 1 : 0;
        if (run == 32) ++stretches;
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
    Untick();
    recorder.RecordFor(300ms);
    const std::vector<int16_t> rec = recorder.Samples();
    const SeamsHeard seams = HearSeams(rec, before, rec.size(), loop);
    std::printf("seams heard joined: %d, broken: %d\n", seams.joined, seams.broken);
    EXPECT_GE(seams.joined, 4) << "a seam every 0.2 s";
    EXPECT_EQ(seams.broken, 0);
}

// A switch from 440 to 445 Hz while playing, with "Boucle sans saut": the
// new length is taken at once, on the same stream, without any silence.
TEST_F(RealSound, SwitchToANewLoopLengthLeavesNoGap) {
    SeamlessLoop = true;
    const size_t before = recorder.Count();
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    recorder.RecordFor(500ms);
    const size_t switchIndex = recorder.Count();
    Frequency = 445;
    SynthesizeAndPlay();
    ASSERT_TRUE(Playing);
    EXPECT_EQ(DataSize, 2 * 8820);
    recorder.RecordFor(900ms);
    const size_t stopIndex = recorder.Count();
    Untick();
    recorder.RecordFor(300ms);
    const std::vector<int16_t> rec = recorder.Samples();

    size_t first = before;
    while (first < rec.size() && rec[first] == 0) ++first;
    ASSERT_LT(first, switchIndex) << "no sound before the switch";
    EXPECT_EQ(SilentStretches(rec, first, stopIndex), 0) << "a gap in the sound";
    const SeamsHeard seams = HearSeams(rec, switchIndex, rec.size(),
                                       oracle::ExpectedLoop(Amplitudes.values(), 445, 8820));
    std::printf("after the switch, seams joined: %d, broken: %d\n", seams.joined, seams.broken);
    EXPECT_GE(seams.joined, 2);
    EXPECT_EQ(seams.broken, 0);
}

// A server that takes the connection but never answers (hung) does not hold
// the caller: the start is refused after a bounded wait, the next at once.
TEST(RealSoundHungServer, StartGivesUpQuickly) {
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
        PulseSoundService service;
        const SoundServiceInUse inUse(service);
        Playing = false;
        ASSERT_TRUE(PrepareWaveBuffer());
        LoadStartSetting();
        for (int k = 0; k < 2; ++k) {
            const auto before = Clock::now();
            SynthesizeAndPlay();
            const double ms = Ms(Clock::now() - before);
            std::printf("start on a hung server refused after %.0f ms\n", ms);
            EXPECT_FALSE(Playing);
            // The first waits for the new connection, the second does not.
            EXPECT_LT(ms, k == 0 ? PulseSoundService::StartWaitMs + 1000.0 : 500.0);
        }
        ReleaseWaveBuffer();
    }
    if (server != nullptr) setenv("PULSE_SERVER", saved.c_str(), 1);
    close(listening);
    unlink(path.c_str());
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

    PulseSoundService service;
    const SoundServiceInUse inUse(service);
    Playing = false;
    if (!PrepareWaveBuffer()) Fail("no wave buffer");
    LoadStartSetting();
    SynthesizeAndPlay();
    if (Playing) Fail("a start without a reachable server reported success");

    setenv("PULSE_SERVER", reachable.c_str(), 1);
    SynthesizeAndPlay();
    if (!Playing) Fail("the start after the server became reachable was refused");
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
