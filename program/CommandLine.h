// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "program/Language.h"

// What the program's command line asks for, decided before any window or
// display is touched, so that --help, --version and mistakes work anywhere.
struct TCommandLine final {
    enum TAction {
        caRun,     // open the window, with the setting in `file` if one is named
        caRender,  // write the sound of a setting without any window (RenderWords)
        caPrint,   // print `output` on standard output and exit with `exitStatus`
        caFail,    // print `output` on standard error and exit with `exitStatus`
    };
    TAction action = caRun;
    int exitStatus = 0;  // 0 help or version, 1 no graphical session, 2 bad option
    QString output;      // ends with a newline when not empty
    QString file;        // caRun: the setting file to open at start; empty for none
};

// The language "--lang fr|en" (or "--lang=fr|en") asks for, read by the same
// parser as the rest of the line, anywhere in it, the last one winning.
// `error` is set, in French, when a value is neither (or none is given), and
// the language is then none; without the option both stay empty. Called
// before the language is in use, so that every later text speaks it.
std::optional<TLanguage> LanguageOption(const QStringList& arguments, QString& error);

// Reads `arguments` (the program's name first, as in argv). `graphical` says
// whether a graphical session is there to show the window on; it only
// matters when the line asks to run. `keys` lists the window's keyboard
// shortcuts for the help, one line each, or is empty.
TCommandLine ParseCommandLine(const QStringList& arguments, bool graphical,
                              const QString& keys = {});

// The line that fails with `error`, naming the help (status 2).
TCommandLine FailedLine(const QStringList& arguments, const QString& error);

// Whether the environment names a display (DISPLAY, WAYLAND_DISPLAY) or a
// chosen Qt platform (QT_QPA_PLATFORM); empty values count as absent.
bool HasGraphicalSession();

// The file argument of a command line that ParseCommandLine found to run
// with one, as the system gave it in argv (bytes, unchanged by the locale).
std::string FileArgument(int argc, const char* const* argv);

// The render's own words (after "--render") of a line that ParseCommandLine
// found to render, as the system gave them (bytes), without the --lang
// options, which the program has taken already.
std::vector<std::string> RenderWords(const std::vector<std::string>& words);
