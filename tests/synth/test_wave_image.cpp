// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "synth/Setting.h"
#include "synth/SoundService.h"
#include "synth/Synthesis.h"
#include "synth/WaveBuffer.h"
#include "tests/support/CleanStateTest.h"

namespace {

// Reads four bytes little-endian. The top byte is widened to uint32_t before the shift by 24, so a
// byte of 0x80 or more cannot reach an int's sign bit.
uint32_t U32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
// Takes exactly four bytes as text, since the header's tags have no terminator.
std::string Tag(const uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p), 4);
}

// Accepts every start and ignores stops, so SynthesizeAndPlay runs its whole path without sound.
class SilentService final : public TSoundService {
public:
    bool Start(const uint8_t*, size_t) override { return true; }
    void Stop() override {}
};

}  // namespace

// 8820 is 4410 samples of 2 bytes, and 8856 is 8820 + 36. PCM mono at 44100 Hz and 16 bits gives
// 88200 bytes a second and 2 bytes a frame.
TEST(WaveImage, HeaderFieldByField) {
    ASSERT_TRUE(PrepareWaveBuffer());
    const uint8_t* h = WaveBuffer;
    EXPECT_EQ(DataSize, 8820);
    EXPECT_EQ(Tag(h + 0), "RIFF");
    EXPECT_EQ(U32(h + 4), 8856u);
    EXPECT_EQ(Tag(h + 8), "WAVE");
    EXPECT_EQ(Tag(h + 12), "fmt ");
    EXPECT_EQ(U32(h + 16), 16u);
    EXPECT_EQ(U16(h + 20), 1);
    EXPECT_EQ(U16(h + 22), 1);
    EXPECT_EQ(U32(h + 24), 44100u);
    EXPECT_EQ(U32(h + 28), 88200u);
    EXPECT_EQ(U16(h + 32), 2);
    EXPECT_EQ(U16(h + 34), 16);
    EXPECT_EQ(Tag(h + 36), "data");
    EXPECT_EQ(U32(h + 40), 8820u);
    ReleaseWaveBuffer();
}

class WaveImageSynthesized : public CleanStateTest {
protected:
    SilentService silent;
    WaveImageSynthesized() { service = &silent; }
};

// Fifty syntheses, from 20 Hz up to 20 + 397 × 49 = 19473 Hz, all saturating, must leave the first
// HeaderSize bytes identical.
TEST_F(WaveImageSynthesized, HeaderUnchangedBySyntheses) {
    ASSERT_TRUE(PrepareWaveBuffer());
    const std::vector<uint8_t> before(WaveBuffer, WaveBuffer + HeaderSize);
    for (int k = 0; k < 50; ++k) {
        for (int n = 1; n <= AmplitudeCount; ++n) Amplitudes[n] = 2.0;  // loudest: saturates
        Frequency = 20 + 397 * k;
        SynthesizeAndPlay();
    }
    EXPECT_EQ(std::vector<uint8_t>(WaveBuffer, WaveBuffer + HeaderSize), before);
}
