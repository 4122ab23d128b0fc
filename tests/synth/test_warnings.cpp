// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "synth/Synthesis.h"
#include "synth/Warnings.h"

namespace {

TWaveSetting Make(std::initializer_list<std::pair<int, double>> amplitudes, int32_t frequency) {
    TWaveSetting s;
    for (const auto& [tag, value] : amplitudes) s.Amplitudes[tag] = value;
    s.Frequency = frequency;
    return s;
}

TWaveSetting All(double value, int32_t frequency) {
    TWaveSetting s;
    for (int tag = 1; tag <= 16; ++tag) s.Amplitudes[tag] = value;
    s.Frequency = frequency;
    return s;
}

TWaveSetting CosinesAll(double value, int32_t frequency) {
    TWaveSetting s;
    for (int n = 1; n <= 8; ++n) s.Amplitudes[8 + n] = value;
    s.Frequency = frequency;
    return s;
}

TWaveSetting SinesAll(double value, int32_t frequency) {
    TWaveSetting s;
    for (int n = 1; n <= 8; ++n) s.Amplitudes[n] = value;
    s.Frequency = frequency;
    return s;
}

const TWaveSetting Start = Make({{1, 2.0}, {3, 0.6}, {5, 0.44}, {7, 0.42}}, 440);

TWaveSetting StartAt(int32_t frequency) {
    TWaveSetting s = Start;
    s.Frequency = frequency;
    return s;
}

struct WarningCase {
    const char* name;
    TWaveSetting setting;
    bool saturates;
    std::vector<int> folding;
    bool seamless;
};

// Worked out by hand: with all cosines at a the first sample's sum is
// 8 × a × 32767 / 8, exactly full scale at a = 1 and above it at 1.02;
// all sixteen at 2.0 reach 65534 at sample 0. Sines 1, 2, 7, 8 and cosine 3
// at 2.0 and 441 Hz (100 samples a period) reach about -36199 but only
// +27577, so they saturate on the negative side alone. At 0 Hz every sine
// is 0, however loud. n × F above 22050 Hz
// folds: at 3000 Hz 8F = 24000 does, 7F = 21000 does not; at 11025 Hz
// 2F = 22050 lies on the limit and does not.
const WarningCase Cases[] = {
    {"StartSetting", Start, false, {}, true},
    {"AllAtTwo", All(2.0, 440), true, {}, true},
    {"At440NothingFolds", Make({{8, 2.0}}, 440), false, {}, true},
    {"At3000EighthFolds", StartAt(3000), false, {8}, true},
    {"CosinesAtFullScale", CosinesAll(1.0, 440), false, {}, true},
    {"CosinesJustAbove", CosinesAll(1.02, 440), true, {}, true},
    {"SinesAtZeroHertz", SinesAll(2.0, 0), false, {}, true},
    {"NegativeSideOnly",
     Make({{1, 2.0}, {2, 2.0}, {7, 2.0}, {8, 2.0}, {11, 2.0}}, 441),
     true,
     {},
     false},
    {"OnTheFoldLimit", StartAt(11025), false, {3, 4, 5, 6, 7, 8}, false},
    {"JustAboveForEighth", StartAt(2757), false, {8}, false},
    {"FiveHertz", StartAt(5), false, {}, false},
    {"NegativeFrequency", StartAt(-3000), false, {8}, true},
    {"LargestFrequency", All(2.0, INT32_MAX), true, {1, 2, 3, 4, 5, 6, 7, 8}, false},
    {"SmallestFrequency", All(2.0, INT32_MIN), true, {1, 2, 3, 4, 5, 6, 7, 8}, false},
};

void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class Warnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Warnings, SaturationFoldingAndLoop) {
    const WarningCase& c = GetParam();
    EXPECT_EQ(Saturates(c.setting), c.saturates);
    EXPECT_EQ(FoldingHarmonics(c.setting.Frequency), c.folding);
    EXPECT_EQ(LoopsSeamlessly(c.setting.Frequency), c.seamless);
}

INSTANTIATE_TEST_SUITE_P(Table, Warnings, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<WarningCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(Warnings, SaturationReportLeavesTheSamplesAsTheyWere) {
    // The clipped samples are still the saturated rounded sums: the report
    // is read off them, not made by changing them.
    std::array<int16_t, SampleCount> samples{};
    EXPECT_TRUE(ComputeSamples(All(2.0, 440).Amplitudes, 440, samples));
    EXPECT_EQ(samples[0], 32767);  // sum 65534
    EXPECT_FALSE(ComputeSamples(Start.Amplitudes, 440, samples));
    EXPECT_EQ(samples[1], 2259);
}

TEST(Warnings, Explanations) {
    EXPECT_EQ(FoldExplanation(5, 5500), "5F = 27 500 Hz, au-delà de 22 050 Hz : repliement");
    EXPECT_EQ(FoldExplanation(8, 3000), "8F = 24 000 Hz, au-delà de 22 050 Hz : repliement");
    EXPECT_EQ(FoldExplanation(8, -3000), "8F = 24 000 Hz, au-delà de 22 050 Hz : repliement");
    EXPECT_EQ(FoldExplanation(8, INT32_MAX),
              "8F = 17 179 869 176 Hz, au-delà de 22 050 Hz : repliement");
    EXPECT_EQ(LoopExplanation(445),
              "445 Hz n'est pas un multiple de 10 Hz : la boucle de 0,1 s ne se raccorde pas "
              "(un clic dix fois par seconde)");
    EXPECT_EQ(std::string(SaturationExplanation),
              "la somme dépasse la pleine échelle : le son est écrêté");
}
