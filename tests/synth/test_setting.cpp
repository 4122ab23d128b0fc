// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "synth/Setting.h"
#include "tests/support/CleanStateTest.h"

// Position 0 is the top of the slider and gives 2.0, 100 gives 0.0, and each step takes off 0.02,
// so 70 gives 2 − 1.4 = 0.6 and 79 gives 2 − 1.58 = 0.42. The checks use ==, so the mapping must
// land on exactly these doubles, not merely near them.
TEST(SliderMapping, EndsAndMiddle) {
    EXPECT_EQ(SliderToAmplitude(0), 2.0);  // top is 2.0, not 1.0
    EXPECT_EQ(SliderToAmplitude(50), 1.0);
    EXPECT_EQ(SliderToAmplitude(100), 0.0);
    EXPECT_EQ(SliderToAmplitude(70), 0.6);
    EXPECT_EQ(SliderToAmplitude(79), 0.42);
}

// Each of the 101 positions must come back unchanged after going to an amplitude and back, so
// neither conversion may drift by a step.
TEST(SliderMapping, RoundTripEveryPosition) {
    for (int p = 0; p <= 100; ++p) EXPECT_EQ(AmplitudeToSlider(SliderToAmplitude(p)), p) << p;
}

TEST(SliderMapping, AmplitudeToSliderRoundsHalvesToEven) {
    // amplitude × 50 = 0.5, 1.5, 2.5: nearest even 0, 2, 2
    EXPECT_EQ(AmplitudeToSlider(0.01), 100);
    // The slider is 100 minus the rounded value: 0.03 × 50 = 1.5 rounds to 2, giving 98, and 2.5
    // rounds down to 2, also giving 98.
    EXPECT_EQ(AmplitudeToSlider(0.03), 98);
    EXPECT_EQ(AmplitudeToSlider(0.05), 98);
}

// The table runs past 2^52, where doubles have no fraction bits left. It also holds
// 0.49999999999999994, which would become 1 if 0.5 were added before flooring. The literal
// 9007199254740993.0 is already 9007199254740992 once read.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double in;
        int64_t out;
    } cases[] = {{0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {-0.5, 0},
                 {-1.5, -2},
                 {302.5, 302},
                 {2.4999, 2},
                 {-7811.6, -7812},
                 {65534.0, 65534},
                 {0.49999999999999994, 0},  // the double just below a half
                 {-2.5000000000000004, -3},
                 {4503599627370495.5, 4503599627370496},  // 2^52 - 0.5: ties to even
                 {2251799813685247.5, 2251799813685248},  // just below 2^51
                 {-2251799813685248.5, -2251799813685248},
                 {9007199254740993.0, 9007199254740992},  // 2^53 + 1 is not a double
                 {-1e18, -1000000000000000000}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

using SettingState = CleanStateTest;

// The first row fills sines 1 to 8 and the second fills cosines 9 to 16, each position converted
// by SliderToAmplitude: 78 gives 0.44, and the last cosine's 50 gives 1.0 at tag 16.
TEST_F(SettingState, LoadTakesBothRowsAndKeepsFrequency) {
    Frequency = 1234;
    LoadAmplitudes({0, 100, 70, 100, 78, 100, 79, 100}, {100, 100, 100, 100, 100, 100, 100, 50});
    const double sines[] = {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(Amplitudes[n], sines[n - 1]) << n;
    for (int n = 9; n <= 15; ++n) EXPECT_EQ(Amplitudes[n], 0.0) << n;
    EXPECT_EQ(Amplitudes[16], 1.0);
    EXPECT_EQ(Frequency, 1234);
}

// Tag 16 at position 25 gives 2 − 0.5 = 1.5. Every other tag keeps the 0.0 left by the clean
// state.
TEST_F(SettingState, SetAmplitudeByTag) {
    SetAmplitude(1, 0);
    SetAmplitude(16, 25);
    EXPECT_EQ(Amplitudes[1], 2.0);
    EXPECT_EQ(Amplitudes[16], 1.5);
    for (int n = 2; n <= 15; ++n) EXPECT_EQ(Amplitudes[n], 0.0) << n;
}
