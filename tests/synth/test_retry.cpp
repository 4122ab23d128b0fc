// SPDX-License-Identifier: GPL-3.0-or-later
// The retry the window makes every second or so while "Entendre" is ticked:
// a lost output is noticed, and a silent one is started again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synth/SoundService.h"
#include "synth/Synthesis.h"
#include "tests/support/CleanStateTest.h"

namespace {

// Notes every call made of it; starts and loss are set by the test.
class ScriptedService final : public TSoundService {
public:
    std::vector<std::string> calls;
    bool accept = true;
    bool lost = false;
    int openRewrites = 0;

    bool Start(const uint8_t*, size_t) override {
        calls.push_back(accept ? "start" : "refused start");
        return accept;
    }
    void Stop() override { calls.push_back("stop"); }
    void BeginRewrite() override {
        ++openRewrites;
        calls.push_back("rewrite");
    }
    void EndRewrite() override { --openRewrites; }
    bool Lost() const override { return lost; }
};

class RetryTest : public CleanStateTest {
protected:
    ScriptedService sound;
    RetryTest() { service = &sound; }
    void SetUp() override {
        CleanStateTest::SetUp();
        ASSERT_TRUE(PrepareWaveBuffer());
    }
};

struct RetryCase {
    const char* name;
    bool playing;  // before the retry
    bool lost;     // the service reports its output gone
    bool accept;   // the service accepts a start
    std::vector<std::string> calls;
    bool playingAfter;
};

class Retry : public RetryTest, public ::testing::WithParamInterface<RetryCase> {};

}  // namespace

TEST_P(Retry, NoticesALostOutputAndStartsAgain) {
    const RetryCase& c = GetParam();
    Amplitudes[1] = 2.0;
    Playing = c.playing;
    sound.lost = c.lost;
    sound.accept = c.accept;
    EXPECT_EQ(KeepSoundGoing(), c.playingAfter);
    EXPECT_EQ(Playing, c.playingAfter);
    EXPECT_EQ(sound.calls, c.calls);
    EXPECT_EQ(sound.openRewrites, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Playback, Retry,
    ::testing::Values(
        RetryCase{"PlayingFine", true, false, true, {}, true},
        RetryCase{"LostComesBack", true, true, true, {"stop", "rewrite", "start"}, true},
        RetryCase{"LostStaysAway", true, true, false, {"stop", "rewrite", "refused start"}, false},
        RetryCase{"RefusedBeforeNowAccepted", false, false, true, {"rewrite", "start"}, true},
        RetryCase{
            "RefusedBeforeStillRefused", false, false, false, {"rewrite", "refused start"}, false}),
    [](const ::testing::TestParamInfo<RetryCase>& row) { return std::string(row.param.name); });

TEST_F(RetryTest, AfterReleaseTouchesNothing) {
    ReleaseWaveBuffer();
    EXPECT_FALSE(KeepSoundGoing());
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(RetryTest, WithoutAServiceNothingPlays) {
    SetSoundService(nullptr);
    SynthesizeAndPlay();
    EXPECT_FALSE(Playing);
    EXPECT_FALSE(KeepSoundGoing());
}
