#pragma once

#include <QStringList>

#include "SoundService.h"

// A sound service that plays nothing and notes every call made of it.
class RecordingSound final : public SoundService {
public:
    QStringList calls;
    bool accept = true;
    bool lost = false;  // reported by Lost(): the output went away

    bool Start(const uint8_t*, size_t) override {
        calls << (accept ? "start" : "refused start");
        return accept;
    }
    void Stop() override { calls << "stop"; }
    void BeginRewrite() override { calls << "rewrite"; }
    bool Lost() const override { return lost; }
};
