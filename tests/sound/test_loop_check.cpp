// The reader the sound tests rely on: it must accept an unbroken stream and a
// server underrun, and refuse every recording where samples were lost,
// repeated, restarted or torn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LoopCheck.h"

namespace {

Loop Tone(double amplitude) {
    Loop loop{};
    for (int i = 0; i < LoopLength; ++i)
        loop[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * 440 * i / 44100)));
    return loop;
}

const std::vector<Loop> Loops{Tone(10000), Tone(6000)};

// A recording: `lead` zeros, then the stream given as (loop, samples) pieces
// that follow one another through the buffer, with silence inserted where a
// piece's loop is -1.
struct Piece {
    int loop;
    size_t samples;
};

std::vector<int16_t> Record(size_t lead, const std::vector<Piece>& pieces) {
    std::vector<int16_t> rec(lead, 0);
    size_t offset = 0;
    for (const Piece& p : pieces)
        for (size_t n = 0; n < p.samples; ++n) {
            if (p.loop < 0) {
                rec.push_back(0);
                continue;
            }
            rec.push_back(Loops[p.loop][offset]);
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
        {"an underrun", {{0, 9000}, {-1, 300}, {0, 9000}}, 1, {0}},
        // The buffer's own zero at offset 0 lies just before the silence.
        {"an underrun at the loop's end", {{0, 2 * 4410 + 1}, {-1, 500}, {0, 5000}}, 1, {0}},
        {"a rewrite during an underrun", {{0, 9000}, {-1, 700}, {1, 9000}}, 1, {0, 1}},
        {"two underruns", {{0, 5000}, {-1, 100}, {0, 5000}, {-1, 2000}, {0, 5000}}, 2, {0}},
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
        {"samples replaced by silence",
         [&] {
             auto r = good;
             std::fill(r.begin() + 6000, r.begin() + 6300, 0);
             return r;
         }()},
        {"samples dropped",
         [&] {
             auto r = good;
             r.erase(r.begin() + 6000, r.begin() + 6300);
             return r;
         }()},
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
             auto r = Record(1000, {{0, 6000}, {-1, 400}});
             const auto again = Record(0, {{0, 9000}});
             r.insert(r.end(), again.begin(), again.end());
             return r;
         }()},
        {"silence longer than any underrun", Record(1000, {{0, 6000}, {-1, MaxGap + 1}, {0, 6000}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LoopReading r = ReadLoops(c.rec, 0, c.rec.size(), 0, Loops);
        EXPECT_FALSE(r.ok);
    }
}
