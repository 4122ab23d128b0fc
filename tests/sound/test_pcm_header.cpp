// SPDX-License-Identifier: GPL-3.0-or-later
// The header reader of the sound output: what it accepts, and that a short or
// lying header is refused without reading past the image. Each image sits in
// a vector of exactly its size, so a read past it is an error under
// AddressSanitizer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/PcmHeader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the value little-endian, low byte first: 44100 (0xAC44) becomes 44 AC 00 00, as the RIFF
// format stores it.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so each tag takes four bytes of the image.
void Tag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// Defaults describe 16-bit mono PCM at 44100 Hz with the usual 16-byte body; each case changes
// only the fields it tests.
struct Fmt {
    uint16_t pcm = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint32_t size = 16;  // the chunk's stated size
};

// Byte rate and block align are worked out from the other fields, so with the defaults they are
// 88200 and 2 and always agree with the rest of the chunk.
void FmtChunk(Bytes& b, const Fmt& f) {
    Tag(b, "fmt ");
    Put32(b, f.size);
    Put16(b, f.pcm);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.rate * f.channels * f.bits / 8);
    Put16(b, static_cast<uint16_t>(f.channels * f.bits / 8));
    Put16(b, f.bits);
    // Pads the body out to its stated size, but stops once the image reaches 4096 bytes, so a huge
    // stated size yields a short image that claims more than it holds.
    for (uint32_t i = 16; i < f.size && b.size() < 4096; ++i) b.push_back(0);
}

// The stated size and the bytes actually written may differ, which is how the lying-size cases are
// built.
void DataChunk(Bytes& b, uint32_t stated, size_t actual) {
    Tag(b, "data");
    Put32(b, stated);
    for (size_t i = 0; i < actual; ++i) b.push_back(static_cast<uint8_t>(i));
}

// RIFF header around `body`; riffSize 0 means the true size.
Bytes Riff(const Bytes& body, uint32_t riffSize = 0) {
    Bytes b;
    Tag(b, "RIFF");
    // The RIFF size counts "WAVE" and the body but not the first eight bytes.
    Put32(b, riffSize != 0 ? riffSize : static_cast<uint32_t>(4 + body.size()));
    Tag(b, "WAVE");
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// 12 bytes of RIFF header, 24 of fmt chunk and 8 of data header put the samples at 44; the default
// 8820 bytes are 4410 mono frames, a tenth of a second.
Bytes Canonical(size_t dataBytes = 8820) {
    Bytes body;
    FmtChunk(body, {});
    DataChunk(body, static_cast<uint32_t>(dataBytes), dataBytes);
    return Riff(body);
}

struct HeaderCase {
    std::string name;
    Bytes image;
    bool accepted;
    size_t dataAt = 0;  // where the samples start, when accepted
    uint32_t dataBytes = 0;
};

std::vector<HeaderCase> Cases() {
    std::vector<HeaderCase> cases;
    cases.push_back({"Canonical", Canonical(), true, 44, 8820});
    cases.push_back({"OneFrame", Canonical(2), true, 44, 2});
    // Each cut falls on or inside a header boundary: 8863 is one byte short of the full 44 + 8820.
    for (size_t keep : {0, 4, 11, 12, 20, 35, 43, 44, 8863}) {
        Bytes cut = Canonical();
        cut.resize(keep);
        cases.push_back({"TruncatedTo" + std::to_string(keep), cut, false});
    }
    {
        Bytes body;
        FmtChunk(body, {});
        // The odd size 3 is padded to 4 bytes, so the samples start at 12 + 24 + 12 + 8 = 56.
        Tag(body, "LIST");  // an extra chunk of odd size, padded
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
        DataChunk(body, 8820, 8820);
        cases.push_back({"ExtraChunkSkipped", Riff(body), true, 56, 8820});
    }
    {
        Bytes body;
        FmtChunk(body, {});
        DataChunk(body, 8822, 8820);
        // The RIFF size agrees with the stated data size, but the image holds two bytes fewer.
        cases.push_back({"DataLongerThanImage", Riff(body, 36 + 8822), false});
    }
    {
        Bytes body;
        FmtChunk(body, {});
        DataChunk(body, 8822, 8820);
        // Here the true RIFF size counts 8820 data bytes while the data chunk claims 8822.
        cases.push_back({"DataLongerThanRiff", Riff(body), false});
    }
    {
        Bytes body;
        FmtChunk(body, {});
        DataChunk(body, 8820, 8820);
        cases.push_back({"RiffLongerThanImage", Riff(body, 36 + 9000), false});
    }
    {
        Bytes body;
        FmtChunk(body, {});
        DataChunk(body, 0xFFFFFFF8u, 8820);  // wraps round in 32-bit arithmetic
        cases.push_back({"DataSizeWrapsRound", Riff(body, 0xFFFFFFFFu), false});
    }
    {
        Bytes body;
        Fmt f;
        f.size = 0xFFFFFFF0u;
        FmtChunk(body, f);
        cases.push_back({"FmtSizeWrapsRound", Riff(body), false});
    }
    {
        Bytes body;
        Fmt f;
        f.size = 14;  // too short to hold the bits per sample
        FmtChunk(body, f);
        // Keeps the chunk header and 14 body bytes, cutting off the bits-per-sample field.
        body.resize(8 + 14);
        DataChunk(body, 8820, 8820);
        cases.push_back({"FmtTooShort", Riff(body), false});
    }
    {
        Bytes body;
        DataChunk(body, 8820, 8820);
        FmtChunk(body, {});
        cases.push_back({"DataBeforeFmt", Riff(body), false});
    }
    // Rows list fields in Fmt's order (format tag, channels, rate, bits, size) and each changes
    // one of them.
    for (const auto& [name, fmt] :
         std::vector<std::pair<std::string, Fmt>>{{"NotPcm", {3, 1, 44100, 16, 16}},
                                                  {"TwentyFourBits", {1, 1, 44100, 24, 16}},
                                                  {"NoChannels", {1, 0, 44100, 16, 16}},
                                                  {"RateZero", {1, 1, 0, 16, 16}}}) {
        Bytes body;
        FmtChunk(body, fmt);
        DataChunk(body, 8820, 8820);
        cases.push_back({name, Riff(body), false});
    }
    {
        Bytes body;
        FmtChunk(body, {1, 2, 44100, 16, 16});
        // 8818 bytes is 2204.5 stereo frames of four bytes.
        DataChunk(body, 8818, 8818);  // not a whole number of stereo frames
        cases.push_back({"PartFrame", Riff(body), false});
    }
    {
        Bytes image = Canonical();
        // Byte 8 is the first letter of "WAVE".
        image[8] = 'X';
        cases.push_back({"NotWave", image, false});
    }
    return cases;
}

class PcmHeader : public ::testing::TestWithParam<HeaderCase> {};

}  // namespace

TEST_P(PcmHeader, ReadsOnlyWithinTheImage) {
    const HeaderCase& c = GetParam();
    // A copy on the heap of exactly the image's size.
    const std::vector<uint8_t> image(c.image);
    TPcmFormat format;
    const bool accepted =
        ReadPcmHeader(image.empty() ? nullptr : image.data(), image.size(), format);
    ASSERT_EQ(accepted, c.accepted);
    if (!accepted) return;
    EXPECT_EQ(format.rate, 44100);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.bits, 16);
    EXPECT_EQ(format.data - image.data(), static_cast<ptrdiff_t>(c.dataAt));
    EXPECT_EQ(format.dataBytes, c.dataBytes);
}

// Each case is named by its name field, so the names must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(Images, PcmHeader, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HeaderCase>& row) {
                             return row.param.name;
                         });
