// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The playable format of a RIFF/WAVE PCM image, as its header states it.
struct TPcmFormat {
    int rate = 0;                   // frames per second
    int channels = 0;               // 1 or more
    int bits = 0;                   // 8 or 16 per sample
    const uint8_t* data = nullptr;  // the first sample, inside the image
    uint32_t dataBytes = 0;         // a whole number of frames, at least one
};

// Reads the header of the `size`-byte image: the "fmt " chunk, then the
// "data" chunk, skipping other chunks between them. Never reads past the
// image: a header whose sizes point beyond it is refused. False, with
// `format` unspecified, when the image is not 8- or 16-bit PCM.
bool ReadPcmHeader(const uint8_t* image, size_t size, TPcmFormat& format);
