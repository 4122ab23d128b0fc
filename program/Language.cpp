// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include "synth/Messages.h"

Q_LOGGING_CATEGORY(PALVOS_LANGUAGE, "palvos.language")

namespace {

// Installs the translation `name` found in `folder`; the application keeps it.
bool Install(const QString& name, const QString& folder) {
    // Parented to the application so that it lives as long as the texts are needed; a translator
    // that fails to load is deleted here instead.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder)) {
        qCWarning(PALVOS_LANGUAGE) << "translation" << name << "not found in" << folder;
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

// The libraries without Qt take their texts from the same translations.
std::string TranslateMessage(const char* context, const char* text) {
    // Adapter given to SetMessageTranslation so that code outside Qt looks up its texts by context
    // in the installed translators.
    return QCoreApplication::translate(context, text).toStdString();
}

}  // namespace

std::optional<TLanguage> LanguageFromCode(const QString& code) {
    if (code == QLatin1String("fr")) return lgFrench;
    if (code == QLatin1String("en")) return lgEnglish;
    return std::nullopt;
}

TLanguage LanguageFor(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return lgFrench;
    // Only the first subtag counts, compared without case: "en-GB" and "EN_us" give English, while
    // "C" or "de-DE" fall back to French.
    const QString code =
        uiLanguages.first().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    return LanguageFromCode(code.toLower()).value_or(lgFrench);
}

TLanguage SystemLanguage() {
    return LanguageFor(QLocale::system().uiLanguages());
}

QString LanguageCode(TLanguage language) {
    return language == lgEnglish ? QStringLiteral("en") : QStringLiteral("fr");
}

bool UseLanguage(TLanguage language) {
    const QLocale locale(language == lgEnglish ? QLocale::English : QLocale::French,
                         language == lgEnglish ? QLocale::UnitedStates : QLocale::France);
    // Later default-constructed QLocale objects follow it, so French numbers are written with a
    // decimal comma.
    QLocale::setDefault(locale);
    SetMessageTranslation(TranslateMessage);
    const QString code = LanguageCode(language);
    bool complete = true;
    // The French texts are the sources; only other languages need ours.
    if (language != lgFrench) {
        complete = Install("palvos_" + code, QStringLiteral(":/i18n")) && complete;
    }
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Install comes before && so that it runs even after an earlier failure; Qt's own texts are
    // loaded for French as well as English.
    complete = Install("qtbase_" + code, qtFolder) && complete;
    return complete;
}
