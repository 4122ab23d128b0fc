// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "blocbtn/BlocBtn.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/U_Palvo.h"
#include "synth/MemorySlots.h"
#include "tests/mainwindow/WindowTestCase.h"

// The ten memories on the real window, worked by real clicks, and all over
// again by their keys: Ctrl+digit for a save button, Alt+digit for a restore
// button.
class TestMemories final : public WindowTestCase {
    Q_OBJECT

public:
    // Chooses how Press reaches a memory: a real left click on the row's button, or the digit key
    // with a modifier sent to the window. main runs every test of this class once each way.
    enum class By { Mouse, Keys };
    explicit TestMemories(By by) : by_(by) {}

private:
    By by_;

    // Run by init after OpenWindow has shown the window, so every test below starts from an active
    // window; a failed wait is recorded against the test being set up.
    void SetUp() override {
        // Keys go to the active window.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // `i` is the memory's digit, 0 to 9, and the button's index in its row. In key mode Qt::Key_0
    // + i is that digit's key: i = 7 gives Key_7, so Ctrl+7 saves and Alt+7 restores. The key goes
    // to the window, not the button, so it reaches the button only through the window's own
    // shortcuts.
    void Press(TBlocBtn* row, int i, Qt::KeyboardModifier modifier) {
        if (by_ == By::Mouse)
            QTest::mouseClick(row->Buttons(i), Qt::LeftButton);
        else
            QTest::keyClick(window, Qt::Key(Qt::Key_0 + i), modifier);
    }
    // Each row is paired with its modifier, so a test reads the same whichever way `by_` presses.
    void Save(int i) { Press(window->bbSauve, i, Qt::ControlModifier); }
    void Restore(int i) { Press(window->bbRestore, i, Qt::AltModifier); }

    // Index 0 stays 0; Sin[n] goes to p[n] and Cos[n] to p[8 + n], so Cos[3] lands at p[11].
    // Comparing two arrays compares all sixteen sliders at once.
    std::array<int, 17> SliderPositions() const {
        std::array<int, 17> p{};
        for (int n = 1; n <= 8; ++n) {
            p[n] = window->Sin[n]->Position();
            p[8 + n] = window->Cos[n]->Position();
        }
        return p;
    }

private slots:
    void rowsAsOnTheForm() {
        // One entry per row: the name the row is found by, its place in the panel and the down
        // mode it must have.
        const struct {
            const char* name;
            QRect bounds;
            TBlocBtn::TDownMode mode;
        } rows[] = {{"bbSauve", {8, 416, 193, 20}, TBlocBtn::dmMulti},
                    {"bbRestore", {8, 456, 193, 20}, TBlocBtn::dmNone}};
        for (const auto& r : rows) {
            auto* row = window->Panel1->findChild<TBlocBtn*>(r.name);
            QVERIFY(row);
            QCOMPARE(row->geometry(), r.bounds);
            QCOMPARE(row->BtnNumber(), 10);
            QCOMPARE(row->BtnDownMode(), r.mode);
            QVERIFY(!row->Autosize());
            for (int i = 0; i < 10; ++i) {
                QCOMPARE(row->Buttons(i)->text(), QString(QChar('0' + i)));
                QCOMPARE(row->Buttons(i)->focusPolicy(), Qt::NoFocus);  // not in the tab order
            }
            // Seven buttons 19 wide, then three 20 wide, filling 193 pixels.
            QCOMPARE(row->Buttons(6)->geometry(), QRect(114, 0, 19, 20));
            // 114 + 19 = 133 starts button 7, the first of the wider ones; 133 + 2 × 20 = 173
            // starts button 9, which ends at 193.
            QCOMPARE(row->Buttons(7)->geometry(), QRect(133, 0, 20, 20));
            QCOMPARE(row->Buttons(9)->geometry(), QRect(173, 0, 20, 20));
        }
        QCOMPARE(window->findChild<QLabel*>("Label18")->text(), QString("Mémorise réglages  :"));
        QCOMPARE(window->findChild<QLabel*>("Label18")->pos(), QPoint(8, 400));
        QCOMPARE(window->findChild<QLabel*>("Label19")->text(), QString("Retrouve réglages :"));
        QCOMPARE(window->findChild<QLabel*>("Label19")->pos(), QPoint(8, 440));
        // A fresh window starts with every memory empty.
        for (const TMemorySlot& slot : MemorySlots) QVERIFY(!slot.Used);
    }

    void rowsWorkWhenTheyReportTheClickedButton() {
        // With SendBtn on, a row's click names the button, not the row.
        window->bbSauve->SetSendBtn(true);
        window->bbRestore->SetSendBtn(true);
        // Position 10 is amplitude (100 − 10) / 50 = 1.8. The slot keeps it at index 1, so Sin[n]
        // sits at SinAmp[n − 1].
        window->Sin[2]->SetPosition(10);
        Save(6);
        QVERIFY(MemorySlots[6].Used);
        QCOMPARE(MemorySlots[6].SinAmp[1], 1.8);
        window->Sin[2]->SetPosition(90);
        Restore(6);
        QCOMPARE(window->Sin[2]->Position(), 10);
    }

    void eachPressIsOneClickOfItsButton_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("memory");
        // The first, a middle and the last memory, each for a save and a restore: six rows.
        for (int i : {0, 3, 9}) {
            QTest::addRow("save %d", i) << true << i;
            QTest::addRow("restore %d", i) << false << i;
        }
    }
    void eachPressIsOneClickOfItsButton() {
        QFETCH(bool, save);
        QFETCH(int, memory);
        TBlocBtn* row = save ? window->bbSauve : window->bbRestore;
        // Two spies: the row's click and the button's own. A press must fire each exactly once,
        // the same by mouse and by key.
        QSignalSpy clicks(row, &TBlocBtn::OnClick);
        QSignalSpy buttonClicks(row->Buttons(memory), &TSpeedButton::OnClick);
        if (save)
            Save(memory);
        else
            Restore(memory);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(buttonClicks.count(), 1);
        // The row remembers which button was pressed last.
        QCOMPARE(row->BtnIndex(), memory);
        QCOMPARE(row->Buttons(memory)->Down(), save);  // the save row's buttons stay down
    }

    // The save button's tip says whether its memory is full; the restore tip says "vide" until a
    // save. Saving memory 3 leaves button 4's tip alone, and the second save of 3 brings the first
    // tip back.
    void tooltipsTellWhatAButtonDoes() {
        QCOMPARE(window->bbSauve->Buttons(3)->toolTip(),
                 QString("Mémorise le réglage dans la mémoire 3 (Ctrl+3)"));
        QCOMPARE(window->bbRestore->Buttons(3)->toolTip(),
                 QString("Retrouve le réglage de la mémoire 3 (vide pour l'instant) (Alt+3)"));
        Save(3);
        QCOMPARE(window->bbSauve->Buttons(3)->toolTip(),
                 QString("La mémoire 3 est pleine ; un clic la vide (Ctrl+3)"));
        QCOMPARE(window->bbRestore->Buttons(3)->toolTip(),
                 QString("Retrouve le réglage de la mémoire 3 (Alt+3)"));
        QCOMPARE(window->bbSauve->Buttons(4)->toolTip(),
                 QString("Mémorise le réglage dans la mémoire 4 (Ctrl+4)"));
        Save(3);
        QCOMPARE(window->bbSauve->Buttons(3)->toolTip(),
                 QString("Mémorise le réglage dans la mémoire 3 (Ctrl+3)"));
    }

    void helpListsBothRowsOfKeys() {
        const QString help = ShortcutHelp();
        for (const char* keys : {"Ctrl+0", "Ctrl+9", "Alt+0", "Alt+9"})
            QVERIFY(help.contains(keys));
        QCOMPARE(help.count('\n'), 2);  // one line per row
    }

    // The box is ticked before the calls and paints are cleared, so the start it causes is not
    // counted. Memory 3 was never saved: the restore must move no slider, fire no Change, repaint
    // nothing and call the sound service not at all.
    void restoringAnEmptySlotChangesNothing() {
        window->cbEntendre->SetChecked(true);
        sound.calls.clear();
        paints->Reset();
        QSignalSpy moved(window->Sin[1], &TTrackBar::Change);
        const auto before = SliderPositions();
        Restore(3);
        QCOMPARE(SliderPositions(), before);
        QCOMPARE(moved.count(), 0);
        QVERIFY(!WaveRepainted());
        QVERIFY(sound.calls.isEmpty());
    }

    void saveMoveRestoreBringsTheSettingBack() {
        window->Cos[2]->SetPosition(35);
        window->Freq->SetValue(523);
        // Copied before the save, so the check after the restore compares with the setting as
        // saved and not with what the later moves left.
        const TAmplitudes saved = Amplitudes;
        const auto savedPositions = SliderPositions();
        Save(3);
        QVERIFY(window->bbSauve->Buttons(3)->Down());
        QVERIFY(MemorySlots[3].Used);

        window->Sin[1]->SetPosition(90);
        window->Sin[5]->SetPosition(3);
        window->Cos[8]->SetPosition(0);
        window->Freq->SetValue(1000);
        // Cleared just before the restore, so WaveRepainted reports only what the restore painted.
        paints->Reset();
        Restore(3);

        QVERIFY(Amplitudes.values() == saved.values());  // the very same doubles
        QCOMPARE(SliderPositions(), savedPositions);
        for (int n = 1; n <= 16; ++n) {
            // Each slider must show its amplitude: 1.3 gives 100 − 65 = 35, as Cos[2] was set; 0
            // gives 100.
            const int expected = 100 - static_cast<int>(std::nearbyint(Amplitudes[n] * 50));
            QCOMPARE(SliderPositions()[n], expected);
        }
        QCOMPARE(Frequency, 523);
        QCOMPARE(window->Freq->Text(), QString("523"));
        QVERIFY(WaveRepainted());
        // The restore is over, so Restoring is clear again.
        QVERIFY(!Restoring);
        QVERIFY(window->bbSauve->Buttons(3)->Down());  // restoring leaves the save row alone
        QVERIFY(!window->bbRestore->Buttons(3)->Down());
    }

    // The second save of memory 3 raises its button and empties the slot. The amplitudes stay in
    // it, but the restore that follows must leave Sin[1] at 60.
    void releasingASaveButtonEmptiesTheSlot() {
        Save(3);
        const double memorized = MemorySlots[3].SinAmp[0];
        Save(3);
        QVERIFY(!window->bbSauve->Buttons(3)->Down());
        QVERIFY(!MemorySlots[3].Used);
        QCOMPARE(MemorySlots[3].SinAmp[0], memorized);  // kept, but ignored
        window->Sin[1]->SetPosition(60);
        Restore(3);
        QCOMPARE(window->Sin[1]->Position(), 60);
    }

    void severalSlotsEachKeepTheirOwn() {
        window->Sin[2]->SetPosition(10);
        window->Freq->SetValue(300);
        Save(2);
        window->Sin[2]->SetPosition(90);
        window->Cos[4]->SetPosition(20);
        window->Freq->SetValue(700);
        Save(7);
        QVERIFY(window->bbSauve->Buttons(2)->Down());
        QVERIFY(window->bbSauve->Buttons(7)->Down());

        Restore(2);
        QCOMPARE(window->Sin[2]->Position(), 10);
        // Cos[4] was still at 100 when memory 2 was saved, so restoring memory 2 brings it back to
        // 100.
        QCOMPARE(window->Cos[4]->Position(), 100);
        QCOMPARE(Frequency, 300);
        Restore(7);
        QCOMPARE(window->Sin[2]->Position(), 90);
        QCOMPARE(window->Cos[4]->Position(), 20);
        QCOMPARE(Frequency, 700);
    }

    void unclampedFrequencyComesBackThroughTheBox_data() {
        QTest::addColumn<QString>("shownAtRestore");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QString>("textAfter");
        // The box's text changes to "20": FreqChange reads 20 back.
        QTest::newRow("box showed another value") << "300" << 20 << "20";
        // The box already showed "20": no change event, the memorized 5 stays.
        QTest::newRow("box already showed 20") << "20" << 5 << "20";
    }
    void unclampedFrequencyComesBackThroughTheBox() {
        QFETCH(QString, shownAtRestore);
        QFETCH(int, frequency);
        QFETCH(QString, textAfter);
        // Typed text sets Frequency to 5 at once, and the save keeps that 5. The restore then has
        // to go through the box, whose result depends on what the box showed before.
        window->Freq->SetText("5");  // typed, not yet clamped
        QCOMPARE(Frequency, 5);
        Save(3);
        QCOMPARE(MemorySlots[3].FreqValue, 5);
        window->Freq->SetText(shownAtRestore);
        Restore(3);
        QCOMPARE(Frequency, frequency);
        QCOMPARE(window->Freq->Text(), textAfter);
    }

    // Position 40 is amplitude (100 − 40) / 50 = 1.2. While sound plays, the restore only rewrites
    // the image: one rewrite, no stop and no start.
    void restoreWhilePlayingRewritesOnce() {
        window->Sin[4]->SetPosition(40);
        Save(5);
        window->Sin[4]->SetPosition(100);
        window->cbEntendre->SetChecked(true);
        sound.calls.clear();
        Restore(5);
        QCOMPARE(Amplitudes[4], 1.2);
        QCOMPARE(sound.calls, QStringList({"rewrite"}));
    }

    void restoreAfterTheCloseQueryUsesNothingReleased() {
        Save(4);
        window->cbEntendre->SetChecked(true);
        // canClose is passed in but never read; only the sound calls are checked.
        bool canClose = false;
        window->FormCloseQuery(canClose);  // a shutdown that is then cancelled
        sound.calls.clear();
        // Sin[1] was at 0 when memory 4 was saved, so the restore must bring it from 50 back to 0
        // without touching the sound service. The second close query is the one that makes the
        // single stop.
        window->Sin[1]->SetPosition(50);
        Restore(4);
        QCOMPARE(window->Sin[1]->Position(), 0);  // the restore itself still works
        QVERIFY(sound.calls.isEmpty());
        window->FormCloseQuery(canClose);
        QCOMPARE(sound.calls, QStringList({"stop"}));
    }

    void restoreAfterARefusedStartMakesNoSound() {
        Save(1);
        // With starts refused, ticking the box makes no sound; the restore after it must not try
        // again. accept is set back for the tests that follow.
        sound.accept = false;
        window->cbEntendre->SetChecked(true);
        sound.calls.clear();
        Restore(1);
        QVERIFY(sound.calls.isEmpty());
        sound.accept = true;
    }
};

// Both runs share one QApplication, and the key run goes ahead even when the mouse run fails. The
// exit code is the sum of both runs' failures, so it is 0 only if both pass.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TestMemories byMouse(TestMemories::By::Mouse);
    TestMemories byKeys(TestMemories::By::Keys);
    const int mouseFailures = QTest::qExec(&byMouse, argc, argv);
    return mouseFailures + QTest::qExec(&byKeys, argc, argv);
}
#include "test_memories.moc"
