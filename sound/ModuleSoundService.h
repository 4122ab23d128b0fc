// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "sound/SoundModule.h"
#include "synth/SoundService.h"

// The sound output the program uses: the service of the sound module
// (SoundModule.h), loaded at the first Start and kept until this object is
// destroyed. Until then nothing of the sound server is loaded. A module that
// is missing, is no library, lacks the entry point or makes no service is
// told once through `report`, with the path and the reason; every Start then
// returns false (the window shows the no-sound sign) and tries the module
// again, so that one put in place later is taken. The module's own messages go
// to `log` (none: its default). User-interface thread only.
class TModuleSoundService final : public TSoundService {
public:
    using Report = std::function<void(const QString& message)>;

    // The module's place beside the program, as installed and in the build
    // tree: relative to the folder of the running program.
    static QString DefaultPath();

    TModuleSoundService(QString path, Report report, SoundLogSink log = nullptr)
        : path_(std::move(path)), report_(std::move(report)), log_(log) {}
    ~TModuleSoundService() override;
    TModuleSoundService(const TModuleSoundService&) = delete;
    TModuleSoundService& operator=(const TModuleSoundService&) = delete;

    bool Start(const uint8_t* image, size_t size) override;
    void Stop() override;
    bool Lost() const override { return service_ != nullptr && service_->Lost(); }
    bool Pending() const override { return service_ != nullptr && service_->Pending(); }
    void Describe(int32_t frequencyHz) override;
    void BeginRewrite() override;
    void EndRewrite() override;

    bool Loaded() const { return service_ != nullptr; }

private:
    // Loads the module and makes its service; the reason when it cannot.
    QString Load();

    QString path_;
    Report report_;
    SoundLogSink log_;
    bool reported_ = false;
    bool bracketed_ = false;   // BeginRewrite reached the service
    int32_t frequencyHz_ = 0;  // told before the module was loaded
    struct TUnload {
        void operator()(void* handle) const;
    };
    // Declared before the service, so unloaded after it.
    std::unique_ptr<void, TUnload> library_;
    std::unique_ptr<TSoundService> service_;
};
