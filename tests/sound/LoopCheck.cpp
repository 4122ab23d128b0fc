// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sound/LoopCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Matches(const std::vector<int16_t>& rec, size_t at, size_t start, const Loop& loop,
             size_t count) {
    for (size_t j = at; j < at + count && j < rec.size(); ++j)
        if (rec[j] != loop[(j - start) % LoopLength]) return false;
    return true;
}

struct Resumption {
    Gap gap;
    size_t end = 0;    // first sample heard after it
    size_t phase = 0;  // recording index of buffer offset 0 after it
    int loop = -1;     // the buffer heard after it
    bool found = false;
};

// Sample j is not the buffer's. A moment when the player fell behind (an
// underrun) explains that if the stream goes on a little further on in its
// own data: the server may play silence meanwhile and drop up to as much of
// the stream as it played silence, plus up to one server fragment.
Resumption FindResumption(const std::vector<int16_t>& rec, size_t j, size_t to, size_t phase,
                          int current, const std::vector<Loop>& candidates) {
    size_t z = j;  // the run of silence is [z, e); empty if sample j is not silent
    size_t e = j;
    if (rec[j] == 0) {
        while (z > 0 && rec[z - 1] == 0) --z;
        while (e < to && rec[e] == 0) ++e;
    }
    Resumption r;
    if (e - z > MaxGap) return r;
    if (e == to) {
        // Silence to the end of the stretch read: the stream is still dry there.
        return {{z, e - z, 0}, e, phase, current, true};
    }
    // In stream positions (samples since buffer offset 0 was first heard):
    // where the sample at j should have come from, and where the stream may
    // go on. Part of the silence before j may be the buffer's own.
    const size_t expected = j - phase;
    const size_t earliest = expected - (j - z) + (e == j ? 1 : 0);
    const size_t latest = expected + (e - j) + Fragment;
    constexpr size_t probe = 64;
    for (size_t q = earliest; q <= latest; ++q)
        for (int c = 0; c < static_cast<int>(candidates.size()); ++c) {
            const int loop = c == 0 ? current : c == current ? 0 : c;  // the current one first
            if (Matches(rec, e, e - q, candidates[loop], std::min(probe, to - e)))
                return {{z, e - z, q > expected ? q - expected : 0}, e, e - q, loop, true};
        }
    return r;
}

// Rewrites made a few samples apart (a frequency typed fast) leave stretches
// of the settings passed through too short to tell candidates apart by
// `lookahead` samples. Follows such stretches from `j`, each in phase, to a
// candidate other than the last that then holds for `lookahead` samples,
// within four lookaheads: the stretches, the last one begun only; none if
// the stream cannot be followed so.
std::vector<Segment> ShortStretches(const std::vector<int16_t>& rec, size_t j, size_t to,
                                    size_t phase, int current, const std::vector<Loop>& candidates,
                                    size_t lookahead) {
    std::vector<Segment> passed;
    const size_t limit = std::min(to, j + 4 * lookahead);
    for (size_t q = j; q < limit;) {
        const int last = passed.empty() ? current : passed.back().loop;
        for (int c = 0; c < static_cast<int>(candidates.size()); ++c)
            if (c != last && Matches(rec, q, phase, candidates[c], std::min(lookahead, to - q))) {
                passed.push_back({q, q, c});
                return passed;
            }
        int best = -1;
        size_t run = 0;
        for (int c = 0; c < static_cast<int>(candidates.size()); ++c) {
            size_t n = 0;
            while (q + n < limit && rec[q + n] == candidates[c][(q + n - phase) % LoopLength]) ++n;
            if (n > run) {
                run = n;
                best = c;
            }
        }
        if (run == 0) return {};
        passed.push_back({q, q + run, best});
        q += run;
    }
    return {};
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
    // A short silence of the server's own may fall in its first moments: the
    // sound is then looked for again after it, within the first half second.
    size_t p = from;
    while (p < to && rec[p] == 0) ++p;
    constexpr size_t probe = 256;
    size_t offset = LoopLength;
    for (size_t tries = 0; offset == LoopLength && tries < 8; ++tries) {
        for (size_t k = 0; p + probe <= to && k < LoopLength && offset == LoopLength; ++k)
            if (p >= k && loop[k] == rec[p] && Matches(rec, p, p - k, loop, probe)) offset = k;
        if (offset != LoopLength) break;
        size_t q = p;  // past the next run of silence
        while (q < to && q < p + 22050 && rec[q] != 0) ++q;
        while (q < to && rec[q] == 0) ++q;
        if (q >= to || q >= p + 22050) break;
        p = q;
    }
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
    size_t phase = r.start;           // buffer offset 0, moved on by every gap
    constexpr size_t lookahead = 16;  // to tell candidates apart where they agree
    for (size_t j = p; j < to; ++j) {
        const size_t k = (j - phase) % LoopLength;
        if (rec[j] == candidates[current][k]) continue;
        int next = -1;
        for (int c = 0; c < static_cast<int>(candidates.size()) && next < 0; ++c)
            if (c != current && Matches(rec, j, phase, candidates[c], std::min(lookahead, to - j)))
                next = c;
        if (next >= 0) {  // a rewrite
            r.segments.push_back({begin, j, current});
            begin = j;
            current = next;
            continue;
        }
        const std::vector<Segment> passed =
            ShortStretches(rec, j, to, phase, current, candidates, lookahead);
        if (!passed.empty()) {  // rewrites a few samples apart
            r.segments.push_back({begin, j, current});
            r.segments.insert(r.segments.end(), passed.begin(), passed.end() - 1);
            begin = passed.back().begin;
            current = passed.back().loop;
            j = begin - 1;
            continue;
        }
        const Resumption glitch = FindResumption(rec, j, to, phase, current, candidates);
        if (!glitch.found) {
            r.error = "sample " + std::to_string(j) + " (buffer offset " + std::to_string(k) +
                      ") is " + std::to_string(rec[j]) + ", in no expected buffer";
            return r;
        }
        r.gaps.push_back(glitch.gap);
        phase = glitch.phase;
        if (glitch.loop != current) {  // a rewrite while the stream was dry
            r.segments.push_back({begin, glitch.gap.begin, current});
            begin = glitch.end;
            current = glitch.loop;
        }
        j = glitch.end - 1;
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

bool UnderrunsWithinBound(const LoopReading& reading, size_t heard, size_t graphCycle) {
    constexpr size_t twoSeconds = size_t{2} * 44100;
    const auto counted =
        std::count_if(reading.gaps.begin(), reading.gaps.end(), [graphCycle](const Gap& g) {
            return graphCycle == 0 || g.silence > graphCycle || g.skipped > graphCycle;
        });
    return static_cast<size_t>(counted) <= (heard + twoSeconds - 1) / twoSeconds;
}

// No later than any block after the sample arrived, less the samples
// between (parec was seen held up 43 ms for one block).
TMonitorRecorder::Clock::time_point PlayedAt(const TMonitorRecorder& recorder, size_t index) {
    auto best = recorder.TimeOf(index);
    const size_t count = recorder.Count();
    for (size_t j = index + 64; j < count && j < index + RecordingRate / 2; j += 64) {
        const auto bound =
            recorder.TimeOf(j) - std::chrono::microseconds((j - index) * 1000000 / RecordingRate);
        best = std::min(best, bound);
    }
    return best;
}

bool InLateCycles(const TMonitorRecorder& recorder, const TGraphXruns& graph, size_t from,
                  size_t to, const std::string& sink) {
    // A late cycle's silence arrives a few milliseconds after the cycle
    // (-1.5 to +5.5 ms measured), or in a burst long after it when parec
    // was held up too: between the earliest bound and the arrival.
    constexpr auto Before = std::chrono::milliseconds(60);
    constexpr auto After = std::chrono::milliseconds(10);
    // As long as two cycles for each, or as the most the graph said it ran
    // late there, and a cycle.
    const auto begin = PlayedAt(recorder, from) - Before;
    const auto end = recorder.TimeOf(to) + After;
    const size_t late = graph.Between(begin, end, sink).size();
    const size_t cycle = CycleOfTheTestGraph();
    const auto lateBy = std::chrono::duration<double>(graph.LatestBy(begin, end, sink));
    const auto lateSamples = static_cast<size_t>(lateBy.count() * RecordingRate);
    // Its cycles a whole cycle late there is a stall it reports too, when
    // no node was caught unfinished.
    return (late > 0 || lateSamples >= cycle) &&
           to - from <= std::max(2 * late * cycle, lateSamples + cycle);
}

LoopReading WithoutLateCycles(const LoopReading& reading, const TMonitorRecorder& recorder,
                              const TGraphXruns& graph, const std::string& sink) {
    LoopReading own = reading;
    own.gaps.clear();
    for (const Gap& g : reading.gaps)
        if (!InLateCycles(recorder, graph, g.begin, g.begin + std::max(g.silence, g.skipped), sink))
            own.gaps.push_back(g);
    return own;
}

bool OnlyUnreportedCycleDrops(const LoopReading& own, size_t heard) {
    const size_t cycle = CycleOfTheTestGraph();
    // The silence may run on into a few zero samples of the wave itself.
    constexpr size_t zerosOfTheWave = 8;
    for (const Gap& g : own.gaps)
        if (cycle == 0 || g.silence > cycle + zerosOfTheWave || g.skipped > cycle) return false;
    constexpr size_t twoSeconds = size_t{2} * 44100;
    return own.gaps.size() <= (heard + twoSeconds - 1) / twoSeconds;
}

size_t CycleOfTheTestGraph() {
    const char* server = std::getenv("PALVOS_TEST_SERVER");
    if (server == nullptr || std::string(server) != "pipewire") return 0;
    // The recorder's 5 ms latency gives the graph a 128-sample cycle, unless
    // start-server held it to longer ones.
    const char* quantum = std::getenv("PALVOS_TEST_QUANTUM");
    const long frames = quantum != nullptr ? std::atol(quantum) : 0;
    return frames > 128 ? static_cast<size_t>(frames) : 128;
}

void ReportGaps(const LoopReading& reading) {
    if (reading.gaps.empty()) return;
    size_t silence = 0;
    size_t skipped = 0;
    for (const Gap& g : reading.gaps) {
        silence += g.silence;
        skipped += g.skipped;
    }
    constexpr double msPerSample = 1000.0 / 44100;
    std::printf("%zu underrun(s) heard: %.1f ms of silence, %.1f ms of the stream skipped\n",
                reading.gaps.size(), static_cast<double>(silence) * msPerSample,
                static_cast<double>(skipped) * msPerSample);
}
