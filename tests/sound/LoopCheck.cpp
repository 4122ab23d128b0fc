#include "LoopCheck.h"

#include <algorithm>

namespace {

bool Matches(const std::vector<int16_t>& rec, size_t at, size_t start, const Loop& loop,
             size_t count) {
    for (size_t j = at; j < at + count && j < rec.size(); ++j)
        if (rec[j] != loop[(j - start) % LoopLength]) return false;
    return true;
}

}  // namespace

LoopReading ReadLoops(const std::vector<int16_t>& rec, size_t from, size_t to, int first,
                      const std::vector<Loop>& candidates) {
    LoopReading r;
    to = std::min(to, rec.size());
    const Loop& loop = candidates[first];
    if (std::all_of(loop.begin(), loop.end(), [](int16_t v) { return v == 0; })) {
        r.error = "the first loop is all silence";
        return r;
    }
    // The server may swallow the first moments of a new stream, so the loop
    // can be heard from a later offset: find that offset.
    size_t p = from;
    while (p < to && rec[p] == 0) ++p;
    constexpr size_t probe = 256;
    size_t offset = LoopLength;
    for (size_t k = 0; p + probe <= to && k < LoopLength && offset == LoopLength; ++k)
        if (p >= k && loop[k] == rec[p] && Matches(rec, p, p - k, loop, probe)) offset = k;
    if (offset == LoopLength) {
        r.error = "the first loop is not heard";
        if (p < to) {
            r.error += ": heard from sample " + std::to_string(p) + ":";
            for (size_t j = p; j < std::min(to, p + 8); ++j)
                r.error += " " + std::to_string(rec[j]);
        }
        return r;
    }
    r.start = p - offset;
    r.firstOffset = offset;

    int current = first;
    size_t begin = p;
    constexpr size_t lookahead = 16;  // to tell candidates apart where they agree
    for (size_t j = p; j < to; ++j) {
        const size_t k = (j - r.start) % LoopLength;
        if (rec[j] == candidates[current][k]) continue;
        int next = -1;
        for (int c = 0; c < static_cast<int>(candidates.size()) && next < 0; ++c)
            if (c != current &&
                Matches(rec, j, r.start, candidates[c], std::min(lookahead, to - j)))
                next = c;
        if (next < 0) {
            r.error = "sample " + std::to_string(j) + " (buffer offset " + std::to_string(k) +
                      ") is " + std::to_string(rec[j]) + ", in no expected buffer";
            return r;
        }
        r.segments.push_back({begin, j, current});
        begin = j;
        current = next;
    }
    r.segments.push_back({begin, to, current});
    r.ok = true;
    return r;
}

size_t FirstHeard(const LoopReading& reading, int loop, size_t from) {
    for (const Segment& s : reading.segments)
        if (s.loop == loop && s.end > from) return std::max(s.begin, from);
    return SIZE_MAX;
}

bool Silent(const std::vector<int16_t>& rec, size_t from, size_t to) {
    to = std::min(to, rec.size());
    for (size_t j = from; j < to; ++j)
        if (rec[j] != 0) return false;
    return true;
}
