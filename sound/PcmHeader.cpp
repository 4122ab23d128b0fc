// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/PcmHeader.h"

#include <cstring>

#include "synth/LittleEndian.h"

bool ReadPcmHeader(const uint8_t* image, size_t size, TPcmFormat& f) {
    // Twelve bytes hold "RIFF", the size after it and "WAVE".
    if (image == nullptr || size < 12) return false;
    if (std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) return false;
    // 64-bit positions: a lying chunk size near 4 GiB must not wrap round.
    const uint64_t riffEnd = 8 + uint64_t{GetU32(image + 4)};
    if (riffEnd > size) return false;
    bool haveFormat = false;
    // The loop goes on only while a whole 8-byte chunk header lies inside the RIFF size.
    for (uint64_t at = 12; at + 8 <= riffEnd;) {
        const uint8_t* chunk = image + at;
        const uint64_t chunkSize = GetU32(chunk + 4);
        if (at + 8 + chunkSize > riffEnd) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The format tag at offset 8 must be 1; then channels at 10, rate at 12 and bits per
            // sample at 22.
            if (chunkSize < 16 || GetU16(chunk + 8) != 1) return false;  // PCM only
            f.channels = GetU16(chunk + 10);
            f.rate = static_cast<int>(GetU32(chunk + 12));
            f.bits = GetU16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            f.data = chunk + 8;
            f.dataBytes = static_cast<uint32_t>(chunkSize);
            break;
        }
        // Odd chunks carry a pad byte: a 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 =
        // 26.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat || f.data == nullptr || (f.bits != 8 && f.bits != 16) || f.channels <= 0 ||
        f.rate <= 0)
        return false;
    const uint32_t frameBytes = static_cast<uint32_t>(f.channels) * f.bits / 8;
    // Stereo 16-bit frames take 4 bytes, so 10 data bytes are refused and 8 accepted.
    return f.dataBytes >= frameBytes && f.dataBytes % frameBytes == 0;
}
