#pragma once

#include <QTest>
#include <memory>

#include "MemorySlots.h"
#include "PaintCounter.h"
#include "RecordingSound.h"
#include "U_Palvo.h"

// A fresh main window as at program start, shown, with a sound service that
// only records and a count of its paint events.
struct WindowUnderTest {
    RecordingSound sound;
    TPalvos* window = nullptr;
    std::unique_ptr<PaintCounter> paints;

    bool Open() {
        Amplitudes = TAmplitudes{};
        Frequency = 440;
        MemorySlots = {};
        sound.calls.clear();
        sound.accept = true;
        sound.lost = false;
        SetSoundService(&sound);
        window = new TPalvos;
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) return false;
        paints = std::make_unique<PaintCounter>(window);
        return true;
    }

    void Close() {
        window->close();
        paints.reset();
        delete window;
        window = nullptr;
        SetSoundService(nullptr);
        Playing = false;
        Frequency = 440;
    }

    // The wave left of the panel was repainted since the last Reset.
    bool WaveRepainted() const {
        const QRect area(0, 0, window->width() - TPalvos::PanelWidth, window->height());
        return paints->painted.contains(area);
    }
};
