// SPDX-License-Identifier: GPL-3.0-or-later
// Why nothing plays, told by QT_LOGGING_RULES=palvos.sound.debug=true alone:
// the sound module's own reasons, the server's words included, and the
// window's, all in the one "palvos.sound" category. Run with that rule and
// a PULSE_SERVER where no server listens.
#include <QApplication>
#include <QTest>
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
        ResetProcessState(&sound);
        {
            const std::unique_ptr<TPalvos> window(BuildProgramWindow().Window);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QTest::mouseClick(window->cbEntendre, Qt::LeftButton, {},
                              QPoint(8, window->cbEntendre->height() / 2));
            QVERIFY(window->cbEntendre->Checked());
            QTRY_VERIFY2_WITH_TIMEOUT(SaidOnce("no sound"), qPrintable(SoundLines().join('\n')),
                                      5000);
            window->close();
        }
        ResetProcessState(nullptr);
    }
};

QTEST_MAIN(TestSoundLog)
#include "test_sound_log.moc"
