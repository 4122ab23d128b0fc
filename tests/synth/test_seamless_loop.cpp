// SPDX-License-Identifier: GPL-3.0-or-later
// "Boucle sans saut": the loop of whole periods, in the wave image as the
// sound reads it, against the oracle's own loop length and samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "synth/Setting.h"
#include "synth/SoundService.h"
#include "synth/Synthesis.h"
#include "synth/WaveBuffer.h"
#include "tests/oracle/ExpectedSound.h"
#include "tests/support/CleanStateTest.h"

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

int16_t SampleAt(const uint8_t* image, int i) {
    const uint8_t* p = image + HeaderSize + 2 * i;
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

// Keeps what each start was given: the image's size and its data size field.
class StartRecorder final : public TSoundService {
public:
    struct Start {
        size_t size;
        uint32_t dataSize;
    };
    std::vector<Start> starts;
    int rewrites = 0;
    bool Start(const uint8_t* image, size_t size) override {
        starts.push_back({size, U32(image + 40)});
        return true;
    }
    void Stop() override {}
    void BeginRewrite() override { ++rewrites; }
};

class SeamlessLoopTest : public CleanStateTest {
protected:
    StartRecorder recorder;
    SeamlessLoopTest() { service = &recorder; }
    void SetUp() override {
        CleanStateTest::SetUp();
        ASSERT_TRUE(PrepareWaveBuffer());
        // The start setting with a cosine added, so that no sample is trivial.
        const oracle::Amplitudes start = oracle::StartSetting();
        std::copy(start.begin(), start.end(), Amplitudes.values().begin());
        Amplitudes[10] = 0.34;
    }
    // The image's samples and header against the oracle's loop.
    void ExpectImageHolds(int frequency, int length) {
        EXPECT_EQ(U32(WaveBuffer + 40), uint32_t(2 * length)) << frequency;
        EXPECT_EQ(U32(WaveBuffer + 4), uint32_t(2 * length + 36)) << frequency;
        EXPECT_EQ(DataSize, 2 * length) << frequency;
        const std::vector<int16_t> loop =
            oracle::ExpectedLoop(Amplitudes.values(), frequency, length);
        for (int i = 0; i < length; ++i)
            ASSERT_EQ(SampleAt(WaveBuffer, i), loop[i]) << "f=" << frequency << " i=" << i;
    }
};

}  // namespace

TEST_F(SeamlessLoopTest, LengthAndEverySampleForATableOfFrequencies) {
    // Lengths worked by hand: 44100 / gcd(|f|, 44100), taken often enough
    // to reach 4410.
    const struct {
        int32_t frequency;
        int length;
    } cases[] = {
        {440, 4410},     // gcd 20: 2205, twice
        {445, 8820},     // gcd 5: 89 periods
        {262, 22050},    // gcd 2: 131 periods in 0.5 s
        {443, 44100},    // prime: 1 s
        {20, 4410},      // gcd 20
        {5, 8820},       // one period
        {20000, 4410},   // gcd 100: 441, ten times
        {0, 4410},       // silence of the usual length
        {-445, 8820},    // as |f|
        {1, 44100},      // one period of 1 s
        {44099, 44100},  // gcd 1
    };
    SeamlessLoop = true;
    for (const auto& c : cases) {
        EXPECT_EQ(oracle::ExpectedLoopLength(c.frequency), c.length) << c.frequency;
        EXPECT_EQ(LoopSampleCount(c.frequency), c.length) << c.frequency;
        Frequency = c.frequency;
        SynthesizeAndPlay();
        ExpectImageHolds(c.frequency, c.length);
        // The loop joins as the wave goes on: its last sample is followed by
        // the wave's sample `length`, which is sample 0 again.
        EXPECT_EQ(oracle::ExpectedSample(Amplitudes.values(), c.frequency, c.length),
                  SampleAt(WaveBuffer, 0))
            << c.frequency;
    }
}

TEST_F(SeamlessLoopTest, OffKeepsTheTenthOfASecondLoopAtEveryFrequency) {
    for (const int32_t f : {445, 262, 443, 0, -445}) {
        Frequency = f;
        SynthesizeAndPlay();
        ExpectImageHolds(f, SampleCount);
        EXPECT_EQ(CurrentLoopLength(f), SampleCount);
    }
    for (const auto& start : recorder.starts) {
        EXPECT_EQ(start.size, size_t(ImageSize));
        EXPECT_EQ(start.dataSize, 8820u);
    }
    EXPECT_EQ(recorder.starts.size(), 1u) << "the length never changed: no second start";
}

TEST_F(SeamlessLoopTest, APlayingLoopTakesEachNewLengthAtOnce) {
    SeamlessLoop = true;
    const struct {
        int32_t frequency;
        int length;
        size_t starts;  // starts so far: a new one only when the length changes
    } steps[] = {
        {440, 4410, 1}, {445, 8820, 2}, {415, 8820, 2}, {262, 22050, 3}, {440, 4410, 4},
    };
    for (const auto& s : steps) {
        Frequency = s.frequency;
        SynthesizeAndPlay();
        ASSERT_TRUE(Playing);
        ExpectImageHolds(s.frequency, s.length);
        ASSERT_EQ(recorder.starts.size(), s.starts) << s.frequency;
        EXPECT_EQ(recorder.starts.back().size, size_t(HeaderSize + 2 * s.length));
        EXPECT_EQ(recorder.starts.back().dataSize, uint32_t(2 * s.length));
    }
    // Switching the option off while playing goes back to 4410 samples.
    Frequency = 445;
    SynthesizeAndPlay();
    SeamlessLoop = false;
    SynthesizeAndPlay();
    ExpectImageHolds(445, SampleCount);
    EXPECT_EQ(recorder.starts.back().size, size_t(ImageSize));
    // Every write of samples was bracketed.
    EXPECT_EQ(recorder.rewrites, 7);
}
