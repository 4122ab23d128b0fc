// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the recording of the program story (raw mono s16le at 44100 Hz) and
// checks, from the expected buffers, what was heard: the start setting
// bit-exact, the slider move, the typed 660 Hz, the second slider move, the
// restore of the memorized 660 Hz setting, then silence after the untick.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/oracle/ExpectedSound.h"
#include "tests/sound/LoopCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_recording RECORDING.raw\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<int16_t> rec(bytes.size() / 2);
    for (size_t i = 0; i < rec.size(); ++i)
        rec[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                      static_cast<uint8_t>(bytes[2 * i + 1]) << 8);

    auto amp = oracle::StartSetting();
    std::vector<Loop> loops;
    loops.push_back(oracle::ExpectedBuffer(amp, 440));  // 0: start
    amp[1] = 0.04;                                      // Sin2 clicked once: 100 -> 98
    loops.push_back(oracle::ExpectedBuffer(amp, 440));  // 1
    loops.push_back(oracle::ExpectedBuffer(amp, 6));    // typed on the way to 660
    loops.push_back(oracle::ExpectedBuffer(amp, 66));
    loops.push_back(oracle::ExpectedBuffer(amp, 660));  // 4: memorized in slot 3
    auto moved = amp;
    moved[1] = 0.08;                                      // Sin2 clicked again: 98 -> 96
    loops.push_back(oracle::ExpectedBuffer(moved, 660));  // 5

    // The monitor may start with the tail of an earlier sound: the story
    // begins after the silence in which the program starts.
    size_t quiet = 0;
    for (size_t zeros = 0; quiet < rec.size() && zeros < LoopLength / 2; ++quiet)
        zeros = rec[quiet] == 0 ? zeros + 1 : 0;
    size_t first = quiet;
    while (first < rec.size() && rec[first] == 0) ++first;
    // It runs from the first sample heard to the first long silence.
    size_t end = first;
    for (size_t zeros = 0; end < rec.size() && zeros < LoopLength; ++end)
        zeros = rec[end] == 0 ? zeros + 1 : 0;
    if (end >= rec.size()) {
        std::fprintf(stderr, "no silence after the sound (%zu samples)\n", rec.size());
        return 1;
    }
    const LoopReading heard = ReadLoops(rec, quiet, end - LoopLength, 0, loops);
    if (!heard.ok) {
        std::fprintf(stderr, "%s\n", heard.error.c_str());
        return 1;
    }
    ReportGaps(heard);
    if (!UnderrunsWithinBound(heard, end - LoopLength - heard.start)) {
        std::fprintf(stderr, "the stream broke off too often\n");
        return 1;
    }
    std::vector<int> order;
    for (const Segment& s : heard.segments)
        if (order.empty() || order.back() != s.loop) order.push_back(s.loop);
    std::printf("heard %zu samples bit-exact; buffers in turn:", end - LoopLength - heard.start);
    for (int l : order) std::printf(" %d", l);
    std::printf("\n");
    // Start, slider, 660 Hz, second slider move, back to 660 Hz by the restore.
    const std::vector<int> expected = {0, 1, 4, 5, 4};
    std::vector<int> main;
    for (int l : order)
        if (l != 2 && l != 3) main.push_back(l);
    if (main != expected || heard.segments.front().end - heard.start < 44100 / 4) {
        std::fprintf(stderr, "not the story's sounds in the story's order\n");
        return 1;
    }
    return 0;
}
