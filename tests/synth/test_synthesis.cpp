// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "synth/Synthesis.h"
#include "tests/oracle/ExpectedSound.h"

namespace {

using Samples = std::array<int16_t, SampleCount>;

TAmplitudes InitialSetting() {
    TAmplitudes a;
    const double sines[] = {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
    for (int n = 1; n <= 8; ++n) a[n] = sines[n - 1];
    return a;
}

Samples Compute(const TAmplitudes& a, int32_t f) {
    Samples s{};
    ComputeSamples(a, f, s);
    return s;
}

// The harmonic sum in long double, written from the formula independently of
// the synthesis code; close to, but not always equal to, the double result.
long double WideSum(const TAmplitudes& a, int32_t f, int i) {
    const long double theta = f * 2.0L * 3.14159265358979323846264338327950288L / 44100 * i;
    long double s = 0;
    for (int n = 1; n <= 8; ++n)
        s += (std::sin(n * theta) * a[n] + std::cos(n * theta) * a[8 + n]) * 32767 / 8;
    return s;
}

}  // namespace

TEST(Synthesis, StartSettingAt440GivesTheHandWorkedSamples) {
    const Samples s = Compute(InitialSetting(), 440);
    const int16_t first[] = {0, 2259, 4308, 5966, 7115, 7710, 7784, 7442};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s[i], first[i]) << i;
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 7812);
    EXPECT_EQ(*std::min_element(s.begin(), s.end()), -7812);
}

TEST(Synthesis, LoudSettingSaturatesInsteadOfWrapping) {
    TAmplitudes loud;
    for (int n = 1; n <= 16; ++n) loud[n] = 2.0;
    const Samples s = Compute(loud, 440);
    // Rounded sums 65534, 80352 and 86735: beyond full scale.
    EXPECT_EQ(s[0], 32767);
    EXPECT_EQ(s[1], 32767);
    EXPECT_EQ(s[2], 32767);
    // The lowest sum of the buffer is -49531.
    EXPECT_EQ(*std::min_element(s.begin(), s.end()), -32768);
    long double lowest = 0;
    for (int i = 0; i < SampleCount; ++i) lowest = std::min(lowest, WideSum(loud, 440, i));
    EXPECT_NEAR(static_cast<double>(lowest), -49531, 0.5);
    // Samples within range are the rounded sums themselves.
    for (int i = 0; i < SampleCount; ++i) {
        const long double sum = WideSum(loud, 440, i);
        if (std::fabs(sum) > 32766 || std::fabs(sum - std::floor(sum) - 0.5L) < 1e-6L) continue;
        EXPECT_EQ(s[i], static_cast<int16_t>(std::llround(sum))) << i;
    }
}

TEST(Synthesis, LoopJoinsOnlyAtWholePeriods) {
    // A cosine alone starts at its peak, so a phase jump at the join shows.
    TAmplitudes a;
    a[9] = 1.0;
    const struct {
        int32_t frequency;
        int maxJoinStep;
        int minJoinStep;
    } cases[] = {
        {440, 10, 0},       // 44 periods: the join is an ordinary step
        {445, 8200, 8000},  // 44.5 periods: from the trough straight back to the peak
    };
    for (const auto& c : cases) {
        const Samples s = Compute(a, c.frequency);
        const int join = std::abs(s[0] - s[SampleCount - 1]);
        EXPECT_LE(join, c.maxJoinStep) << c.frequency;
        EXPECT_GE(join, c.minJoinStep) << c.frequency;
    }
}

TEST(Synthesis, EverySampleIsTheRoundedHarmonicSumAtAnySettingAndFrequency) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> slider(0, 100);
    std::uniform_real_distribution<double> anyAmp(0.0, 2.0);
    std::uniform_int_distribution<int32_t> freq(20, 20000);
    const int32_t fixed[] = {440, 20, 20000, 445, 440};  // back to 440: the table is refilled
    for (int round = 0; round < 24; ++round) {
        TAmplitudes a;
        for (int n = 1; n <= 16; ++n)
            a[n] = round % 2 ? anyAmp(rng) : SliderToAmplitude(slider(rng));
        const int32_t f = round < 5 ? fixed[round] : freq(rng);
        const Samples s = Compute(a, f);
        for (int i = 0; i < SampleCount; ++i)
            ASSERT_EQ(s[i], oracle::ExpectedSample(a.values(), f, i)) << "f=" << f << " i=" << i;
    }
}

TEST(Synthesis, MayClipOnlyWhereTheAmplitudesCanPassFullScale) {
    // Worked out by hand: the largest sum a setting can reach is
    // Σ (|sine| + |cosine|) × 32767 / 8, reached at 0 Hz by cosines alone.
    const auto cosines = [](double value) {
        TAmplitudes a;
        for (int n = 1; n <= 8; ++n) a[8 + n] = value;
        return a;
    };
    TAmplitudes sines;
    for (int n = 1; n <= 8; ++n) sines[n] = 2.0;
    TAmplitudes firstBoth;
    firstBoth[1] = firstBoth[9] = 2.0;
    TAmplitudes unknown = InitialSetting();
    unknown[4] = std::nan("");
    const struct {
        const char* name;
        TAmplitudes amplitudes;
        bool mayClip;
    } cases[] = {
        {"start setting: at most 14 172", InitialSetting(), false},
        {"silence", TAmplitudes{}, false},
        {"cosines at 1: exactly full scale", cosines(1.0), false},
        {"cosines at -1: the sign does not count", cosines(-1.0), false},
        {"cosines at 1.02: above it", cosines(1.02), true},
        {"all sines at 2: twice full scale, whatever they sound", sines, true},
        {"both terms of harmonic 1 at 2: half of it", firstBoth, false},
        {"not a number: the samples decide", unknown, true},
    };
    for (const auto& c : cases) EXPECT_EQ(MayClip(c.amplitudes), c.mayClip) << c.name;
}

TEST(Synthesis, NoSettingThatMayNotClipIsClipped) {
    // Random settings of every size around the bound: sines and cosines, or
    // cosines alone, whose peaks all come together at 0 Hz and sample 0.
    std::mt19937 rng(54321);
    std::uniform_real_distribution<double> anyAmp(0.0, 2.0);
    std::uniform_real_distribution<double> anyTotal(6.0, 12.0);
    const int32_t frequencies[] = {0, 1, 2, 441, 11025, 22050};
    int within = 0;
    for (int round = 0; round < 24; ++round) {
        TAmplitudes a;
        double total = 0;
        for (int n = round % 2 ? 9 : 1; n <= 16; ++n) total += a[n] = anyAmp(rng);
        // Half of them just within full scale, the others anywhere around it.
        const double wanted = round % 4 < 2 ? 8.0 - 1e-9 : anyTotal(rng);
        for (int n = 1; n <= 16; ++n) a[n] *= wanted / total;
        if (MayClip(a)) continue;
        ++within;
        for (const int32_t f : frequencies) {
            Samples s{};
            EXPECT_FALSE(ComputeSamples(a, f, s)) << "round " << round << " f=" << f;
        }
    }
    EXPECT_GE(within, 12);  // the settings just within, at least
}
