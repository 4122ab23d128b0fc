// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Little-endian fields of the wave image, whatever the host's byte order.

inline void PutU16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32(uint8_t* at, uint32_t v) {
    PutU16(at, static_cast<uint16_t>(v));
    PutU16(at + 2, static_cast<uint16_t>(v >> 16));
}

inline uint16_t GetU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline uint32_t GetU32(const uint8_t* at) {
    return GetU16(at) | static_cast<uint32_t>(GetU16(at + 2)) << 16;
}
