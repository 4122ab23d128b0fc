// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "synth/Presets.h"

namespace {

struct PresetCase {
    const char* name;
    std::array<double, 8> sine;
    std::array<double, 8> cosine;
    std::optional<int32_t> frequency;
};

// Written out from the series, fundamental scaled to 2.0, each amplitude
// rounded to a multiple of 0.02 (halves to even):
// square 2/n for odd n: 2, 0.667 -> 0.66, 0.4, 0.286 -> 0.28;
// sawtooth 2/n: 2, 1, 0.66, 0.5, 0.4, 0.333 -> 0.34, 0.28, 0.25 -> 0.24 (half, to even);
// triangle 2/n² for odd n on the cosines: 2, 0.222 -> 0.22, 0.08, 0.041 -> 0.04.
const PresetCase Cases[] = {
    {"Silence", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
    {"Sinus", {2.0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
    {"Carré", {2.0, 0, 0.66, 0, 0.4, 0, 0.28, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
    {"Dent de scie",
     {2.0, 1.0, 0.66, 0.5, 0.4, 0.34, 0.28, 0.24},
     {0, 0, 0, 0, 0, 0, 0, 0},
     std::nullopt},
    {"Triangle", {0, 0, 0, 0, 0, 0, 0, 0}, {2.0, 0, 0.22, 0, 0.08, 0, 0.04, 0}, std::nullopt},
    {"Réglage de départ", {2.0, 0, 0.6, 0, 0.44, 0, 0.42, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, 440},
};

class PresetTable : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(PresetTable, HoldsItsSeriesOnTheSliderGrid) {
    const PresetCase& expected = Cases[GetParam()];
    const TPreset& preset = Presets()[GetParam()];
    EXPECT_EQ(preset.Name, expected.name);
    for (int n = 1; n <= 8; ++n) {
        // Exact: each is the double of a slider position.
        EXPECT_EQ(preset.Amplitudes[n], expected.sine[n - 1]) << "sine " << n;
        EXPECT_EQ(preset.Amplitudes[8 + n], expected.cosine[n - 1]) << "cosine " << n;
        EXPECT_EQ(SliderToAmplitude(AmplitudeToSlider(preset.Amplitudes[n])), preset.Amplitudes[n]);
    }
    EXPECT_EQ(preset.Frequency, expected.frequency);

    // Applied to a setting at 3000 Hz: the amplitudes replaced, the
    // frequency kept unless the preset carries one.
    TWaveSetting current;
    for (int tag = 1; tag <= 16; ++tag) current.Amplitudes[tag] = 1.5;
    current.Frequency = 3000;
    const TWaveSetting applied = ApplyPreset(preset, current);
    EXPECT_EQ(applied.Amplitudes.values(), preset.Amplitudes.values());
    EXPECT_EQ(applied.Frequency, expected.frequency.value_or(3000));
}

INSTANTIATE_TEST_SUITE_P(AllPresets, PresetTable, ::testing::Range(0, PresetCount),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return "Preset" + std::to_string(row.param);
                         });

TEST(Presets, StartSettingIsTheWindowsFirstSetting) {
    const TWaveSetting start = StartSetting();
    EXPECT_EQ(start.Frequency, 440);
    const double sine[] = {2.0, 0, 0.6, 0, 0.44, 0, 0.42, 0};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(start.Amplitudes[n], sine[n - 1]);
        EXPECT_EQ(start.Amplitudes[8 + n], 0.0);
    }
}
