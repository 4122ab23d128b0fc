// SPDX-License-Identifier: GPL-3.0-or-later
// The real window and sound service on a sound server of this test's own,
// which it starts, kills and restarts: a ticked box without a server shows
// the no-sound sign, the sound comes by itself when a server does, a server
// killed while playing brings the sign back, and a new one the sound, bit-exact.
// Also a burst of ticks and unticks as fast as the mouse can send them.
#include <signal.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

#include "controls/CheckBox.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "program/ProgramWindow.h"
#include "recording/MonitorRecorder.h"
#include "sound/PulseSoundService.h"
#include "synth/Synthesis.h"
#include "tests/oracle/ExpectedSound.h"
#include "tests/sound/LoopCheck.h"
#include "tests/support/ProcessState.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int RetryWindowMs = 2 * TPalvos::SoundRetryMs + 1500;  // a retry or two, and a start
const char* const Monitor = "palvos_test.monitor";

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

bool NoSoundShown(const TCheckBox* box) {
    return box->palette().color(QPalette::WindowText) == QColor(Qt::red) &&
           box->toolTip() == TPalvos::NoSoundText() &&
           box->accessibleDescription() == TPalvos::NoSoundText();
}

// The sound runs and the output has answered: a start may be pending.
bool Heard() {
    return Playing && !SoundPending();
}

// The window, shown, on a sound service of its own.
struct ShownWindow {
    TPulseSoundService sound;
    TSoundServiceInUse inUse{sound};
    const std::unique_ptr<TPalvos> built{BuildProgramWindow().Window};
    TPalvos& window = *built;
    ShownWindow() { window.show(); }
    bool Exposed() { return QTest::qWaitForWindowExposed(&window); }
};

void ClickCheckBox(TCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

}  // namespace

class TestSoundRecovery final : public QObject {
    Q_OBJECT

    QTemporaryDir runtime{QDir::tempPath() + "/palvos-rec-XXXXXX"};
    QString serverDir;

    bool StartServer() {
        const int status = QProcess::execute(PALVOS_SOUND_SCRIPTS "/start-server", {serverDir});
        return status == 0;
    }
    pid_t ServerPid() const {
        std::ifstream pidFile((serverDir + "/pulse/pid").toStdString());
        pid_t pid = 0;
        pidFile >> pid;
        return pid;
    }
    // As in a crash: no chance to say goodbye to its clients.
    void KillServer() {
        const pid_t pid = ServerPid();
        if (pid > 0) kill(pid, SIGKILL);
        for (int i = 0; i < 50 && pid > 0 && kill(pid, 0) == 0; ++i) QTest::qWait(20);
    }

    // Records what is heard for `time` and checks it is `loop`, unbroken.
    void ExpectHeard(TMonitorRecorder& recorder, const Loop& loop, std::chrono::milliseconds time) {
        const size_t from = recorder.Count();
        recorder.RecordFor(time);
        const std::vector<int16_t> rec = recorder.Samples();
        const LoopReading heard = ReadLoops(rec, from, rec.size(), 0, {loop});
        QVERIFY2(heard.ok, heard.error.c_str());
        ReportGaps(heard);
        QVERIFY2(UnderrunsWithinBound(heard, rec.size() - heard.start),
                 "the stream broke off too often");
        QVERIFY(rec.size() - heard.start >= size_t(RecordingRate) * time.count() / 2000);
    }

private slots:
    // Each test starts and ends from the program's start state.
    void init() { ResetProcessState(nullptr); }
    void cleanup() { ResetProcessState(nullptr); }
    void initTestCase() {
        QVERIFY(runtime.isValid());
        serverDir = runtime.path() + "/server";
        qputenv("PULSE_SERVER", ("unix:" + serverDir + "/native").toUtf8());
        qputenv("HOME", runtime.path().toUtf8());
    }

    void cleanupTestCase() { QProcess::execute(PALVOS_SOUND_SCRIPTS "/stop-server", {serverDir}); }

    void soundComesAndGoesWithTheServer() {
        QProcess::execute(PALVOS_SOUND_SCRIPTS "/stop-server", {serverDir});
        auto sound = std::make_unique<TPulseSoundService>();
        SetSoundService(sound.get());
        struct Unset {
            ~Unset() { SetSoundService(nullptr); }
        } unset;
        const std::unique_ptr<TPalvos> built(BuildProgramWindow().Window);
        TPalvos& window = *built;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TCheckBox* box = window.cbEntendre;

        // No server: ticked, silent, and the sign says so.
        ClickCheckBox(box);
        QVERIFY(box->Checked());
        QVERIFY(!Heard());
        QVERIFY(NoSoundShown(box));
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        // A server comes up: the start setting is heard without a click.
        QVERIFY(StartServer());
        {
            TMonitorRecorder recorder;
            QVERIFY2(recorder.Start(Monitor), recorder.Error().c_str());
            QTRY_VERIFY_WITH_TIMEOUT(Heard() && !NoSoundShown(box), RetryWindowMs);
            ExpectHeard(recorder, oracle::ExpectedBuffer(oracle::StartSetting(), 440), 500ms);
            if (QTest::currentTestFailed()) return;
        }

        // The server dies while playing: the sign is back, the box stays ticked.
        KillServer();
        QTRY_VERIFY_WITH_TIMEOUT(!Heard() && NoSoundShown(box), RetryWindowMs);
        QVERIFY(box->Checked());

        // A slider moved meanwhile, then a new server: the current setting is
        // heard, bit-exact, and the sign goes.
        window.Sin[2]->SetPosition(50);
        std::array<double, 16> moved = oracle::StartSetting();
        moved[1] = 1.0;
        QVERIFY(StartServer());
        TMonitorRecorder recorder;
        QVERIFY2(recorder.Start(Monitor), recorder.Error().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(Heard() && !NoSoundShown(box), RetryWindowMs);
        ExpectHeard(recorder, oracle::ExpectedBuffer(moved, 440), 500ms);
        if (QTest::currentTestFailed()) return;

        // Closing while playing ends the sound at once, connection and all.
        const auto closing = Clock::now();
        QVERIFY(window.close());
        SetSoundService(nullptr);
        sound.reset();
        const double closeMs = Ms(Clock::now() - closing);
        qInfo("close and shutdown of the sound while playing: %.1f ms", closeMs);
        QVERIFY(closeMs < 500);
    }

    // A server that is there but does not answer (stopped by SIGSTOP): ticked
    // then, the box shows the sign at once and keeps it through the retries;
    // stopped while playing, the sign comes within the hang check and a
    // retry. Each time it runs again, the sound comes back and the sign goes.
    void aStoppedServerShowsTheSign() {
        QVERIFY(StartServer());
        const pid_t server = ServerPid();
        QVERIFY(server > 0);
        struct Resume {
            pid_t pid;
            ~Resume() { kill(pid, SIGCONT); }
        } resume{server};
        ShownWindow shown;
        QVERIFY(shown.Exposed());
        TPalvos& window = shown.window;
        TCheckBox* box = window.cbEntendre;

        kill(server, SIGSTOP);
        ClickCheckBox(box);
        QVERIFY(box->Checked());
        QVERIFY(NoSoundShown(box));
        QTest::qWait(2 * TPalvos::SoundRetryMs + 500);
        QVERIFY(!Heard());
        QVERIFY(NoSoundShown(box));
        kill(server, SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(Heard() && !NoSoundShown(box), RetryWindowMs);

        kill(server, SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(NoSoundShown(box), 2000 + RetryWindowMs);
        QVERIFY(box->Checked());
        kill(server, SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(Heard() && !NoSoundShown(box), RetryWindowMs);
        QVERIFY(window.close());
    }

    // 1001 clicks as fast as QTest sends them: every untick returns at once,
    // the window ends ticked and playing, and answers a slider at once.
    void burstOfTicksEndsInTheLastState() {
        QVERIFY(StartServer());
        TMonitorRecorder recorder;
        QVERIFY2(recorder.Start(Monitor), recorder.Error().c_str());
        ShownWindow shown;
        QVERIFY(shown.Exposed());
        TPalvos& window = shown.window;
        TCheckBox* box = window.cbEntendre;

        std::vector<double> unticks;
        for (int k = 0; k < 1001; ++k) {
            const auto before = Clock::now();
            ClickCheckBox(box);
            if (!box->Checked()) unticks.push_back(Ms(Clock::now() - before));
        }
        QVERIFY(box->Checked());
        QVERIFY(Playing);
        QVERIFY(!NoSoundShown(box));
        std::sort(unticks.begin(), unticks.end());
        qInfo("untick clicks: median %.2f ms, slowest %.2f ms", unticks[unticks.size() / 2],
              unticks.back());
        // The whole click, painting included, and loose on purpose (a loaded
        // machine, sanitizer builds): a stop that waited for the server to
        // play out its queue took 100 ms and more. bench_latency times the
        // stop call itself.
        QVERIFY(unticks[unticks.size() / 2] < 50);

        const auto before = Clock::now();
        QTest::keyClick(window.Sin[2], Qt::Key_Up);
        QCoreApplication::processEvents();
        const double answerMs = Ms(Clock::now() - before);
        qInfo("slider key after the burst handled in %.1f ms", answerMs);
        QCOMPARE(window.Sin[2]->Position(), 99);
        QVERIFY(answerMs < 100);
        std::array<double, 16> moved = oracle::StartSetting();
        moved[1] = 0.02;
        QTest::qWait(100);
        ExpectHeard(recorder, oracle::ExpectedBuffer(moved, 440), 300ms);
        QVERIFY(window.close());
    }
};

QTEST_MAIN(TestSoundRecovery)
#include "test_sound_recovery.moc"
