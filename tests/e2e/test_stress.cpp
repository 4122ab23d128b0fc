// SPDX-License-Identifier: GPL-3.0-or-later
// Ten thousand setting changes in a burst while the real sound plays: no
// crash, no hang, memory stays flat, and every audio callback delivers
// samples of one single setting the burst visits, each at its own place in
// the loop: no callback ever sees a half-written buffer.
#include <QtTest>
#include <memory>

#include <atomic>
#include <cstdint>

#include "blocbtn/BlocBtn.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "program/ProgramWindow.h"
#include "recording/MonitorRecorder.h"
#include "sound/PulseSoundService.h"
#include "synth/Synthesis.h"
#include "tests/oracle/ExpectedSound.h"
#include "tests/sound/LoopCheck.h"
#include "tests/support/ProcessState.h"
#include "tests/support/ResidentMemory.h"

using namespace std::chrono_literals;

class TestStress final : public QObject {
    Q_OBJECT

private slots:
    // Each test starts and ends from the program's start state.
    void init() { ResetProcessState(nullptr); }
    void cleanup() { ResetProcessState(nullptr); }
    void burstWhilePlaying() {
        TPulseSoundService sound;
        const TSoundServiceInUse inUse(sound);
        // The test server's null sink only keeps a steady pace while its
        // monitor is read, as a sound card would: keep a recorder on it.
        TMonitorRecorder recorder;
        QVERIFY2(recorder.Start(), recorder.Error().c_str());
        // Its samples grow with the burst's time, which a loaded machine
        // stretches (55 s seen): they are kept in place and left out of the
        // growth.
        recorder.Reserve(std::chrono::seconds(300));

        const std::unique_ptr<TPalvos> built(BuildProgramWindow().Window);

        TPalvos& window = *built;
#ifndef __SANITIZE_THREAD__
        // Under ThreadSanitizer the window stays hidden: Qt's painting hands
        // work to its own thread pool in ways the sanitizer cannot follow
        // (Qt is not built for it), and the sound is what is checked there.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
#endif
        TTrackBar* slider = window.Sin[2];
        // Buttons are clicked through their own click path rather than mouse
        // events: the same handlers run, and no GUI-library frame (whose
        // internal threads ThreadSanitizer cannot follow) stands in the stack.
        auto save = [&](int i) { window.bbSauve->Buttons(i)->click(); };
        auto restore = [&](int i) { window.bbRestore->Buttons(i)->click(); };

        // The burst only ever visits Sin2 at 100 or 50, at 440 or 660 Hz.
        std::vector<Loop> loops;
        for (double sin2 : {0.0, 1.0})
            for (int f : {440, 660}) {
                auto amp = oracle::StartSetting();
                amp[1] = sin2;
                loops.push_back(oracle::ExpectedBuffer(amp, f));
            }
        std::atomic<long> callbacks{0};
        std::atomic<long> mixed{0};
        // Playback starts at the buffer's first byte and goes on from where
        // the last callback left off, whatever is rewritten meanwhile; the
        // queued sound written over by a rewrite ends where playback goes on.
        std::atomic<long> jumps{0};
        std::atomic<long> misplaced{0};
        constexpr uint32_t NoRewrite = UINT32_MAX;
        uint32_t nextOffset = 0;          // audio thread only, once playing
        uint32_t rewriteEnd = NoRewrite;  // likewise
        // The tap refers to this test's locals: whatever way the test ends,
        // the sound stops and the tap is cleared before they go.
        struct Cleanup {
            TPulseSoundService& sound;
            ~Cleanup() {
                sound.Stop();
                sound.SetDeliveryTap(nullptr);
            }
        } cleanup{sound};
        sound.SetDeliveryTap(
            [&](const uint8_t* bytes, uint32_t offset, uint32_t length, bool again) {
                if (again) {
                    rewriteEnd = (offset + length) % (LoopLength * 2);
                } else {
                    if (rewriteEnd != NoRewrite && rewriteEnd != nextOffset) ++misplaced;
                    rewriteEnd = NoRewrite;
                    ++callbacks;
                    if (offset != nextOffset) ++jumps;
                    nextOffset = (offset + length) % (LoopLength * 2);
                }
                for (const Loop& loop : loops) {
                    bool whole = true;
                    for (uint32_t b = 0; b + 1 < length && whole; b += 2) {
                        const auto v = static_cast<int16_t>(bytes[b] | bytes[b + 1] << 8);
                        whole = v == loop[((offset + b) / 2) % LoopLength];
                    }
                    if (whole) return;
                }
                ++mixed;
            });

        save(1);  // Sin2 100, 440 Hz
        slider->SetPosition(50);
        window.Freq->SetValue(660);
        save(2);  // Sin2 50, 660 Hz
        slider->SetPosition(100);
        window.Freq->SetValue(440);

        window.cbEntendre->click();
        QVERIFY(Playing);
        // The start returns before the server answers; the burst plays once it has.
        QTRY_VERIFY_WITH_TIMEOUT(!SoundPending(), 3000);
        const int frames = sound.RequestFrames();
        QTest::qWait(100);
        const auto burstStart = std::chrono::steady_clock::now();

        long afterWarmUp = 0;
        size_t recordedAfterWarmUp = 0;
        for (int k = 0; k < 10000; ++k) {
            switch (k % 4) {
                case 0:
                    slider->SetPosition(slider->Position() == 100 ? 50 : 100);
                    break;
                case 1:
                    window.Freq->SetValue(window.Freq->Value() == 440 ? 660 : 440);
                    break;
                case 2:
                    restore(1);
                    break;
                case 3:
                    restore(2);
                    break;
            }
            if (k % 64 == 0) QCoreApplication::processEvents();
            if (k == 999) {
                afterWarmUp = ResidentKiB();
                recordedAfterWarmUp = recorder.StoredBytes();
            }
        }
        QVERIFY(Playing);
        const long recorded =
            static_cast<long>((recorder.StoredBytes() - recordedAfterWarmUp) / 1024);
        const long growth = ResidentKiB() - afterWarmUp - recorded;
        qInfo("resident memory grew by %ld KiB over 9000 changes, beside the recording's %ld KiB",
              growth, recorded);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // The sanitizers' allocators keep freed memory back (AddressSanitizer's
        // quarantine), so resident size says nothing there; leaks are theirs.
        Q_UNUSED(growth);
#else
        QVERIFY(growth < 4096);
#endif

        QTest::qWait(100);
        QVERIFY(window.close());
        recorder.Stop();
        // The sound kept flowing through the burst: at least half as many
        // deliveries as the server's requests of RequestFrames each ask for.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - burstStart).count();
        QVERIFY(callbacks > seconds * 44100 / frames / 2);
        qInfo("%ld callbacks, %ld of them not one whole setting", callbacks.load(), mixed.load());
        QCOMPARE(mixed.load(), 0L);
        QCOMPARE(jumps.load(), 0L);
        QCOMPARE(misplaced.load(), 0L);
    }
};

QTEST_MAIN(TestStress)
#include "test_stress.moc"
