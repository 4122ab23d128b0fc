/*
 * Drives the synthesis core through a RecordingService that logs each sound-service call as a
 * string, so each test compares the exact sequence of rewrites, starts and stops with what the
 * window's handlers cause. Check, Uncheck, ChangeSetting and Close replay those handlers on the
 * shared globals Playing, Amplitudes, Frequency and WaveBuffer. The Playback fixture installs the
 * service and prepares the wave buffer before each test, then releases and uninstalls it
 * afterwards. The Retry tests run KeepSoundGoing over a table of playing, lost and accepting
 * cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundService.h"
#include "Synthesis.h"

namespace {

// Records every call the synthesis makes of the sound service.
class RecordingService final : public SoundService {
public:
    std::vector<std::string> calls;
    bool accept = true;
    // Copy of the image given to the latest Start with a non-null pointer, read back after the
    // call.
    std::vector<uint8_t> startedImage;
    // Whether the wave buffer was still allocated at the latest Stop.
    bool bufferAliveAtStop = false;
    // BeginRewrite count minus EndRewrite count; 0 after a test means every rewrite was closed.
    // EndRewrite is not logged in calls.
    int openRewrites = 0;

    bool Start(const uint8_t* image, size_t size) override {
        calls.push_back(accept ? "start" : "refused start");
        if (image != nullptr) startedImage.assign(image, image + size);
        return accept;
    }
    void Stop() override {
        calls.push_back("stop");
        bufferAliveAtStop = WaveBuffer != nullptr;
    }
    void BeginRewrite() override {
        ++openRewrites;
        calls.push_back("rewrite");
    }
    void EndRewrite() override { --openRewrites; }
    bool lost = false;
    bool Lost() const override { return lost; }
};

// The sequence the window's handlers make of the core: check box ticked,
// unticked, a setting changed while playing, the window closed.
void Check() {
    SynthesizeAndPlay();
}
void Uncheck() {
    StopSound();
    Playing = false;
}
// The amplitude is always stored, but synthesis runs only while Playing.
void ChangeSetting(int tag, int position) {
    SetAmplitude(tag, position);
    if (Playing) SynthesizeAndPlay();
}
// The stop comes before the release, so the service never plays a freed buffer.
void Close() {
    if (Playing) StopSound();
    ReleaseWaveBuffer();
}

class Playback : public ::testing::Test {
protected:
    RecordingService service;
    void SetUp() override {
        SetSoundService(&service);
        Playing = false;
        Amplitudes = TAmplitudes{};
        Frequency = 440;
        ASSERT_TRUE(PrepareWaveBuffer());
    }
    void TearDown() override {
        ReleaseWaveBuffer();
        SetSoundService(nullptr);
        Playing = false;
        Amplitudes = TAmplitudes{};
    }
    using Calls = std::vector<std::string>;
};

}  // namespace

TEST_F(Playback, CheckUncheckCheck) {
    Check();
    EXPECT_TRUE(Playing);
    ChangeSetting(1, 0);
    Uncheck();
    EXPECT_FALSE(Playing);
    Check();
    EXPECT_TRUE(Playing);
    // First Check: rewrite, start; the change while playing: rewrite; Uncheck: stop; second Check:
    // rewrite, start.
    EXPECT_EQ(service.calls, (Calls{"rewrite", "start", "rewrite", "stop", "rewrite", "start"}));
    EXPECT_EQ(service.openRewrites, 0);
}

TEST_F(Playback, StartHandsOverTheImageWithTheSamplesAlreadyWritten) {
    Amplitudes[1] = 2.0;
    Amplitudes[3] = 0.6;
    Check();
    std::array<int16_t, SampleCount> expected{};
    ComputeSamples(Amplitudes, Frequency, expected);
    ASSERT_EQ(service.startedImage.size(), size_t(ImageSize));
    for (int i = 0; i < SampleCount; ++i) {
        const auto* p = &service.startedImage[HeaderSize + 2 * i];
        // Samples follow the header as little-endian 16-bit pairs, low byte first.
        ASSERT_EQ(int16_t(p[0] | p[1] << 8), expected[i]) << i;
    }
}

TEST_F(Playback, ChangeWhilePlayingRewritesWithoutRestart) {
    Check();
    service.calls.clear();
    for (int p = 0; p <= 100; p += 10) ChangeSetting(5, p);
    // Positions 0 to 100 by 10 give 11 changes, each only a rewrite, with no stop or restart.
    EXPECT_EQ(service.calls, Calls(11, "rewrite"));
}

TEST_F(Playback, ChangeWhileSilentDoesNoSoundWork) {
    ChangeSetting(2, 40);
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(Playback, RefusedStartStaysSilentAndTheNextCheckTriesAgain) {
    service.accept = false;
    Check();
    EXPECT_FALSE(Playing);
    ChangeSetting(1, 0);  // not playing: nothing is synthesized
    service.accept = true;
    Uncheck();
    Check();
    EXPECT_TRUE(Playing);
    // The refused Check logs rewrite and refused start, the change while silent logs nothing, and
    // Uncheck still calls stop.
    EXPECT_EQ(service.calls, (Calls{"rewrite", "refused start", "stop", "rewrite", "start"}));
}

TEST_F(Playback, CloseWhilePlayingStopsBeforeRelease) {
    Check();
    Close();
    EXPECT_TRUE(service.bufferAliveAtStop);
    EXPECT_EQ(WaveBuffer, nullptr);
    EXPECT_EQ(service.calls.back(), "stop");
}

TEST_F(Playback, NothingUsesTheImageAfterRelease) {
    Check();
    Close();
    service.calls.clear();
    // A cancelled shutdown can ask the close again and deliver more events.
    Close();
    ChangeSetting(3, 10);
    Uncheck();
    Check();
    // Only stops remain: with the image released, neither the change nor the new Check reaches a
    // rewrite or a start.
    EXPECT_EQ(service.calls, (Calls{"stop", "stop"}));
    EXPECT_FALSE(Playing);
    EXPECT_EQ(WaveBuffer, nullptr);
}

// The retry made every second or so while the listen box is ticked.
struct RetryCase {
    const char* name;
    bool playing;  // before the retry
    bool lost;     // the service reports its output gone
    bool accept;   // the service accepts a start
    std::vector<std::string> calls;
    // Expected result of KeepSoundGoing and value of Playing after it.
    bool playingAfter;
};

class Retry : public Playback, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(Retry, NoticesALostOutputAndStartsAgain) {
    const RetryCase& c = GetParam();
    Amplitudes[1] = 2.0;
    Playing = c.playing;
    service.lost = c.lost;
    service.accept = c.accept;
    EXPECT_EQ(KeepSoundGoing(), c.playingAfter);
    EXPECT_EQ(Playing, c.playingAfter);
    EXPECT_EQ(service.calls, c.calls);
    EXPECT_EQ(service.openRewrites, 0);
}

// A playing, healthy output is left alone; a lost one is stopped, rewritten and started; a silent
// one is only rewritten and started, and Playing follows whether the start was accepted.
INSTANTIATE_TEST_SUITE_P(
    Playback, Retry,
    ::testing::Values(
        RetryCase{"PlayingFine", true, false, true, {}, true},
        RetryCase{"LostComesBack", true, true, true, {"stop", "rewrite", "start"}, true},
        RetryCase{"LostStaysAway", true, true, false, {"stop", "rewrite", "refused start"}, false},
        RetryCase{"RefusedBeforeNowAccepted", false, false, true, {"rewrite", "start"}, true},
        RetryCase{
            "RefusedBeforeStillRefused", false, false, false, {"rewrite", "refused start"}, false}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

TEST_F(Playback, RetryAfterReleaseTouchesNothing) {
    service.accept = false;
    Check();
    Close();
    service.calls.clear();
    service.accept = true;
    // With the image released, the retry reports silence and makes no call, even though the
    // service would now accept.
    EXPECT_FALSE(KeepSoundGoing());
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(Playback, WithoutAServiceNothingPlays) {
    SetSoundService(nullptr);
    Check();
    EXPECT_FALSE(Playing);
    EXPECT_FALSE(KeepSoundGoing());
}
