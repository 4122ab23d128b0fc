// SPDX-License-Identifier: GPL-3.0-or-later
// Middle C with the described loop, heard from the private test sound
// server's monitor: the window shows that the loop jumps at its seam, and
// one click on the notice's button makes it heard seamless.
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <chrono>
#include <cmath>

#include "commands/ViewMenu.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "program/ProgramWindow.h"
#include "recording/MonitorRecorder.h"
#include "sound/PulseSoundService.h"
#include "synth/Synthesis.h"
#include "synth/WaveBuffer.h"
#include "tests/oracle/ExpectedSound.h"
#include "tests/support/ProcessState.h"
#include "views/SeamNotice.h"
#include "views/WarningDisplay.h"

using namespace std::chrono_literals;

namespace {

constexpr int MiddleC = 262;  // hertz
// Half a second holds 131 whole periods of 262 Hz: over it the harmonics
// n × 262 Hz are exact frequencies of the discrete Fourier transform, and
// orthogonal to each other and to every other frequency of it.
constexpr size_t Window = 22050;

// The share of the energy of rec[from .. from + Window) at the harmonics
// n × frequency, n = 1..8: the sum of their projections over the energy.
double ShareOnHarmonics(const std::vector<int16_t>& rec, size_t from, int frequency) {
    double total = 0;
    for (size_t i = 0; i < Window; ++i) total += double(rec[from + i]) * rec[from + i];
    double on = 0;
    for (int n = 1; n <= 8; ++n) {
        double c = 0;
        double s = 0;
        for (size_t i = 0; i < Window; ++i) {
            const double phase = 2 * M_PI * n * frequency * double(i) / RecordingRate;
            c += rec[from + i] * std::cos(phase);
            s += rec[from + i] * std::sin(phase);
        }
        on += 2 * (c * c + s * s) / Window;
    }
    return total > 0 ? on / total : 0;
}

// The largest step between two neighbouring samples of rec[from .. from + Window).
int LargestStep(const std::vector<int16_t>& rec, size_t from) {
    int largest = 0;
    for (size_t i = from; i + 1 < from + Window; ++i)
        largest = std::max(largest, std::abs(rec[i + 1] - rec[i]));
    return largest;
}

// The first index at or after `from` that begins Window samples of sound
// with no silence in them (an underrun of a loaded machine is heard as a
// few samples of 0), or SIZE_MAX.
size_t SoundWithoutGap(const std::vector<int16_t>& rec, size_t from) {
    constexpr int Gap = 8;  // zeros in a row that are no crossing of the wave
    size_t start = from;
    int zeros = 0;
    for (size_t i = from; i < rec.size(); ++i) {
        zeros = rec[i] == 0 ? zeros + 1 : 0;
        if (zeros >= Gap) start = i + 1;
        if (i + 1 - start >= Window) return start;
    }
    return SIZE_MAX;
}

}  // namespace

class TestSeam final : public QObject {
    Q_OBJECT

    TPulseSoundService sound;
    TMonitorRecorder recorder;
    QTemporaryDir config;

    void ClickCheckBox(TCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

private slots:
    void initTestCase() {
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_STATE_HOME", config.filePath("state").toLocal8Bit());
        ResetProcessState(&sound);
        ClearViewOptions();
        QVERIFY2(recorder.Start(), recorder.Error().c_str());
    }

    void oneClickMakesMiddleCSeamless() {
        TProgramWindow program = BuildProgramWindow();
        TPalvos* window = program.Window;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const oracle::Amplitudes start = oracle::StartSetting();
        // The wave itself, endless: its largest step from one sample to the next.
        int smooth = 0;
        for (int i = 0; i < int(Window); ++i)
            smooth = std::max(smooth, std::abs(oracle::ExpectedSample(start, MiddleC, i + 1) -
                                               oracle::ExpectedSample(start, MiddleC, i)));

        auto* field = window->Freq->findChild<QLineEdit*>();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::number(MiddleC));
        QCOMPARE(Frequency, MiddleC);
        ClickCheckBox(window->cbEntendre);
        QVERIFY(Playing);

        // The jump is seen: the notice over the drawing area, the box coloured.
        TSeamNotice* notice = program.Warnings->Notice();
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->Message(), QString("La boucle saute 10 fois par seconde à 262 Hz"));
        QVERIFY(program.Warnings->SeamShown());
        QVERIFY(window->DrawingArea().contains(notice->geometry()));

        // ... and heard: 10 Hz lines around 262 Hz, none on it, and a step at each seam.
        recorder.RecordFor(300ms);
        const size_t jumpingFrom = recorder.Count();
        recorder.RecordFor(900ms);
        std::vector<int16_t> rec = recorder.Samples();
        const size_t jumping = SoundWithoutGap(rec, jumpingFrom);
        QVERIFY2(jumping != SIZE_MAX, "no half second of sound without an underrun");
        const double jumpingShare = ShareOnHarmonics(rec, jumping, MiddleC);
        const int jumpingStep = LargestStep(rec, jumping);
        qInfo(
            "jumping loop: %.1f %% of the energy on the harmonics, largest step %d (the wave's "
            "own %d)",
            100 * jumpingShare, jumpingStep, smooth);
        QVERIFY(jumpingShare < 0.5);
        QVERIFY(jumpingStep > 3 * smooth);

        // One click on the notice's button.
        const int steps = window->Steps()->Stack()->count();
        QTest::mouseClick(notice->CureButton(), Qt::LeftButton);
        QVERIFY(SeamlessLoop);
        QCOMPARE(window->Steps()->Stack()->count(), steps + 1);
        QVERIFY(LoadViewOptions().Seamless);
        QVERIFY(!notice->isVisible());
        QVERIFY(!program.Warnings->SeamShown());

        // Heard seamless: the energy on the harmonics, no step beyond the wave's own.
        recorder.RecordFor(300ms);
        const size_t seamlessFrom = recorder.Count();
        recorder.RecordFor(1200ms);
        rec = recorder.Samples();
        const size_t seamless = SoundWithoutGap(rec, seamlessFrom);
        QVERIFY2(seamless != SIZE_MAX, "no half second of sound without an underrun");
        const double share = ShareOnHarmonics(rec, seamless, MiddleC);
        const int step = LargestStep(rec, seamless);
        qInfo("seamless loop: %.4f %% of the energy on the harmonics, largest step %d", 100 * share,
              step);
        QVERIFY2(share > 0.9999, "energy off the harmonics");
        QVERIFY2(step <= smooth + 2, "a step beyond the wave's own");

        // Undone, the jumping loop and its notice come back.
        window->Steps()->Stack()->undo();
        QVERIFY(!SeamlessLoop);
        QVERIFY(notice->isVisible());
        ClickCheckBox(window->cbEntendre);
        QVERIFY(!notice->isVisible());
        QVERIFY(window->close());
        delete window;
    }

    void cleanupTestCase() {
        ResetProcessState(nullptr);
        recorder.Stop();
    }
};

QTEST_MAIN(TestSeam)
#include "test_seam.moc"
