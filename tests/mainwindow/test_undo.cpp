// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>

#include "blocbtn/BlocBtn.h"
#include "blocbtn/SpeedButton.h"
#include "commands/FileCommands.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "files/SafeFile.h"
#include "files/SettingFile.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "synth/MemorySlots.h"
#include "synth/WaveBuffer.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "tests/oracle/ExpectedSound.h"
#include "tests/support/ResidentMemory.h"

namespace {

// Everything a step can change, compared whole.
struct State {
    // The amplitudes are kept as raw bits so that equality is bit for bit: a value off the slider
    // grid, such as 0.1 + 0.2, must come back exactly after undo, not merely close.
    std::array<uint64_t, 16> amplitudeBits{};
    int32_t frequency = 0;
    // Sin 1 to 8 occupy entries 0 to 7 and Cos 1 to 8 entries 8 to 15, the order StateOf fills
    // them in.
    std::array<int, 16> sliders{};
    int box = 0;
    std::array<bool, MemoryCount> used{};
    // The save buttons' pressed state is recorded apart from the slot's contents, since a save or
    // an emptying step changes both.
    std::array<bool, MemoryCount> saveDown{};
    // Per memory slot, the Sin amplitudes occupy 0 to 7 and the Cos amplitudes 8 to 15, matching
    // the layout of sliders.
    std::array<std::array<double, 16>, MemoryCount> memoryAmplitudes{};
    std::array<int32_t, MemoryCount> memoryFrequency{};

    // Only == is defined, so the tests write a difference as !(a == b).
    bool operator==(const State& o) const {
        return amplitudeBits == o.amplitudeBits && frequency == o.frequency &&
               sliders == o.sliders && box == o.box && used == o.used && saveDown == o.saveDown &&
               memoryAmplitudes == o.memoryAmplitudes && memoryFrequency == o.memoryFrequency;
    }
};

// Reads the sound globals (Amplitudes, Frequency, MemorySlots) together with the window's
// controls, so a step that updated one side but not the other would show up as a mismatch.
State StateOf(const TPalvos* window) {
    State s;
    // Amplitudes is read from index 1 to 16 by tag, so tag 1 lands in slot 0; 8 bytes are copied
    // per tag to keep the exact bit pattern.
    for (int tag = 1; tag <= 16; ++tag) std::memcpy(&s.amplitudeBits[tag - 1], &Amplitudes[tag], 8);
    s.frequency = Frequency;
    for (int n = 1; n <= 8; ++n) {
        s.sliders[n - 1] = window->Sin[n]->Position();
        // With n starting at 1, 7 + n puts Cos 1 at entry 8, directly after Sin 8 at entry 7.
        s.sliders[7 + n] = window->Cos[n]->Position();
    }
    s.box = window->Freq->Value();
    for (int i = 0; i < MemoryCount; ++i) {
        s.used[i] = MemorySlots[i].Used;
        s.saveDown[i] = window->bbSauve->Buttons(i)->Down();
        for (int n = 0; n < 8; ++n) {
            s.memoryAmplitudes[i][n] = MemorySlots[i].SinAmp[n];
            s.memoryAmplitudes[i][8 + n] = MemorySlots[i].CosAmp[n];
        }
        s.memoryFrequency[i] = MemorySlots[i].FreqValue;
    }
    return s;
}

// The CPU time this thread has used, in milliseconds.
qint64 ThreadCpuMs() {
    // This is the POSIX per-thread CPU clock: it counts only time this thread spent running, not
    // time it waited.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, 2 s and 345,678,901 ns give 2000 + 345 = 2345 ms; the leftover nanoseconds are
    // truncated, not rounded.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// This undoes the bit copy in StateOf, turning the stored bits back into the oracle's amplitude
// values.
oracle::Amplitudes AmplitudesOf(const State& s) {
    oracle::Amplitudes a{};
    for (int k = 0; k < 16; ++k) std::memcpy(&a[k], &s.amplitudeBits[k], 8);
    return a;
}

// The samples being heard, against the formula's for the state's setting.
bool HeardIs(const State& s) {
    // The expected buffer is built from the state's amplitudes and frequency before the null
    // check, and a missing WaveBuffer counts as not heard.
    const oracle::Buffer expected = oracle::ExpectedBuffer(AmplitudesOf(s), s.frequency);
    if (WaveBuffer == nullptr) return false;
    for (int i = 0; i < oracle::BufferLength; ++i) {
        // Samples begin after HeaderSize bytes and are two bytes each, low byte first; bytes 0x34
        // 0x12 give 4660, and 0xFF 0xFF gives -1 through the int16_t cast.
        const uint8_t* p = WaveBuffer + HeaderSize + 2 * i;
        if (int16_t(p[0] | p[1] << 8) != expected[i]) return false;
    }
    return true;
}

using Action = std::function<void(TPalvos*, const QString& folder)>;

}  // namespace

// This registers Action with the meta-type system so it can be used as a QTest data column; the
// macro sits outside the anonymous namespace.
Q_DECLARE_METATYPE(Action)

class TestUndo final : public WindowTestCase {
    Q_OBJECT

    QTemporaryDir folder_;

    // Called before each test: the window is made active so key clicks reach the focused control,
    // and the listen box is checked so Playing is set and HeardIs has a buffer to read.
    void SetUp() override {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->cbEntendre->SetChecked(true);
        QVERIFY(Playing);
    }

    QUndoStack* Stack() const { return window->Steps()->Stack(); }

    // The drag presses, moves 4 pixels at a time, then makes a last move and releases exactly at
    // toY; from 100 to 90 it moves through 100, 96 and 92, then 90.
    static void Drag(TTrackBar* bar, int fromY, int toY) {
        const int x = bar->width() / 2;
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(x, fromY));
        const int step = toY > fromY ? 4 : -4;
        // The loop runs while y is still short of toY in the direction of travel, so it never
        // overshoots whichever way it goes.
        for (int y = fromY; (y - toY) * step < 0; y += step) QTest::mouseMove(bar, QPoint(x, y));
        QTest::mouseMove(bar, QPoint(x, toY));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, toY));
    }

private slots:
    // Each row gives preparation that is left unchecked, then the step under test, and the text
    // the undo stack must show for that one step.
    void everyStepUndoneAndRedone_data() {
        QTest::addColumn<Action>("prepare");  // steps before, not checked
        QTest::addColumn<Action>("step");
        QTest::addColumn<QString>("name");
        const Action nothing = [](TPalvos*, const QString&) {};
        QTest::newRow("slider drag") << nothing << Action([](TPalvos* w, const QString&) {
            // The thumb of Sin2 (at the bottom) dragged up about half way.
            Drag(w->Sin[2], w->Sin[2]->height() - 6, w->Sin[2]->height() / 2);
        }) << "Sin(2 x F)";
        // Five Up keys on the same focused slider, with no pause between them, must be merged into
        // a single step.
        QTest::newRow("run of keys") << nothing << Action([](TPalvos* w, const QString&) {
            w->Cos[4]->setFocus();
            for (int k = 0; k < 5; ++k) QTest::keyClick(w->Cos[4], Qt::Key_Up);
        }) << "Cos(4 x F)";
        QTest::newRow("frequency typed") << nothing << Action([](TPalvos* w, const QString&) {
            // Selecting all the text first makes the three typed digits replace the current value;
            // every key changes the box, yet only one step may result.
            auto* edit = w->Freq->findChild<QLineEdit*>();
            w->Freq->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, "660");
        }) << "fréquence";
        QTest::newRow("preset") << nothing << Action([](TPalvos* w, const QString&) {
            w->findChild<TFileCommands*>()->ApplyPreset(3);  // the sawtooth
        }) << "préréglage « Dent de scie »";
        QTest::newRow("open") << nothing << Action([](TPalvos* w, const QString& folder) {
            TSettingFile file;
            // 0.1 + 0.2 is not a value any slider position gives, so undo and redo must carry the
            // opened value itself.
            file.Current.Amplitudes[5] = 0.1 + 0.2;  // off the slider grid
            file.Current.Frequency = 523;
            file.HasMemories = true;
            file.Memories[7] = file.Current;
            const QString path = folder + "/cours.palvos";
            std::string error;
            QVERIFY(WriteSettingFile(path.toStdString(), file, error));
            QVERIFY(w->findChild<TFileCommands*>()->OpenSetting(path));
        }) << "ouverture de « cours.palvos »";
        // The preparation saves 880 Hz into memory 2, then moves away from it, so that restoring
        // memory 2 really changes the setting.
        QTest::newRow("restore") << Action([](TPalvos* w, const QString&) {
            w->Freq->SetValue(880);
            QTest::mouseClick(w->bbSauve->Buttons(2), Qt::LeftButton);
            w->Freq->SetValue(440);
            w->Sin[1]->SetPosition(40);
        }) << Action([](TPalvos* w, const QString&) {
            QTest::mouseClick(w->bbRestore->Buttons(2), Qt::LeftButton);
        }) << "mémoire 2 rappelée";
        QTest::newRow("save") << nothing << Action([](TPalvos* w, const QString&) {
            QTest::mouseClick(w->bbSauve->Buttons(4), Qt::LeftButton);
        }) << "mémoire 4 remplie";
        // The preparation fills memory 9 and then changes Cos 2, so a second press on save 9
        // empties the slot and leaves a different state behind.
        QTest::newRow("second press empties") << Action([](TPalvos* w, const QString&) {
            w->Cos[2]->SetPosition(10);
            QTest::mouseClick(w->bbSauve->Buttons(9), Qt::LeftButton);
            w->Cos[2]->SetPosition(90);
        }) << Action([](TPalvos* w, const QString&) {
            QTest::mouseClick(w->bbSauve->Buttons(9), Qt::LeftButton);
        }) << "mémoire 9 vidée";
    }
    void everyStepUndoneAndRedone() {
        QFETCH(Action, prepare);
        QFETCH(Action, step);
        QFETCH(QString, name);
        prepare(window, folder_.path());
        // EndRun closes any run the preparation left open; otherwise the step could be merged into
        // it and the count would not grow.
        window->Steps()->EndRun();
        const State before = StateOf(window);
        const int count = Stack()->count();
        step(window, folder_.path());
        const State after = StateOf(window);
        QVERIFY(!(after == before));
        QCOMPARE(Stack()->count(), count + 1);  // one step, however many changes
        QCOMPARE(Stack()->undoText(), name);

        // Two rounds check that undo and redo can be repeated and still land on the same states
        // and samples.
        for (int round = 0; round < 2; ++round) {
            Stack()->undo();
            QVERIFY(StateOf(window) == before);
            QVERIFY(HeardIs(before));
            Stack()->redo();
            QVERIFY(StateOf(window) == after);
            QVERIFY(HeardIs(after));
        }
    }

    void undoGoesTheWayOfARestore() {
        window->Sin[4]->SetPosition(30);
        window->Freq->SetValue(1000);
        window->Steps()->EndRun();
        // Clearing the recorded synthesis calls and repaints here means only what the undo itself
        // triggers gets counted.
        sound.calls.clear();
        paints->Reset();
        Stack()->undo();  // back to 440 Hz
        // One synthesis for the sliders, one from the box's change, as a
        // restore at another frequency; one repaint of the drawing area.
        QCOMPARE(sound.calls, QStringList({"rewrite", "rewrite"}));
        QVERIFY(WaveRepainted());
        // Restoring must have been cleared again once the undo has finished.
        QVERIFY(!Restoring);
    }

    // Two separate press-and-release drags give two steps: the first undo lands where the first
    // drag ended, strictly between 50 and 100, and the second returns to 100.
    void twoDragsAreTwoSteps() {
        TTrackBar* bar = window->Sin[6];
        Drag(bar, bar->height() - 6, bar->height() - 40);
        Drag(bar, bar->height() - 40, 20);
        QCOMPARE(Stack()->count(), 2);
        Stack()->undo();
        QVERIFY(bar->Position() > 50 && bar->Position() < 100);
        Stack()->undo();
        QCOMPARE(bar->Position(), 100);
    }

    void aPauseEndsARunOfKeys() {
        window->Sin[8]->setFocus();
        QTest::keyClick(window->Sin[8], Qt::Key_Up);
        // Waiting 200 ms longer than the run pause ends the run, so the second key becomes a step
        // of its own.
        QTest::qWait(TUndoSteps::RunPauseMs + 200);
        QTest::keyClick(window->Sin[8], Qt::Key_Up);
        QCOMPARE(Stack()->count(), 2);
        // Focus elsewhere ends a run too.
        window->Sin[7]->setFocus();
        QTest::keyClick(window->Sin[7], Qt::Key_Up);
        window->Sin[8]->setFocus();
        QTest::keyClick(window->Sin[8], Qt::Key_Up);
        // Four steps in all: the two above, then Sin 7, then Sin 8 again after focus came back to
        // it.
        QCOMPARE(Stack()->count(), 4);
    }

    // A change made after an undo must discard the undone step, leaving one step whose undo
    // returns the slider to 100.
    void aNewStepAfterAnUndoDropsTheRedo() {
        window->Sin[2]->SetPosition(50);
        window->Steps()->EndRun();
        Stack()->undo();
        window->Sin[2]->SetPosition(20);
        QVERIFY(!Stack()->canRedo());
        QCOMPARE(Stack()->count(), 1);
        Stack()->undo();
        QCOMPARE(window->Sin[2]->Position(), 100);
    }

    // Restoring an empty slot, or a slot that holds the current setting, adds nothing; only the
    // save itself is counted.
    void restoringAnEmptyMemoryOrTheSameSettingIsNoStep() {
        QTest::mouseClick(window->bbRestore->Buttons(5), Qt::LeftButton);  // empty
        QCOMPARE(Stack()->count(), 0);
        QTest::mouseClick(window->bbSauve->Buttons(5), Qt::LeftButton);
        QTest::mouseClick(window->bbRestore->Buttons(5), Qt::LeftButton);  // as it is
        QCOMPARE(Stack()->count(), 1);
    }

    // Hours of work: 20,000 distinct steps, then every kept one undone from
    // the event loop, as a held Ctrl+Z does. The oldest steps go, so memory
    // stays flat; each undo gives back exactly the state before its step,
    // and none holds the loop up long enough to be seen.
    void twentyThousandStepsUndone() {
        constexpr int Steps = 20000;
        // The stack keeps only StepLimit steps, so after 20,000 steps exactly Kept undos are
        // possible.
        constexpr int Kept = TUndoSteps::StepLimit;
        constexpr qint64 LongestStallMs = 100;
        constexpr long GrowthLimitKiB = 8 * 1024;  // 20,000 kept steps would take about 60 MiB
        std::deque<State> before;                  // the state before each of the last Kept steps
        QElapsedTimer clock;
        clock.start();
        long startKiB = 0;
        for (int k = 0; k < Steps; ++k) {
            // The memory baseline is taken once 2 × Kept steps have run: the stack is already full
            // and dropping its oldest steps, so growth after this point would be a leak.
            if (k == 2 * Kept) startKiB = ResidentKiB();  // the stack full, every buffer made
            const int tag = k % 16;
            TTrackBar* bar = tag < 8 ? window->Sin[tag + 1] : window->Cos[tag - 7];
            before.push_back(StateOf(window));
            // The deque keeps the state before each of the last Kept steps, mirroring what the
            // stack retains.
            if (before.size() > size_t(Kept)) before.pop_front();
            // The position moves on by 1 to 37 modulo 101, which is never a whole turn, so every
            // step is a real change; for example, 100 at k = 0 becomes 0.
            bar->SetPosition((bar->Position() + 1 + k % 37) % 101);
            // EndRun makes each SetPosition a separate step rather than one long run.
            window->Steps()->EndRun();
            // The recorded calls are cleared every thousand steps, so the recording itself does
            // not inflate resident memory.
            if (k % 1000 == 0) sound.calls.clear();
        }
        const qint64 stepsMs = clock.elapsed();
        const long afterKiB = ResidentKiB();
        QCOMPARE(Stack()->count(), Kept);

        int undone = 0;
        bool exact = true;
        // The gaps between two presses, on the clock and in the CPU time of
        // this (the user-interface) thread: all the work done between them,
        // the undo, its repaint and whatever else came. The CPU time is what
        // is checked, as a loaded machine stretches the clock's gaps alone.
        qint64 longestWall = 0;
        qint64 longestCpu = 0;
        QElapsedTimer gap;
        qint64 cpuBefore = ThreadCpuMs();
        QTimer press;
        // With a zero interval the timer fires each time the event loop is free, so each timeout
        // acts as one press of a held key.
        press.setInterval(0);
        connect(&press, &QTimer::timeout, this, [&] {
            const qint64 cpu = ThreadCpuMs();
            longestWall = std::max(longestWall, gap.restart());
            longestCpu = std::max(longestCpu, cpu - cpuBefore);
            cpuBefore = cpu;
            if (!Stack()->canUndo()) {
                press.stop();
                return;
            }
            Stack()->undo();
            ++undone;
            // The first undo must give the state before the last step, the deque's back; the n-th
            // undo gives the entry n from the end.
            exact = exact && StateOf(window) == before[before.size() - size_t(undone)];
        });
        clock.restart();
        gap.start();
        // The clocks are reset just before the timer starts, so the first gap does not include the
        // step phase.
        cpuBefore = ThreadCpuMs();
        press.start();
        // The test waits up to 60 s for the timer to stop itself once nothing is left to undo.
        QTRY_VERIFY_WITH_TIMEOUT(!press.isActive(), 60000);
        const qint64 undoMs = clock.elapsed();
        qInfo(
            "%d steps in %lld ms; %d undone in %lld ms, the longest gap between two %lld ms "
            "(%lld ms of CPU); resident memory %ld KiB after %d steps, %+ld KiB after %d",
            Steps, stepsMs, undone, undoMs, longestWall, longestCpu, startKiB, 2 * Kept,
            afterKiB - startKiB, Steps);
        QCOMPARE(undone, Kept);
        QVERIFY(exact);
        // After every kept step is undone, the window must be back at the state before the oldest
        // kept step.
        QVERIFY(StateOf(window) == before.front());
        QVERIFY(HeardIs(before.front()));
        // CPU time is checked rather than wall time, as the comment above explains; the message
        // shows the measured value.
        QVERIFY2(longestCpu < LongestStallMs, qPrintable(QString::number(longestCpu)));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // The sanitizers' allocators keep freed memory back (AddressSanitizer's
        // quarantine), so resident size says nothing there; leaks are theirs.
        Q_UNUSED(GrowthLimitKiB);
#else
        // Growth is measured from the baseline taken at 2 × Kept steps, not from the start of the
        // test.
        QVERIFY2(afterKiB - startKiB < GrowthLimitKiB,
                 qPrintable(QString::number(afterKiB - startKiB)));
#endif
    }

    // Undo and redo walk back and forth through steps of every kind in a
    // row, an opened file (with its memories) and a restore among them.
    void undoAcrossAnOpenedFileAndARestore() {
        TSettingFile file;
        file.Current.Amplitudes[3] = 1.25;
        file.Current.Frequency = 523;
        file.HasMemories = true;
        file.Memories[6] = file.Current;
        // Memory 6 gets 330 Hz, unlike the current setting's 523 Hz, so restoring it later is a
        // real change.
        file.Memories[6]->Frequency = 330;
        const QString path = folder_.filePath("suite.palvos");
        std::string error;
        QVERIFY(WriteSettingFile(path.toStdString(), file, error));
        const std::vector<Action> steps = {
            [](TPalvos* w, const QString&) { w->Sin[2]->SetPosition(30); },
            [&](TPalvos* w, const QString&) {
                QVERIFY(w->findChild<TFileCommands*>()->OpenSetting(path));
            },
            [](TPalvos* w, const QString&) { w->Cos[5]->SetPosition(70); },
            [](TPalvos* w, const QString&) {
                QTest::mouseClick(w->bbSauve->Buttons(3), Qt::LeftButton);
            },
            [](TPalvos* w, const QString&) { w->Freq->SetValue(1000); },
            [](TPalvos* w, const QString&) {
                QTest::mouseClick(w->bbRestore->Buttons(6), Qt::LeftButton);
            },
            [](TPalvos* w, const QString&) {
                QTest::mouseClick(w->bbRestore->Buttons(3), Qt::LeftButton);
            },
            [](TPalvos* w, const QString&) { w->Sin[2]->SetPosition(90); },
        };
        // states[0] is the state before any step, and states[k] the state after k steps.
        std::vector<State> states = {StateOf(window)};
        for (const Action& step : steps) {
            step(window, folder_.path());
            window->Steps()->EndRun();
            states.push_back(StateOf(window));
            // Each step must change something; a step that changed nothing would leave the stack
            // count short.
            QVERIFY(!(states.back() == states[states.size() - 2]));
        }
        QCOMPARE(Stack()->count(), int(steps.size()));
        for (int round = 0; round < 2; ++round) {
            // The `k-- > 0` form counts k from size − 1 down to 0, so undoing step k + 1 must give
            // states[k].
            for (size_t k = steps.size(); k-- > 0;) {
                Stack()->undo();
                QVERIFY2(StateOf(window) == states[k], qPrintable(QString::number(k)));
                QVERIFY(HeardIs(states[k]));
            }
            // Redo walks forward again, so after redo number k the state must equal states[k].
            for (size_t k = 1; k <= steps.size(); ++k) {
                Stack()->redo();
                QVERIFY2(StateOf(window) == states[k], qPrintable(QString::number(k)));
                QVERIFY(HeardIs(states[k]));
            }
        }
    }

    // An export writes the setting as it was when it started, while undo and
    // redo go on in the window.
    void undoWhileASoundExportRuns() {
        window->Sin[3]->SetPosition(40);
        window->Steps()->EndRun();
        const State first = StateOf(window);
        window->Freq->SetValue(660);
        window->Steps()->EndRun();
        // The export must write this state, the one at 660 Hz, even though undo later takes the
        // window back.
        const State exported = StateOf(window);
        // The write held at its start, as a slow disk would.
        TSafeFile::SetStepHook([](TSafeFile::TStep step) {
            if (step == TSafeFile::TStep::stOpened) QThread::msleep(800);
        });
        // The scope guard removes the hook even when a failed check returns from the test early.
        const auto unhook = qScopeGuard([] { TSafeFile::SetStepHook(nullptr); });
        auto* files = window->findChild<TFileCommands*>();
        QSignalSpy done(files, &TFileCommands::SoundExported);
        constexpr int Loops = 10;  // tenths of a second
        const QString path = folder_.filePath("pendant.wav");
        QVERIFY(files->ExportSound(path, Loops));

        // This undoes the frequency change, giving back the state before 660 Hz.
        Stack()->undo();
        QVERIFY(StateOf(window) == first);
        QVERIFY(HeardIs(first));
        Stack()->undo();
        Stack()->redo();
        QVERIFY(StateOf(window) == first);
        // A non-null Export shows the write is still going on after the undo and redo.
        QVERIFY(files->Export() != nullptr);  // still writing
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toBool(), true);
        QVERIFY(StateOf(window) == first);

        QFile wav(path);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        // The expected size is a 44-byte header plus 2 bytes per sample, for Loops repetitions of
        // one buffer: 44 + 10 × BufferLength × 2.
        QCOMPARE(bytes.size(), 44 + Loops * oracle::BufferLength * 2);
        const oracle::Buffer loop =
            oracle::ExpectedBuffer(AmplitudesOf(exported), exported.frequency);
        for (int i = 0; i < Loops * oracle::BufferLength; ++i) {
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + 44 + 2 * i;
            // Sample i is compared with the expected buffer at i modulo BufferLength, since the
            // file repeats one buffer Loops times.
            if (int16_t(p[0] | p[1] << 8) != loop[size_t(i % oracle::BufferLength)])
                QFAIL(qPrintable(QString("sample %1 is not the exported setting's").arg(i)));
        }
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
