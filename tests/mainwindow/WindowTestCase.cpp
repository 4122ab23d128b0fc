// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mainwindow/WindowTestCase.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "commands/ViewMenu.h"
#include "mainwindow/U_Palvo.h"
#include "program/Language.h"
#include "program/ProgramWindow.h"
#include "tests/support/ProcessState.h"

bool WindowTestCase::WaveRepainted() const {
    return paints->painted.contains(window->DrawingArea());
}

void WindowTestCase::KeepFilesAside() {
    // The kept session and the remembered options go to a folder of this
    // test program's own, never to the user's.
    static QTemporaryDir aside;
    qputenv("XDG_STATE_HOME", aside.filePath("state").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", aside.filePath("config").toLocal8Bit());
}

void WindowTestCase::OpenWindow(bool keepViewOptions) {
    static const bool aside = (KeepFilesAside(), true);
    Q_UNUSED(aside);
    // The program's own start in that language: its texts, Qt's and the
    // decimal separator; once, as translations stay installed.
    static const bool spoken = UseLanguage(Language());
    QVERIFY(spoken);
    ResetProcessState(&sound);
    if (!keepViewOptions) ClearViewOptions();
    sound.Reset();
    program = BuildProgramWindow();
    window = program.Window;
    BeforeShow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    paints = std::make_unique<PaintCounter>(window);
}

void WindowTestCase::CloseWindow() {
    if (window == nullptr) return;
    window->close();
    paints.reset();
    delete window;
    window = nullptr;
    program = {};
    ResetProcessState(nullptr);
}

void WindowTestCase::init() {
    OpenWindow();
    SetUp();
}

void WindowTestCase::cleanup() {
    TearDown();
    CloseWindow();
}
