#include "WindowTestCase.h"

#include <QTest>

#include "Language.h"
#include "ProcessState.h"
#include "U_Palvo.h"

bool WindowTestCase::WaveRepainted() const {
    const QRect area(0, 0, window->width() - TPalvos::PanelWidth, window->height());
    return paints->painted.contains(area);
}

void WindowTestCase::OpenWindow() {
    // The program's own start under a French desktop: its texts, Qt's and
    // the decimal comma; once, as translations stay installed.
    static const bool french = UseLanguage(Language::French);
    QVERIFY(french);
    ResetProcessState(&sound);
    sound.Reset();
    window = new TPalvos;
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
