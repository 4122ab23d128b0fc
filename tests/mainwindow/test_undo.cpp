// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>

#include "blocbtn/BlocBtn.h"
#include "blocbtn/SpeedButton.h"
#include "commands/FileCommands.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "files/SettingFile.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "synth/MemorySlots.h"
#include "synth/WaveBuffer.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "tests/oracle/ExpectedSound.h"

namespace {

// Everything a step can change, compared whole.
struct State {
    std::array<uint64_t, 16> amplitudeBits{};
    int32_t frequency = 0;
    std::array<int, 16> sliders{};
    int box = 0;
    std::array<bool, MemoryCount> used{};
    std::array<bool, MemoryCount> saveDown{};
    std::array<std::array<double, 16>, MemoryCount> memoryAmplitudes{};
    std::array<int32_t, MemoryCount> memoryFrequency{};

    bool operator==(const State& o) const {
        return amplitudeBits == o.amplitudeBits && frequency == o.frequency &&
               sliders == o.sliders && box == o.box && used == o.used && saveDown == o.saveDown &&
               memoryAmplitudes == o.memoryAmplitudes && memoryFrequency == o.memoryFrequency;
    }
};

State StateOf(const TPalvos* window) {
    State s;
    for (int tag = 1; tag <= 16; ++tag) std::memcpy(&s.amplitudeBits[tag - 1], &Amplitudes[tag], 8);
    s.frequency = Frequency;
    for (int n = 1; n <= 8; ++n) {
        s.sliders[n - 1] = window->Sin[n]->Position();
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

// The samples being heard, against the formula's for the state's setting.
bool HeardIs(const State& s) {
    oracle::Amplitudes a{};
    for (int k = 0; k < 16; ++k) std::memcpy(&a[k], &s.amplitudeBits[k], 8);
    const oracle::Buffer expected = oracle::ExpectedBuffer(a, s.frequency);
    if (WaveBuffer == nullptr) return false;
    for (int i = 0; i < oracle::BufferLength; ++i) {
        const uint8_t* p = WaveBuffer + HeaderSize + 2 * i;
        if (int16_t(p[0] | p[1] << 8) != expected[i]) return false;
    }
    return true;
}

using Action = std::function<void(TPalvos*, const QString& folder)>;

}  // namespace

Q_DECLARE_METATYPE(Action)

class TestUndo final : public WindowTestCase {
    Q_OBJECT

    QTemporaryDir folder_;

    void SetUp() override {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->cbEntendre->SetChecked(true);
        QVERIFY(Playing);
    }

    QUndoStack* Stack() const { return window->Steps()->Stack(); }

    static void Drag(TTrackBar* bar, int fromY, int toY) {
        const int x = bar->width() / 2;
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(x, fromY));
        const int step = toY > fromY ? 4 : -4;
        for (int y = fromY; (y - toY) * step < 0; y += step) QTest::mouseMove(bar, QPoint(x, y));
        QTest::mouseMove(bar, QPoint(x, toY));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, toY));
    }

private slots:
    void everyStepUndoneAndRedone_data() {
        QTest::addColumn<Action>("prepare");  // steps before, not checked
        QTest::addColumn<Action>("step");
        QTest::addColumn<QString>("name");
        const Action nothing = [](TPalvos*, const QString&) {};
        QTest::newRow("slider drag") << nothing << Action([](TPalvos* w, const QString&) {
            // The thumb of Sin2 (at the bottom) dragged up about half way.
            Drag(w->Sin[2], w->Sin[2]->height() - 6, w->Sin[2]->height() / 2);
        }) << "Sin(2 x F)";
        QTest::newRow("run of keys") << nothing << Action([](TPalvos* w, const QString&) {
            w->Cos[4]->setFocus();
            for (int k = 0; k < 5; ++k) QTest::keyClick(w->Cos[4], Qt::Key_Up);
        }) << "Cos(4 x F)";
        QTest::newRow("frequency typed") << nothing << Action([](TPalvos* w, const QString&) {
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
            file.Current.Amplitudes[5] = 0.1 + 0.2;  // off the slider grid
            file.Current.Frequency = 523;
            file.HasMemories = true;
            file.Memories[7] = file.Current;
            const QString path = folder + "/cours.palvos";
            std::string error;
            QVERIFY(WriteSettingFile(path.toStdString(), file, error));
            QVERIFY(w->findChild<TFileCommands*>()->OpenSetting(path));
        }) << "ouverture de « cours.palvos »";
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
        window->Steps()->EndRun();
        const State before = StateOf(window);
        const int count = Stack()->count();
        step(window, folder_.path());
        const State after = StateOf(window);
        QVERIFY(!(after == before));
        QCOMPARE(Stack()->count(), count + 1);  // one step, however many changes
        QCOMPARE(Stack()->undoText(), name);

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
        sound.calls.clear();
        paints->Reset();
        Stack()->undo();  // back to 440 Hz
        // One synthesis for the sliders, one from the box's change, as a
        // restore at another frequency; one repaint of the drawing area.
        QCOMPARE(sound.calls, QStringList({"rewrite", "rewrite"}));
        QVERIFY(WaveRepainted());
        QVERIFY(!Restoring);
    }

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
        QTest::qWait(TUndoSteps::RunPauseMs + 200);
        QTest::keyClick(window->Sin[8], Qt::Key_Up);
        QCOMPARE(Stack()->count(), 2);
        // Focus elsewhere ends a run too.
        window->Sin[7]->setFocus();
        QTest::keyClick(window->Sin[7], Qt::Key_Up);
        window->Sin[8]->setFocus();
        QTest::keyClick(window->Sin[8], Qt::Key_Up);
        QCOMPARE(Stack()->count(), 4);
    }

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

    void restoringAnEmptyMemoryOrTheSameSettingIsNoStep() {
        QTest::mouseClick(window->bbRestore->Buttons(5), Qt::LeftButton);  // empty
        QCOMPARE(Stack()->count(), 0);
        QTest::mouseClick(window->bbSauve->Buttons(5), Qt::LeftButton);
        QTest::mouseClick(window->bbRestore->Buttons(5), Qt::LeftButton);  // as it is
        QCOMPARE(Stack()->count(), 1);
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
