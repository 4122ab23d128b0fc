// SPDX-License-Identifier: GPL-3.0-or-later
// The reader the sound tests rely on: it must accept an unbroken stream and a
// server underrun, and refuse every recording where samples were lost,
// repeated, restarted or torn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/sound/LoopCheck.h"

namespace {

// 445 Hz: no stretch of the buffer repeats within it, so every buffer offset
// can be told from every other.
Loop Tone(double amplitude) {
    Loop loop{};
    for (int i = 0; i < LoopLength; ++i)
        loop[i] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * 445 * i / 44100)));
    return loop;
}

const std::vector<Loop> Loops{Tone(10000), Tone(6000)};

// A recording: `lead` zeros, then the stream given as (loop, samples) pieces
// that follow one another through the buffer. A piece of loop Silence is
// silence put in; one of loop Lost moves on through the buffer unheard.
constexpr int Silence = -1;
constexpr int Lost = -2;

struct Piece {
    int loop;
    size_t samples;
};

std::vector<int16_t> Record(size_t lead, const std::vector<Piece>& pieces) {
    std::vector<int16_t> rec(lead, 0);
    size_t offset = 0;
    for (const Piece& p : pieces)
        for (size_t n = 0; n < p.samples; ++n) {
            if (p.loop == Silence) {
                rec.push_back(0);
                continue;
            }
            if (p.loop != Lost) rec.push_back(Loops[p.loop][offset]);
            offset = (offset + 1) % LoopLength;
        }
    return rec;
}

}  // namespace

TEST(LoopCheck, AcceptsUnbrokenStreamsAndUnderruns) {
    const struct {
        const char* what;
        std::vector<Piece> pieces;
        size_t gaps;
        std::vector<int> loops;  // buffers heard, in turn
    } cases[] = {
        {"unbroken", {{0, 20000}}, 0, {0}},
        {"a rewrite", {{0, 9000}, {1, 9000}}, 0, {0, 1}},
        {"rewrites a few samples apart", {{0, 9000}, {1, 8}, {0, 3}, {1, 9000}}, 0, {0, 1, 0, 1}},
        {"silence put in", {{0, 9000}, {Silence, 300}, {0, 9000}}, 1, {0}},
        {"silence in place of the stream",
         {{0, 9000}, {Silence, 300}, {Lost, 300}, {0, 9000}},
         1,
         {0}},
        {"silence and part of the stream lost",
         {{0, 9000}, {Silence, 127}, {Lost, 65}, {0, 9000}},
         1,
         {0}},
        {"a few samples lost", {{0, 9000}, {Lost, 3}, {0, 9000}}, 1, {0}},
        // The buffer's own zero at offset 0 lies just before the silence.
        {"an underrun at the loop's end", {{0, 2 * 4410 + 1}, {Silence, 500}, {0, 5000}}, 1, {0}},
        {"a rewrite during an underrun", {{0, 9000}, {Silence, 700}, {1, 9000}}, 1, {0, 1}},
        {"two underruns",
         {{0, 5000}, {Silence, 100}, {0, 5000}, {Silence, 2000}, {0, 5000}},
         2,
         {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int16_t> rec = Record(1000, c.pieces);
        const LoopReading r = ReadLoops(rec, 0, rec.size(), 0, Loops);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.start, 1000u);
        EXPECT_EQ(r.gaps.size(), c.gaps);
        std::vector<int> heard;
        for (const Segment& s : r.segments) heard.push_back(s.loop);
        EXPECT_EQ(heard, c.loops);
    }
}

TEST(LoopCheck, RefusesLostRepeatedTornOrRestartedSamples) {
    const std::vector<int16_t> good = Record(1000, {{0, 20000}});
    const struct {
        const char* what;
        std::vector<int16_t> rec;
    } cases[] = {
        {"more lost than an underrun explains",
         Record(1000, {{0, 6000}, {Silence, 100}, {Lost, 100 + Fragment + 1}, {0, 6000}})},
        {"samples lost without silence",
         Record(1000, {{0, 6000}, {Lost, Fragment + 1}, {0, 6000}})},
        {"samples repeated",
         [&] {
             auto r = good;
             r.insert(r.begin() + 6000, good.begin() + 5700, good.begin() + 6000);
             return r;
         }()},
        {"a torn sample",
         [&] {
             auto r = good;
             r[7777] ^= 0x0100;
             return r;
         }()},
        {"a restart after silence",
         [&] {
             auto r = Record(1000, {{0, 6000}, {Silence, 400}});
             const auto again = Record(0, {{0, 9000}});
             r.insert(r.end(), again.begin(), again.end());
             return r;
         }()},
        {"silence longer than any underrun",
         Record(1000, {{0, 6000}, {Silence, MaxGap + 1}, {0, 6000}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LoopReading r = ReadLoops(c.rec, 0, c.rec.size(), 0, Loops);
        EXPECT_FALSE(r.ok);
    }
}

// One underrun is allowed per started two seconds of sound, no more.
TEST(LoopCheck, UnderrunBoundGrowsWithTheSoundHeard) {
    const struct {
        double seconds;
        size_t gaps;
        bool within;
    } cases[] = {{0.5, 0, true},  {0.5, 1, true}, {0.5, 2, false}, {2.0, 1, true},
                 {2.0, 2, false}, {2.1, 2, true}, {4.0, 2, true},  {4.0, 3, false}};
    for (const auto& c : cases) {
        LoopReading reading;
        reading.ok = true;
        reading.gaps.resize(c.gaps);
        const auto heard = static_cast<size_t>(c.seconds * 44100);
        EXPECT_EQ(UnderrunsWithinBound(reading, heard), c.within)
            << c.seconds << " s with " << c.gaps << " underrun(s)";
    }
}

// On a graph that drops whole cycles of its own, a gap no longer than one
// cycle, silence and skip alike, does not count against the player.
TEST(LoopCheck, GraphCyclesDroppedAreNotTheStreamsUnderruns) {
    const struct {
        size_t silence, skipped, cycle;
        bool within;
    } cases[] = {{128, 128, 256, true},
                 {256, 0, 256, true},
                 {257, 0, 256, false},
                 {0, 300, 256, false},
                 {128, 128, 0, false}};
    for (const auto& c : cases) {
        LoopReading reading;
        reading.ok = true;
        reading.gaps.assign(3, Gap{0, c.silence, c.skipped});
        EXPECT_EQ(UnderrunsWithinBound(reading, 44100, c.cycle), c.within)
            << "3 gaps of " << c.silence << " silent, " << c.skipped << " skipped, cycle "
            << c.cycle;
    }
}
