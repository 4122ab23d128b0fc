// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <vector>

#include "synth/SoundService.h"
#include "synth/WaveBuffer.h"

// A sound service that plays nothing and notes every call made of it.
class RecordingSound final : public TSoundService {
public:
    QStringList calls;
    bool accept = true;
    bool lost = false;                  // reported by Lost(): the output went away
    bool pending = false;               // reported by Pending(): not answered yet
    std::vector<uint8_t> startedImage;  // the image as it stood at the last start
    bool bufferAliveAtStop = false;     // the image still existed at the last stop
    int openRewrites = 0;               // rewrites begun and not yet ended

    // Forgets every call and accepts starts again.
    void Reset() {
        calls.clear();
        accept = true;
        lost = false;
        pending = false;
        startedImage.clear();
        bufferAliveAtStop = false;
        openRewrites = 0;
    }

    bool Start(const uint8_t* image, size_t size) override {
        calls << (accept ? "start" : "refused start");
        if (image != nullptr) startedImage.assign(image, image + size);
        return accept;
    }
    void Stop() override {
        calls << "stop";
        bufferAliveAtStop = WaveBuffer != nullptr;
    }
    void BeginRewrite() override {
        ++openRewrites;
        calls << "rewrite";
    }
    void EndRewrite() override { --openRewrites; }
    bool Lost() const override { return lost; }
    bool Pending() const override { return pending; }
};
