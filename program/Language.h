// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The one language the program speaks, for its own texts, Qt's dialogs and
// the way numbers are written. The source texts are French.
enum TLanguage { lgFrench, lgEnglish };

// The language of a code "fr" or "en"; none for any other.
std::optional<TLanguage> LanguageFromCode(const QString& code);

// The language for a list of interface languages, most preferred first, such
// as QLocale::uiLanguages() gives: English when the first is English, French
// for anything else (French, C, POSIX, a language not shipped, none at all).
TLanguage LanguageFor(const QStringList& uiLanguages);

// The language of the system's interface (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG as Qt reads them).
TLanguage SystemLanguage();

// Loads the program's and Qt's own translations for `language` into the
// running application and makes its locale the default one, so that numbers
// use its decimal separator. Needs a QCoreApplication; call once per
// application object. Returns false, with a warning logged, when a
// translation that should be there is missing.
bool UseLanguage(TLanguage language);

// "fr" or "en".
QString LanguageCode(TLanguage language);
