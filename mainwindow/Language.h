// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// The one language the program speaks, for its own texts, Qt's dialogs and
// the way numbers are written. The source texts are French.
enum class Language { French, English };

// The language asked for by "--lang fr|en" (or "--lang=fr|en"), which is
// taken out of `arguments`. `error` is set, in French, when the value is
// neither; without the option both stay empty.
// `words` are the program's arguments as the system gave them (bytes).
std::optional<Language> TakeLanguageOption(std::vector<std::string>& words, QString& error);
std::optional<Language> TakeLanguageOption(QStringList& arguments, QString& error);

// The language for a list of interface languages, most preferred first, such
// as QLocale::uiLanguages() gives: English when the first is English, French
// for anything else (French, C, POSIX, a language not shipped, none at all).
Language LanguageFor(const QStringList& uiLanguages);

// The language of the system's interface (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG as Qt reads them).
Language SystemLanguage();

// Loads the program's and Qt's own translations for `language` into the
// running application and makes its locale the default one, so that numbers
// use its decimal separator. Needs a QCoreApplication; call once per
// application object. Returns false, with a warning logged, when a
// translation that should be there is missing.
bool UseLanguage(Language language);

// "fr" or "en".
QString LanguageCode(Language language);
