// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <string>

// What the program's command line asks for, decided before any window or
// display is touched, so that --help, --version and mistakes work anywhere.
struct CommandLine final {
    enum class Action {
        Run,     // open the window, with the setting in `file` if one is named
        Render,  // write the sound of a setting without any window: `renderArguments`
        Print,   // print `output` on standard output and exit with `exitStatus`
        Fail,    // print `output` on standard error and exit with `exitStatus`
    };
    Action action = Action::Run;
    int exitStatus = 0;           // 0 help or version, 1 no graphical session, 2 bad option
    QString output;               // ends with a newline when not empty
    QString file;                 // Run: the setting file to open at start; empty for none
    QStringList renderArguments;  // Render: what follows "--render", checked by the render
};

// Reads `arguments` (the program's name first, as in argv). `graphical` says
// whether a graphical session is there to show the window on; it only
// matters when the line asks to run. `keys` lists the window's keyboard
// shortcuts for the help, one line each, or is empty.
CommandLine ParseCommandLine(const QStringList& arguments, bool graphical,
                             const QString& keys = {});

// The line that fails with `error`, naming the help (status 2).
CommandLine FailedLine(const QStringList& arguments, const QString& error);

// Whether the environment names a display (DISPLAY, WAYLAND_DISPLAY) or a
// chosen Qt platform (QT_QPA_PLATFORM); empty values count as absent.
bool HasGraphicalSession();

// The file argument of a command line that ParseCommandLine found to run
// with one, as the system gave it in argv (bytes, unchanged by the locale).
std::string FileArgument(int argc, const char* const* argv);
