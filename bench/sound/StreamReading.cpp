// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/sound/StreamReading.h"

#include <algorithm>

namespace {

constexpr size_t Probe = 64;  // samples that must match to take up a stream again

bool Matches(const std::vector<int16_t>& rec, size_t at, size_t to, const ReadLoop& loop,
             size_t offset) {
    if (at + Probe > to) return false;
    for (size_t j = 0; j < Probe; ++j)
        if (rec[at + j] != loop[(offset + j) % ReadLoopLength]) return false;
    return true;
}

struct Place {
    int loop = -1;
    size_t offset = 0;  // loop offset of the sample at the place
};

// Where in which loop the recording goes on at `at`; loop -1 when nowhere.
Place FindPlace(const std::vector<int16_t>& rec, size_t at, size_t to,
                const std::vector<ReadLoop>& loops, int preferred) {
    for (size_t n = 0; n < loops.size(); ++n) {
        const int c = n == 0                             ? preferred
                      : static_cast<int>(n) == preferred ? 0
                                                         : static_cast<int>(n);
        for (size_t k = 0; k < ReadLoopLength; ++k)
            if (Matches(rec, at, to, loops[c], k)) return {c, k};
    }
    return {};
}

}  // namespace

StreamReading ReadStream(const std::vector<int16_t>& rec, size_t to,
                         const std::vector<ReadLoop>& loops) {
    StreamReading r;
    to = std::min(to, rec.size());
    size_t j = 0;
    while (j < to && rec[j] == 0) ++j;
    r.begin = j;
    Place place = FindPlace(rec, j, to, loops, 0);
    size_t phase = j + ReadLoopLength - place.offset;  // index of offset 0, modulo the loop
    auto offsetAt = [&](size_t i) {
        return (i + ReadLoopLength * 4 - phase % ReadLoopLength) % ReadLoopLength;
    };
    while (place.loop < 0 && j < to) {  // nothing known is heard yet
        ++r.unreadable;
        while (j < to && rec[j] != 0) ++j;
        while (j < to && rec[j] == 0) ++j;
        place = FindPlace(rec, j, to, loops, 0);
        phase = j + ReadLoopLength - place.offset;
    }
    for (; j + Probe < to; ++j) {
        const size_t k = offsetAt(j);
        if (rec[j] == loops[place.loop][k]) continue;
        // A switch to another loop at the same place.
        bool switched = false;
        for (size_t c = 0; c < loops.size() && !switched; ++c)
            if (static_cast<int>(c) != place.loop && Matches(rec, j, to, loops[c], k)) {
                place.loop = static_cast<int>(c);
                r.switches.push_back(j);
                switched = true;
            }
        if (switched) continue;
        // Silence, then the stream going on somewhere.
        size_t z = j;
        size_t e = j;
        if (rec[j] == 0) {
            while (z > r.begin && rec[z - 1] == 0) --z;
            while (e < to && rec[e] == 0) ++e;
        }
        if (e - z >= MinSilence) {
            ++r.silences;
            r.faults.push_back(z);
            r.silentSamples += e - z;
            r.longestSilence = std::max(r.longestSilence, e - z);
        }
        if (e + Probe >= to) break;
        const Place next = FindPlace(rec, e, to, loops, place.loop);
        if (next.loop < 0) {
            ++r.unreadable;
            size_t n = e;
            while (n < to && rec[n] != 0) ++n;
            j = n;  // read on after the next silence
            continue;
        }
        // Had the stream only paused, it goes on where it stood before the
        // silence, or up to where the loop's own zeros in it end.
        const size_t ahead = (next.offset + ReadLoopLength - offsetAt(z)) % ReadLoopLength;
        if (ahead > j - z) {
            ++r.skips;
            r.faults.push_back(z);
        }
        if (next.loop != place.loop) r.switches.push_back(e);
        place = next;
        phase = e + ReadLoopLength - next.offset;
        j = e;
    }
    r.end = to;
    return r;
}
