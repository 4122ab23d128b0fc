// SPDX-License-Identifier: GPL-3.0-or-later
// Why nothing plays, told by QT_LOGGING_RULES=palvos.sound.debug=true alone:
// the sound module's own reasons, the server's words included, and the
// window's, all in the one "palvos.sound" category. Run with that rule and
// a PULSE_SERVER where no server listens.
#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <memory>
#include <mutex>

#include "controls/CheckBox.h"
#include "mainwindow/U_Palvo.h"
#include "program/ProgramWindow.h"
#include "sound/ModuleSoundService.h"
#include "sound/SoundCategory.h"
#include "synth/WaveBuffer.h"
#include "tests/support/ProcessState.h"

namespace {

std::mutex logMutex;
QStringList soundLines;  // what reached palvos.sound, from any thread

void Capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category == nullptr || qstrcmp(context.category, "palvos.sound") != 0) return;
    const std::lock_guard<std::mutex> lock(logMutex);
    soundLines << message;
}

QStringList SoundLines() {
    const std::lock_guard<std::mutex> lock(logMutex);
    return soundLines;
}

bool SaidOnce(const QString& part) {
    for (const QString& line : SoundLines())
        if (line.contains(part)) return true;
    return false;
}

}  // namespace

class TestSoundLog final : public QObject {
    Q_OBJECT

    QtMessageHandler previous_ = nullptr;

    // A fresh window playing through `sound`, "Entendre" ticked by a click,
    // while `check` runs.
    static void WithEntendreTicked(TSoundService& sound,
                                   const std::function<void(TPalvos*)>& check) {
        ResetProcessState(&sound);
        const auto reset = qScopeGuard([] { ResetProcessState(nullptr); });
        const std::unique_ptr<TPalvos> window(BuildProgramWindow().Window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseClick(window->cbEntendre, Qt::LeftButton, {},
                          QPoint(8, window->cbEntendre->height() / 2));
        QVERIFY(window->cbEntendre->Checked());
        check(window.get());
        window->close();
    }

private slots:
    void init() {
        {
            const std::lock_guard<std::mutex> lock(logMutex);
            soundLines.clear();
        }
        previous_ = qInstallMessageHandler(Capture);
    }
    void cleanup() { qInstallMessageHandler(previous_); }

    void moduleTellsTheServersReason() {
        QVERIFY(PALVOS_SOUND().isDebugEnabled());
        QVERIFY(PrepareWaveBuffer());
        {
            TModuleSoundService sound(PALVOS_SOUND_MODULE_FILE, {}, &LogSoundMessage);
            sound.Start(WaveBuffer, ImageSize);
            // The server named, with libpulse's words for a server that is not there.
            const QString server = qEnvironmentVariable("PULSE_SERVER");
            QTRY_VERIFY2_WITH_TIMEOUT(SaidOnce(server), qPrintable(SoundLines().join('\n')), 5000);
            QVERIFY2(SaidOnce("Connection refused"), qPrintable(SoundLines().join('\n')));
            sound.Stop();
        }
        ReleaseWaveBuffer();
    }

    void windowTellsWhyEntendreIsSilent() {
        TModuleSoundService sound(PALVOS_SOUND_MODULE_FILE, {}, &LogSoundMessage);
        WithEntendreTicked(sound, [](TPalvos*) {
            QTRY_VERIFY2_WITH_TIMEOUT(SaidOnce("no sound"), qPrintable(SoundLines().join('\n')),
                                      5000);
        });
    }

    // A working module of another build, its entry point of the same name,
    // is refused: its message once, and the no-sound sign on "Entendre".
    void moduleOfAnotherBuildIsRefused() {
        QStringList reports;
        TModuleSoundService sound(
            FAKE_FOREIGN_MODULE, [&](const QString& message) { reports << message; },
            &LogSoundMessage);
        WithEntendreTicked(sound, [&](TPalvos* window) {
            QTRY_COMPARE_WITH_TIMEOUT(window->cbEntendre->toolTip(), TPalvos::NoSoundText(), 5000);
            QTest::qWait(1500);  // past a retry
            QCOMPARE(reports.size(), 1);
            QVERIFY2(reports[0].contains("il vient d’une autre version du programme"),
                     qPrintable(reports[0]));
            QVERIFY(!sound.Loaded());
        });
    }
};

QTEST_MAIN(TestSoundLog)
#include "test_sound_log.moc"
