// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/oracle/ExpectedSound.h"

#include <cmath>

namespace oracle {

int16_t ExpectedSample(const Amplitudes& amplitudes, int frequency, int i) {
    // Evaluated left to right, term by term, in the order n = 1..8, in
    // double: the sum is exact to the last bit only in that order.
    const double theta = frequency * (2 * M_PI) / 44100 * i;
    double sum = 0.0;
    for (int n = 1; n <= 8; ++n) {
        const double term =
            std::sin(n * theta) * amplitudes[n - 1] + std::cos(n * theta) * amplitudes[7 + n];
        sum = sum + term * 32767 / 8;
    }
    const double rounded = std::nearbyint(sum);  // the default mode rounds halves to even
    if (rounded > 32767) return 32767;
    if (rounded < -32768) return -32768;
    return static_cast<int16_t>(rounded);
}

Buffer ExpectedBuffer(const Amplitudes& amplitudes, int frequency) {
    Buffer buffer{};
    for (int i = 0; i < BufferLength; ++i) buffer[i] = ExpectedSample(amplitudes, frequency, i);
    return buffer;
}

int ExpectedLoopLength(int frequency) {
    const long long f = frequency < 0 ? -static_cast<long long>(frequency) : frequency;
    int length = BufferLength;
    while (length * f % 44100 != 0) ++length;
    return length;
}

std::vector<int16_t> ExpectedLoop(const Amplitudes& amplitudes, int frequency, int length) {
    std::vector<int16_t> loop(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) loop[i] = ExpectedSample(amplitudes, frequency, i);
    return loop;
}

Amplitudes StartSetting() {
    return {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0, 0, 0, 0, 0, 0, 0, 0, 0};
}

}  // namespace oracle
