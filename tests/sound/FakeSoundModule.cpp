// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the sound module, built three ways: FAKE_MAKES_SERVICE (a
// service that writes every call it gets to a log the test reads through
// fake_sound_log), FAKE_MAKES_NOTHING (the entry point returns nullptr),
// FAKE_UNRESOLVED (it calls a function no library has), and none of these (a
// library without the entry point). Built with PALVOS_SOUND_IDENTITY, it
// says that is its build identity.
#include <cstdint>
#include <new>
#include <string>

#include "synth/SoundService.h"

#define EXPORTED extern "C" __attribute__((visibility("default")))

#ifdef PALVOS_SOUND_IDENTITY
EXPORTED const char* palvos_sound_identity() noexcept {
    return PALVOS_SOUND_IDENTITY;
}
#endif

#ifdef FAKE_MAKES_SERVICE
namespace {

std::string log;

class LoggingService final : public TSoundService {
public:
    bool Start(const uint8_t*, size_t size) override {
        log += "start " + std::to_string(size) + ";";
        started_ = true;
        return true;
    }
    void Stop() override { log += "stop;"; }
    bool Lost() const override { return false; }
    bool Pending() const override { return started_; }
    void Describe(int32_t frequencyHz) override {
        log += "describe " + std::to_string(frequencyHz) + ";";
    }
    void BeginRewrite() override { log += "begin;"; }
    void EndRewrite() override { log += "end;"; }
    ~LoggingService() override { log += "gone;"; }

private:
    bool started_ = false;
};

}  // namespace

EXPORTED const char* fake_sound_log() {
    return log.c_str();
}

EXPORTED TSoundService* palvos_sound_service_1() noexcept {
    return new (std::nothrow) LoggingService;
}
#elif defined(FAKE_UNRESOLVED)
extern "C" TSoundService* palvos_nowhere();

EXPORTED TSoundService* palvos_sound_service_1() noexcept {
    return palvos_nowhere();
}
#elif defined(FAKE_MAKES_NOTHING)
EXPORTED TSoundService* palvos_sound_service_1() noexcept {
    return nullptr;
}
#else
EXPORTED int palvos_something_else() {
    return 1;
}
#endif
