// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

#include "program/Language.h"
#include "program/ProgramWindow.h"
#include "tests/mainwindow/PaintCounter.h"
#include "tests/mainwindow/RecordingSound.h"

class TPalvos;

// The base of the window test classes: before each test a fresh main window
// as at program start, shown, with a sound service that only records and a
// count of the window's paint events; after it, the window closed and
// deleted and the process-wide state as at start.
class WindowTestCase : public QObject {
    Q_OBJECT

protected:
    RecordingSound sound;
    TPalvos* window = nullptr;  // owned; deleted after each test
    TProgramWindow program;     // the window and what is built beside it
    std::unique_ptr<PaintCounter> paints;

    // The wave left of the panel was repainted since paints was last reset.
    bool WaveRepainted() const;

    // The language the window speaks, fixed at the first window of the test
    // program: French, as on a French desktop, unless a test class says.
    virtual TLanguage Language() const { return lgFrench; }

    // A test class's own set-up, run after the window is shown, and its own
    // tear-down, run before the window closes.
    virtual void SetUp() {}
    virtual void TearDown() {}
    // Run by OpenWindow once the window is built, before it is shown, as the
    // program's start does its last steps.
    virtual void BeforeShow() {}

    // What init and cleanup do around each test, for a test that needs the
    // window opened afresh (under another palette, say). Closing twice is
    // harmless. The view options start off, unless kept from the last window.
    void OpenWindow(bool keepViewOptions = false);
    void CloseWindow();

    // Points the state and configuration folders at a temporary folder, once
    // per test program, before the first window; a test may point them
    // elsewhere after.
    static void KeepFilesAside();

private slots:
    void init();
    void cleanup();
};
