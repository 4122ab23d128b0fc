// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleSoundService.h"

#include "MessageText.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include "SoundModule.h"

namespace {

Q_LOGGING_CATEGORY(palvosSoundModule, "palvos.sound", QtWarningMsg)

}  // namespace

QString ModuleSoundService::DefaultPath() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + '/' +
                           QStringLiteral(PALVOS_SOUND_MODULE));
}

ModuleSoundService::~ModuleSoundService() {
    // The service's code lives in the library: it goes first.
    service_.reset();
}

void ModuleSoundService::Unload::operator()(void* handle) const {
    dlclose(handle);
}

QString ModuleSoundService::Load() {
    // Every symbol is bound now: a module that lacks one is refused here
    // rather than failing in the middle of a play. The file is taken as
    // named, never looked for elsewhere.
    library_.reset(dlopen(QFile::encodeName(path_).constData(), RTLD_NOW | RTLD_LOCAL));
    if (library_ == nullptr) return QString::fromLocal8Bit(dlerror());
    const auto make = reinterpret_cast<SoundModuleFactory>(dlsym(library_.get(), SoundModuleEntry));
    QString why;
    if (make == nullptr)
        why = QCoreApplication::translate("ModuleSoundService", "il n’exporte pas %1")
                  .arg(QLatin1String(SoundModuleEntry));
    else {
        service_.reset(make());
        if (service_ == nullptr)
            why = QCoreApplication::translate("ModuleSoundService",
                                              "il n’a pu créer la sortie audio");
    }
    if (service_ == nullptr) library_.reset();
    return why;
}

bool ModuleSoundService::Start(const uint8_t* image, size_t size) {
    if (service_ == nullptr) {
        const QString why = Load();
        if (service_ == nullptr) {
            if (!reported_) {
                reported_ = true;
                const QString message =
                    QCoreApplication::translate(
                        "ModuleSoundService",
                        "Pas de son : le module audio %1 est absent ou inutilisable (%2).")
                        .arg(QString::fromStdString(Quoted(
                                 QFile::encodeName(QDir::toNativeSeparators(path_)).toStdString())),
                             why);
                qCWarning(palvosSoundModule).noquote() << message;
                if (report_) report_(message);
            }
            return false;
        }
        service_->Describe(frequencyHz_);
    }
    return service_->Start(image, size);
}

void ModuleSoundService::Stop() {
    if (service_ != nullptr) service_->Stop();
}

void ModuleSoundService::Describe(int32_t frequencyHz) {
    frequencyHz_ = frequencyHz;
    if (service_ != nullptr) service_->Describe(frequencyHz);
}

void ModuleSoundService::BeginRewrite() {
    bracketed_ = service_ != nullptr;
    if (bracketed_) service_->BeginRewrite();
}

void ModuleSoundService::EndRewrite() {
    // Only a bracket the service saw begin is ended in it.
    if (bracketed_) service_->EndRewrite();
    bracketed_ = false;
}
