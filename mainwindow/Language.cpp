// SPDX-License-Identifier: GPL-3.0-or-later
#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include "MessageText.h"
#include "Messages.h"

// The category under which warnings about missing translations are logged.
Q_LOGGING_CATEGORY(PALVOS_LANGUAGE, "palvos.language")

namespace {

std::optional<Language> FromCode(const QString& code) {
    // Only exact lower-case codes match; LanguageFor lower-cases first, but the option value is
    // passed as typed, so "--lang FR" is refused.
    if (code == QLatin1String("fr")) return Language::French;
    if (code == QLatin1String("en")) return Language::English;
    return std::nullopt;
}

// Installs the translation `name` found in `folder`; the application keeps it.
bool Install(const QString& name, const QString& folder) {
    // Parented to the application, so it lasts as long as it does; a translator that fails to load
    // is deleted at once.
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
    // Handed to SetMessageTranslation, so code outside Qt gets its texts in the chosen language.
    return QCoreApplication::translate(context, text).toStdString();
}

}  // namespace

std::optional<Language> TakeLanguageOption(std::vector<std::string>& words, QString& error) {
    std::optional<Language> language;
    error.clear();
    // The program's name stays; a value may follow the option or an "=".
    for (size_t i = 1; i < words.size();) {
        const std::string& a = words[i];
        std::string value;
        size_t taken = 1;
        if (a == "--lang") {
            // A trailing "--lang" takes only itself and leaves the value empty, which FromCode
            // refuses.
            taken = i + 1 < words.size() ? 2 : 1;
            if (taken == 2) value = words[i + 1];
        } else if (a.rfind("--lang=", 0) == 0) {
            // Seven is the length of "--lang=".
            value = a.substr(7);
        } else {
            ++i;
            continue;
        }
        language = FromCode(QString::fromStdString(value));
        // A later valid option replaces an earlier one, but only the first bad value is reported.
        if (!language && error.isEmpty()) {
            error = QCoreApplication::translate("Language", "--lang attend fr ou en, pas « %1 »")
                        .arg(QString::fromStdString(EscapedText(value)));
        }
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                    words.begin() + static_cast<std::ptrdiff_t>(i + taken));
    }
    // Any bad value voids the result: "--lang xx --lang en" gives no language and an error naming
    // "xx".
    if (!error.isEmpty()) language.reset();
    return language;
}

std::optional<Language> TakeLanguageOption(QStringList& arguments, QString& error) {
    std::vector<std::string> words;
    // Converted through the local 8-bit encoding both ways, so the words that remain come back as
    // they went in.
    for (const QString& a : arguments) words.push_back(a.toLocal8Bit().toStdString());
    const std::optional<Language> language = TakeLanguageOption(words, error);
    arguments.clear();
    for (const std::string& w : words)
        arguments << QString::fromLocal8Bit(QByteArray::fromStdString(w));
    return language;
}

Language LanguageFor(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return Language::French;
    // Keeps the language part only: "en-US" and "en_GB" both give "en"; lower-casing lets "EN"
    // match too.
    const QString code =
        uiLanguages.first().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    return FromCode(code.toLower()).value_or(Language::French);
}

Language SystemLanguage() {
    return LanguageFor(QLocale::system().uiLanguages());
}

QString LanguageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("fr");
}

bool UseLanguage(Language language) {
    const QLocale locale(language == Language::English ? QLocale::English : QLocale::French,
                         language == Language::English ? QLocale::UnitedStates : QLocale::France);
    QLocale::setDefault(locale);
    SetMessageTranslation(TranslateMessage);
    const QString code = LanguageCode(language);
    bool complete = true;
    // The French texts are the sources; only other languages need ours.
    if (language != Language::French) {
        // Install is called before the && test, so each translation is attempted even after an
        // earlier one has failed.
        complete = Install("palvos_" + code, QStringLiteral(":/i18n")) && complete;
    }
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's base translation is loaded for French as well, since Qt's own texts are not French.
    complete = Install("qtbase_" + code, qtFolder) && complete;
    return complete;
}
