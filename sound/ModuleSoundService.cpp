// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/ModuleSoundService.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include "sound/SoundCategory.h"
#include "sound/SoundModule.h"
#include "synth/MessageText.h"

namespace {

// "VERSION/HASH" with the hash's first twelve digits, enough to tell builds apart.
QString ShownIdentity(const QByteArray& identity) {
    constexpr int ShownDigits = 12;
    const qsizetype slash = identity.lastIndexOf('/');
    const QByteArray shown = slash < 0 ? identity : identity.left(slash + 1 + ShownDigits);
    return QString::fromStdString(Quoted(shown.toStdString()));
}

}  // namespace

QString TModuleSoundService::DefaultPath() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + '/' +
                           QStringLiteral(PALVOS_SOUND_MODULE));
}

TModuleSoundService::~TModuleSoundService() {
    // The service's code lives in the library: it goes first.
    service_.reset();
}

void TModuleSoundService::TUnload::operator()(void* handle) const {
    dlclose(handle);
}

QString TModuleSoundService::Load() {
    // Every symbol is bound now: a module that lacks one is refused here
    // rather than failing in the middle of a play. The file is taken as
    // named, never looked for elsewhere.
    library_.reset(dlopen(QFile::encodeName(path_).constData(), RTLD_NOW | RTLD_LOCAL));
    if (library_ == nullptr) return QString::fromLocal8Bit(dlerror());
    const auto make = reinterpret_cast<SoundModuleFactory>(dlsym(library_.get(), SoundModuleEntry));
    // The module's log goes where the program's does, when it can tell.
    if (const auto setLog = reinterpret_cast<SoundLogSetter>(dlsym(library_.get(), SoundLogEntry)))
        setLog(log_);
    const auto identity =
        reinterpret_cast<SoundIdentityGetter>(dlsym(library_.get(), SoundIdentityEntry));
    QString why;
    if (make == nullptr || identity == nullptr) {
        why = QCoreApplication::translate("ModuleSoundService", "il n’exporte pas %1")
                  .arg(QLatin1String(make == nullptr ? SoundModuleEntry : SoundIdentityEntry));
    } else if (const QByteArray its = identity(); its != PALVOS_SOUND_IDENTITY) {
        why = QCoreApplication::translate("ModuleSoundService",
                                          "il vient d’une autre version du programme : %1 au "
                                          "lieu de %2")
                  .arg(ShownIdentity(its), ShownIdentity(PALVOS_SOUND_IDENTITY));
    } else {
        service_.reset(make());
        if (service_ == nullptr)
            why = QCoreApplication::translate("ModuleSoundService",
                                              "il n’a pu créer la sortie audio");
    }
    if (service_ == nullptr) library_.reset();
    return why;
}

bool TModuleSoundService::Start(const uint8_t* image, size_t size) {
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
                qCWarning(PALVOS_SOUND).noquote() << message;
                if (report_) report_(message);
            }
            return false;
        }
        service_->Describe(frequencyHz_);
    }
    return service_->Start(image, size);
}

void TModuleSoundService::Stop() {
    if (service_ != nullptr) service_->Stop();
}

void TModuleSoundService::Describe(int32_t frequencyHz) {
    frequencyHz_ = frequencyHz;
    if (service_ != nullptr) service_->Describe(frequencyHz);
}

void TModuleSoundService::BeginRewrite() {
    bracketed_ = service_ != nullptr;
    if (bracketed_) service_->BeginRewrite();
}

void TModuleSoundService::EndRewrite() {
    // Only a bracket the service saw begin is ended in it.
    if (bracketed_) service_->EndRewrite();
    bracketed_ = false;
}
