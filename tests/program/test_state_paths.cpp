// SPDX-License-Identifier: GPL-3.0-or-later
// Every way a whole state becomes current (a restore, a preset, an opened
// file, the reopened session, an undo, a redo) leaves the window showing what
// a fresh window shows for the same state: the same warning marks and tips,
// the same save buttons and memory tips, the same sliders and frequency, the
// same values in the values window.
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>

#include "blocbtn/BlocBtn.h"
#include "blocbtn/SpeedButton.h"
#include "commands/FileCommands.h"
#include "commands/SessionKeeper.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "files/SettingFile.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "synth/ProgramState.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "views/SaturationLayer.h"
#include "views/ValuesWindow.h"
#include "views/WarningDisplay.h"

namespace {

// The state every path below ends on. Its sum saturates (every sine at 2),
// its eighth harmonic lies above 22 050 Hz (8 x 3001 Hz) and its loop does not
// join seamlessly (3001 Hz is off the 10 Hz grid); memories 2 and 5 are full.
TProgramState Target() {
    TProgramState state;
    for (int n = 1; n <= HarmonicCount; ++n) state.Setting.Amplitudes[n] = 2.0;
    state.Setting.Frequency = 3001;
    state.Memories[2] = MemoryHolding(state.Setting);
    TWaveSetting quiet;
    quiet.Amplitudes[1] = 1.0;
    quiet.Frequency = 440;
    state.Memories[5] = MemoryHolding(quiet);
    return state;
}

TSettingFile FileOf(const TProgramState& state) {
    TSettingFile file;
    file.Current = state.Setting;
    file.HasMemories = true;
    file.Memories = MemorySettings(state.Memories);
    return file;
}

using TPath = std::function<void(TProgramWindow& program, const QString& folder)>;

}  // namespace

Q_DECLARE_METATYPE(TPath)

class TestStatePaths final : public WindowTestCase {
    Q_OBJECT

    // Everything the window shows of a state, a line each, named.
    QStringList Shown() const {
        QStringList shown;
        for (int n = 1; n <= HarmonicCount; ++n) {
            for (int row = 0; row < 2; ++row) {
                const QLabel* caption = window->HarmonicCaptions[n - 1][row];
                shown << QString("caption %1/%2 colour %3 tip %4")
                             .arg(n)
                             .arg(row)
                             .arg(caption->palette().color(QPalette::WindowText).name(),
                                  caption->toolTip());
            }
            shown << QString("sliders %1: %2 %3")
                         .arg(n)
                         .arg(window->Sin[n]->Position())
                         .arg(window->Cos[n]->Position());
        }
        shown << QString("frequency %1, tip %2")
                     .arg(window->Freq->Value())
                     .arg(window->Freq->toolTip());
        shown << QString("saturation %1").arg(window->findChild<TSaturationLayer*>()->Saturating());
        if (const TValuesWindow* values = program.Values->Window()) {
            for (int n = 1; n <= HarmonicCount; ++n)
                shown << QString("values %1: %2 Hz, %3 %4, %5 %6")
                             .arg(n)
                             .arg(values->FrequencyCell(n)->text(), values->SineBox(n)->text(),
                                  values->CosineBox(n)->text(), values->AmplitudeCell(n)->text(),
                                  values->PhaseCell(n)->text());
        }
        for (int i = 0; i < MemoryCount; ++i) {
            const TSpeedButton* save = window->bbSauve->Buttons(i);
            const TSpeedButton* restore = window->bbRestore->Buttons(i);
            shown << QString("memory %1: save %2 (%3), restore %4 (%5)")
                         .arg(i)
                         .arg(save->Down())
                         .arg(save->toolTip())
                         .arg(restore->Marked())
                         .arg(restore->toolTip());
        }
        return shown;
    }

private slots:
    void eachPathShowsWhatAFreshWindowShows_data() {
        QTest::addColumn<TPath>("path");
        const TProgramState target = Target();
        const auto open = [target](TProgramWindow& p, const QString& folder) {
            const QString path = folder + "/target.palvos";
            std::string error;
            QVERIFY2(WriteSettingFile(path.toStdString(), FileOf(target), error), error.c_str());
            QVERIFY(p.Files->OpenSetting(path));
        };
        QTest::newRow("restore") << TPath([target](TProgramWindow& p, const QString&) {
            // The memories first, the start setting still current.
            p.Window->ApplyState(TAppliedState(CurrentSetting(), target.Memories));
            p.Window->Steps()->EndRun();
            QTest::mouseClick(p.Window->bbRestore->Buttons(2), Qt::LeftButton);
        });
        QTest::newRow("preset") << TPath([target](TProgramWindow& p, const QString&) {
            // From the saturating target to "Sinus", which does not saturate.
            p.Window->ApplyState(TAppliedState(target.Setting, target.Memories));
            p.Window->Steps()->EndRun();
            p.Files->ApplyPreset(1);
        });
        QTest::newRow("file") << TPath(open);
        QTest::newRow("session") << TPath([target](TProgramWindow& p, const QString&) {
            std::string error;
            const QString path = TSessionKeeper::SessionPath();
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY2(WriteSettingFile(path.toStdString(), FileOf(target), error), error.c_str());
            QVERIFY(p.Keeper->Reopen());
        });
        QTest::newRow("undo") << TPath([open](TProgramWindow& p, const QString& folder) {
            open(p, folder);
            p.Window->Steps()->EndRun();
            p.Window->Sin[8]->SetPosition(TTrackBar::Max);
            p.Window->Freq->SetValue(440);
            p.Window->Steps()->EndRun();
            QTest::mouseClick(p.Window->bbSauve->Buttons(5), Qt::LeftButton);  // empties it
            QUndoStack* stack = p.Window->Steps()->Stack();
            for (int i = 0; i < 3; ++i) stack->undo();
        });
        QTest::newRow("redo") << TPath([open](TProgramWindow& p, const QString& folder) {
            open(p, folder);
            QUndoStack* stack = p.Window->Steps()->Stack();
            stack->undo();
            stack->redo();
        });
    }
    void eachPathShowsWhatAFreshWindowShows() {
        QFETCH(TPath, path);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        qputenv("XDG_STATE_HOME", folder.filePath("state").toLocal8Bit());
        program.Values->Open(0);
        const QStringList before = Shown();
        path(program, folder.path());
        if (QTest::currentTestFailed()) return;
        const TProgramState reached = CurrentState();
        const QStringList shown = Shown();
        // Each path changes what is shown: a display left as it was would be seen.
        QVERIFY(shown != before);

        // The fresh window is given the state, then everything it shows of
        // it is worked out anew, whatever the path told or did not.
        CloseWindow();
        OpenWindow(true);
        program.Values->Open(0);
        window->ApplyState(TAppliedState(reached.Setting, reached.Memories, true));
        QVERIFY(CurrentState() == reached);
        program.Warnings->Invalidate();
        window->ShowMemoryTips();
        program.Values->Window()->ShowSetting();
        for (int i = 0; i < MemoryCount; ++i)
            window->bbSauve->Buttons(i)->SetDown(reached.Memories[i].Used);
        const QStringList fresh = Shown();
        for (int i = 0; i < fresh.size(); ++i) QCOMPARE(shown.value(i), fresh.at(i));
        QCOMPARE(shown.size(), fresh.size());
    }
};

QTEST_MAIN(TestStatePaths)
#include "test_state_paths.moc"
