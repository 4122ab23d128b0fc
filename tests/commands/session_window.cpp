// SPDX-License-Identifier: GPL-3.0-or-later
// One program window (offscreen, no sound) driven by lines on stdin, for the
// tests of several windows keeping one session. Each change is a whole state
// made from one number N, as SessionOf in the tests: frequency N, amplitude k
// ((N + k) mod 101) / 50, memory 0 holding the same. Lines:
//   change N         makes that change (one undo step); answers "changed"
//   stress N0 MS     for MS milliseconds, changes N0, N0 + 1… every 2 ms,
//                    each written at once; answers "stressed COUNT LAST"
//   close            closes the window as its close button does, and ends
#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

#include "commands/SessionKeeper.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "program/Language.h"
#include "program/ProgramWindow.h"
#include "synth/ProgramState.h"
#include "tests/support/ProcessState.h"

namespace {

void Change(TPalvos* window, int n) {
    TWaveSetting setting;
    setting.Frequency = n;
    for (int k = 1; k <= 16; ++k) setting.Amplitudes[k] = ((n + k) % 101) / 50.0;
    TMemories memories{};
    memories[0] = MemoryHolding(setting);
    const TUndoStep step(window->Steps(), "change");
    window->ApplyState(TAppliedState(setting, memories));
}

void Answer(const std::string& line) {
    std::cout << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    UseLanguage(lgFrench);
    ResetProcessState(nullptr);
    const TProgramWindow program = BuildProgramWindow();
    TPalvos* window = program.Window;
    window->show();

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string word;
        if (!(std::cin >> word) || word == "close") {
            input.setEnabled(false);
            window->close();
            Answer("closed");
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        if (word == "change") {
            int n = 0;
            std::cin >> n;
            Change(window, n);
            window->Steps()->EndRun();
            Answer("changed");
        } else if (word == "stress") {
            int first = 0;
            int ms = 0;
            std::cin >> first >> ms;
            QElapsedTimer clock;
            clock.start();
            int count = 0;
            while (clock.elapsed() < ms) {
                Change(window, first + count);
                program.Keeper->WriteNow();
                ++count;
                QElapsedTimer pause;
                pause.start();
                while (pause.elapsed() < 2)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            }
            program.Keeper->Flush();
            Answer("stressed " + std::to_string(count) + " " + std::to_string(first + count - 1));
        }
    });
    const int status = application.exec();
    delete window;
    return status;
}
