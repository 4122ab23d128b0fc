#include "LoopCheck.h"

#include <algorithm>
#include <cstdio>

namespace {

bool Matches(const std::vector<int16_t>& rec, size_t at, size_t start, const Loop& loop,
             size_t count) {
    for (size_t j = at; j < at + count && j < rec.size(); ++j)
        if (rec[j] != loop[(j - start) % LoopLength]) return false;
    return true;
}


bool AllZero(const Loop& loop, size_t fromOffset, size_t toOffset) {
    for (size_t o = fromOffset; o < toOffset; ++o)
        if (loop[o % LoopLength] != 0) return false;
    return true;
}

struct Resumption {
    size_t at = 0;      // where the inserted silence begins
    size_t length = 0;  // 0: no underrun explains the recording
    size_t end = 0;     // first sample heard after it
    int loop = -1;      // the buffer heard after it
};

// Sample j is silent where the buffer is not. If the stream ran dry there, the
// server played silence, and the stream goes on after it exactly where it
// stopped: somewhere in the run of silence that holds j, no later than j.
Resumption FindResumption(const std::vector<int16_t>& rec, size_t j, size_t to, size_t phase,
                          int current, const std::vector<Loop>& candidates) {
    size_t z = j;  // the run of silence is [z, e)
    while (z > 0 && rec[z - 1] == 0) --z;
    size_t e = j;
    while (e < to && rec[e] == 0) ++e;
    Resumption found;
    if (e == to) {
        // Silence to the end of the stretch read: the stream is still dry there.
        if (e - j <= MaxGap) found = {j, e - j, e, current};
        return found;
    }
    constexpr size_t probe = 64;
    const size_t longest = std::min(MaxGap, e - z);
    std::vector<int> order{current};
    for (int c = 0; c < static_cast<int>(candidates.size()); ++c)
        if (c != current) order.push_back(c);
    for (const int c : order) {
        for (size_t gap = longest; gap >= 1; --gap) {
            // The stream stopped at g and went on at g + gap; what it played
            // up to e after that must be the buffer's own silence.
            const size_t g = std::min(j, e - gap);
            if (AllZero(candidates[c], g - phase, e - gap - phase) &&
                Matches(rec, e, phase + gap, candidates[c], std::min(probe, to - e)))
                return {g, gap, e, c};
        }
    }
    return found;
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
    size_t phase = r.start;  // buffer offset 0, moved on by every gap
    constexpr size_t lookahead = 16;  // to tell candidates apart where they agree
    for (size_t j = p; j < to; ++j) {
        const size_t k = (j - phase) % LoopLength;
        if (rec[j] == candidates[current][k]) continue;
        if (rec[j] == 0) {
            const Resumption gap = FindResumption(rec, j, to, phase, current, candidates);
            if (gap.length > 0) {
                r.gaps.push_back({gap.at, gap.length});
                phase += gap.length;
                if (gap.loop != current) {
                    r.segments.push_back({begin, gap.at, current});
                    begin = gap.at + gap.length;
                    current = gap.loop;
                }
                j = gap.end - 1;
                continue;
            }
        }
        int next = -1;
        for (int c = 0; c < static_cast<int>(candidates.size()) && next < 0; ++c)
            if (c != current && Matches(rec, j, phase, candidates[c], std::min(lookahead, to - j)))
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

std::string DescribeGaps(const LoopReading& reading, int rate) {
    if (reading.gaps.empty()) return "";
    size_t total = 0;
    for (const Gap& g : reading.gaps) total += g.length;
    char line[96];
    std::snprintf(line, sizeof line, "%zu underrun(s) heard, %.1f ms of silence in all",
                  reading.gaps.size(), static_cast<double>(total) * 1000 / rate);
    return line;
}
