// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recording/GraphXruns.h"
#include "recording/MonitorRecorder.h"

// Reads a recording of the looped sound back as a sequence of known buffers.
constexpr int LoopLength = 4410;  // samples per buffer
using Loop = std::array<int16_t, LoopLength>;

struct Segment {
    size_t begin = 0;  // recording index of the first sample of this stretch
    size_t end = 0;    // one past its last
    int loop = -1;     // index into the candidate loops
};

// A moment when the player fell behind the sound server (an underrun): the
// server may play silence, then drop a little of the stream, which then goes
// on further on in its own data. Nothing is ever repeated or torn.
struct Gap {
    size_t begin = 0;    // recording index where it begins
    size_t silence = 0;  // samples of silence heard
    size_t skipped = 0;  // samples of the stream never heard
};

struct LoopReading {
    bool ok = false;
    std::string error;
    size_t start = 0;  // recording index that stands for buffer offset 0 of the first repetition
    size_t firstOffset = 0;  // buffer offset of the first sample heard
    std::vector<Segment> segments;
    std::vector<Gap> gaps;
};

// Finds where playback of candidates[first] is first heard in the recording
// (at or after `from`; normally from its offset 0), then follows the recording sample by sample up
// to `to`: every sample must be the sample at the same buffer offset, (index - start) modulo 4410,
// of one of the candidates. That holds only if the stream is unbroken (no restart, no torn,
// repeated or lost sample); the segments tell which buffer was heard when. The one break allowed is
// an underrun: up to MaxGap samples of silence, after which the stream goes on forward in its own
// data by no more than the silence plus one Fragment (in the same buffer or, when a rewrite fell
// in it, another); each is listed in gaps.
constexpr size_t MaxGap = LoopLength;
constexpr size_t Fragment = 441;
LoopReading ReadLoops(const std::vector<int16_t>& recording, size_t from, size_t to, int first,
                      const std::vector<Loop>& candidates);

// First recording index at or after `from` where the loop `loop` is heard.
size_t FirstHeard(const LoopReading& reading, int loop, size_t from = 0);

// Prints a line that says how many underruns were heard and how long, if any.
void ReportGaps(const LoopReading& reading);

// Whether the underruns of a reading that heard `heard` samples stay within
// what the shared test machine's own stalls explain: at most one per started
// two seconds of sound (pacat at the same latency, recorded beside the
// program, stalls at the same moments under load). Each is already bounded
// by the reading itself: at most MaxGap of silence, nothing lost beyond it.
bool UnderrunsWithinBound(const LoopReading& reading, size_t heard, size_t graphCycle = 0);

// When the sample at `index` of the recording was played: the earliest time
// any block from it on, less the samples between, gives. It holds even when
// the recorder itself was held up for the block that carried the sample.
TMonitorRecorder::Clock::time_point PlayedAt(const TMonitorRecorder& recorder, size_t index);

// A PipeWire graph on a loaded machine now and then runs a cycle late, heard
// as a short silence in every stream it carries (pacat's too), and its
// profiler says so (TGraphXruns). Whether the recording's samples [from, to)
// fell in such cycles of `sink`: the graph reported at least one within a
// few milliseconds of them, or that its cycles ran a cycle late there, and they last no longer than
// two cycles for each it reported, or than the most it said it ran late there and a cycle.
bool InLateCycles(const TMonitorRecorder& recorder, const TGraphXruns& graph, size_t from,
                  size_t to, const std::string& sink = "palvos_test");

// The reading without the gaps the graph's late cycles explain (InLateCycles):
// what is left is the player's.
LoopReading WithoutLateCycles(const LoopReading& reading, const TMonitorRecorder& recorder,
                              const TGraphXruns& graph, const std::string& sink = "palvos_test");

// True if what the graph's late cycles leave of a reading (WithoutLateCycles)
// is only single lost cycles, at most one per 2 s of the `heard` samples. Now
// and then the PipeWire graph loses one cycle of every stream alike with no
// late cycle in its profiler: pacat, beside the 200 switches, loses as many.
// A longer gap, or more of them, is the player's.
bool OnlyUnreportedCycleDrops(const LoopReading& own, size_t heard);

// The PipeWire test graph's cycle, in samples (0 on PulseAudio): 128, or the
// longer one PALVOS_TEST_QUANTUM held it to (tests/sound/start-server), which
// the tests' environment then names too.
size_t CycleOfTheTestGraph();

// True if every sample in [from, to) is zero.
bool Silent(const std::vector<int16_t>& recording, size_t from, size_t to);
