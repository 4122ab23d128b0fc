// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program as a user meets it, with real sound: the real window and
// the PulseAudio sound service playing to the private test sound server, driven
// only through its widgets, while the server's monitor is recorded.
#include <QLineEdit>
#include <QtTest>
#include <chrono>
#include <memory>

#include "blocbtn/BlocBtn.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "program/ProgramWindow.h"
#include "recording/GraphXruns.h"
#include "recording/MonitorRecorder.h"
#include "sound/PulseSoundService.h"
#include "synth/WaveBuffer.h"
#include "tests/oracle/ExpectedSound.h"
#include "tests/sound/LoopCheck.h"
#include "tests/support/ProcessState.h"

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

constexpr auto MaxDelay = 100ms;  // from a change to its sound

double Ms(TMonitorRecorder::Clock::duration d) {
    return duration<double, std::milli>(d).count();
}

}  // namespace

class TestStory final : public QObject {
    Q_OBJECT

    TPulseSoundService sound;
    TMonitorRecorder recorder;
    // On the PipeWire graph, its own late cycles: the only gaps allowed there.
    TGraphXruns graph;
    const bool onGraph = CycleOfTheTestGraph() > 0;
    std::vector<Loop> loops;
    std::vector<double> delays;  // ms from each change to its first sample heard

    int Expect(const std::array<double, 16>& amp, int frequency) {
        loops.push_back(oracle::ExpectedBuffer(amp, frequency));
        return static_cast<int>(loops.size()) - 1;
    }

    void ClickCheckBox(TCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

private slots:
    void initTestCase() {
        ResetProcessState(&sound);
        QVERIFY2(recorder.Start(), recorder.Error().c_str());
        if (onGraph) QVERIFY2(graph.Start(), graph.Error().c_str());
    }

    void story() {
        auto* window = BuildProgramWindow().Window;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // 1. Ticking "Entendre" plays the start setting.
        std::array<double, 16> amp = oracle::StartSetting();
        const int start = Expect(amp, 440);
        const size_t before = recorder.Count();
        ClickCheckBox(window->cbEntendre);
        QVERIFY(Playing);
        recorder.RecordFor(400ms);

        // 2. A slider moved with the keyboard: Sin2 from 100 to 99.
        window->Sin[2]->setFocus();
        const auto sliderAt = TMonitorRecorder::Clock::now();
        QTest::keyClick(window->Sin[2], Qt::Key_Up);
        amp[1] = 0.02;
        const int slider = Expect(amp, 440);
        recorder.RecordFor(300ms);

        // 3. A typed frequency: the box passes through 6 and 66 on the way to 660.
        window->Freq->setFocus();
        QTest::keyClick(window->Freq->findChild<QLineEdit*>(), Qt::Key_A, Qt::ControlModifier);
        Expect(amp, 6);
        Expect(amp, 66);
        QTest::keyClicks(window->Freq->findChild<QLineEdit*>(), "660");
        const auto typedAt = TMonitorRecorder::Clock::now();
        QCOMPARE(Frequency, 660);
        const int typed = Expect(amp, 660);
        recorder.RecordFor(300ms);

        // 4. Memorize in slot 3, move another slider, restore slot 3.
        QTest::mouseClick(window->bbSauve->Buttons(3), Qt::LeftButton);
        window->Cos[1]->setFocus();
        QTest::keyClick(window->Cos[1], Qt::Key_PageUp);  // 100 -> 98
        std::array<double, 16> moved = amp;
        moved[8] = 0.04;
        const int other = Expect(moved, 660);
        recorder.RecordFor(300ms);
        const auto restoredAt = TMonitorRecorder::Clock::now();
        QTest::mouseClick(window->bbRestore->Buttons(3), Qt::LeftButton);
        QCOMPARE(window->Cos[1]->Position(), 100);
        recorder.RecordFor(300ms);

        // 5. Unticking gives silence.
        // Everything recorded before the click was played before the stop.
        const size_t stopIndex = recorder.Count();
        const auto stoppedAt = TMonitorRecorder::Clock::now();
        ClickCheckBox(window->cbEntendre);
        QVERIFY(!Playing);
        recorder.RecordFor(300ms);

        // 6. Closing the window while it plays stops the sound and ends cleanly.
        ClickCheckBox(window->cbEntendre);
        QVERIFY(Playing);
        recorder.RecordFor(200ms);
        const size_t closeIndex = recorder.Count();
        const auto closedAt = TMonitorRecorder::Clock::now();
        QVERIFY(window->close());
        QCOMPARE(WaveBuffer, nullptr);
        recorder.RecordFor(300ms);
        delete window;

        // What was heard, sample by sample, up to the untick.
        const std::vector<int16_t> rec = recorder.Samples();
        const LoopReading heard = ReadLoops(rec, before, stopIndex, start, loops);

        QVERIFY2(heard.ok, heard.error.c_str());
        ReportGaps(heard);
        if (onGraph)
            QVERIFY2(OnlyUnreportedCycleDrops(WithoutLateCycles(heard, recorder, graph),
                                              stopIndex - heard.start),
                     "the stream broke off where the graph ran on time");
        else
            QVERIFY2(UnderrunsWithinBound(heard, stopIndex - heard.start),
                     "the stream broke off too often");
        qInfo("first sample heard: buffer offset %zu", heard.firstOffset);
        QVERIFY(heard.firstOffset < 441);  // at most the first 10 ms swallowed by the server
        QVERIFY(heard.segments.front().end - heard.start >= 44100 / 4);  // a good stretch bit-exact

        const struct {
            const char* what;
            int loop;
            TMonitorRecorder::Clock::time_point at;
        } changes[] = {{"slider", slider, sliderAt},
                       {"typed frequency", typed, typedAt},
                       {"restore", typed, restoredAt}};
        for (const auto& c : changes) {
            // The first stretch of the new sound that began after the change
            // (a restore brings back a sound heard before). Arrival times are
            // estimated per block of the recorder, hence the small margin.
            size_t index = SIZE_MAX;
            for (const Segment& seg : heard.segments)
                if (seg.loop == c.loop && recorder.TimeOf(seg.begin) >= c.at - 20ms) {
                    index = seg.begin;
                    break;
                }
            QVERIFY2(index != SIZE_MAX, c.what);
            const double delay = Ms(recorder.TimeOf(index) - c.at);
            qInfo("%s heard %.1f ms after the change", c.what, delay);
            delays.push_back(delay);
            QVERIFY2(delay <= Ms(MaxDelay), c.what);
        }
        QVERIFY(FirstHeard(heard, other) != SIZE_MAX);

        // Silence within 100 ms of the untick and of the close.
        for (const auto& [at, index] : {std::pair{stoppedAt, stopIndex}, {closedAt, closeIndex}}) {
            size_t quiet = index;
            while (quiet < rec.size() && recorder.TimeOf(quiet) < at + MaxDelay) ++quiet;
            QVERIFY2(quiet + 44100 / 10 <= rec.size(), "recording too short after the stop");
            QVERIFY2(Silent(rec, quiet, quiet + 44100 / 10), "sound 100 ms after the stop");
        }
    }

    void cleanupTestCase() {
        ResetProcessState(nullptr);
        recorder.Stop();
        if (!delays.empty()) {
            std::sort(delays.begin(), delays.end());
            qInfo("median change-to-sound delay: %.1f ms", delays[delays.size() / 2]);
        }
    }
};

QTEST_MAIN(TestStory)
#include "test_story.moc"
