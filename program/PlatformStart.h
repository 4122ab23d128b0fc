// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the program says, one line each, when Qt cannot show its window. Made
// while the command line's language is in use, since no translation is
// installed yet when the application object fails.
struct TPlatformTexts final {
    QString program;             // the program's name, as the command line gave it
    QString missing;             // %1 program, %2 asked platform, %3 the platforms Qt has
    QString missingWayland;      // %1 program, %2 asked platform (a Wayland one)
    QString unreachable;         // %1 program, %2 asked platform, %3 the displays named
    QString unreachableDefault;  // %1 program, %2 the displays named (no platform asked)
    QString noDisplayNamed;      // the displays named when neither variable is set
};

// The texts above, in the language now in use; `program` names the program.
TPlatformTexts PlatformTexts(const QString& program);

// The line for a failed start. `asked` is QT_QPA_PLATFORM's value (Qt's
// list "a;b", each name possibly with ":options"), empty when unset;
// `available` the keys of the platform plug-ins Qt has; `displays` the
// display variables that are set, as "NAME=value". A name counts as there
// when a plug-in has it as a key, whatever its case, as Qt looks it up.
QString PlatformFailure(const TPlatformTexts& texts, const QString& asked,
                        const QStringList& available, const QStringList& displays);

// The keys of the platform plug-ins in Qt's plug-in folders (and in
// QT_QPA_PLATFORM_PLUGIN_PATH), read from their metadata without loading them.
QStringList AvailablePlatforms();

// Qt's start on the display, watched. From construction until Started(),
// Qt's messages are held back; when Qt cannot open the window (no plug-in
// for the asked platform, or a display that does not answer) it would print
// them and abort; the program writes its own line on stderr instead (after
// Qt's held messages when QT_LOGGING_RULES has "palvos.platform.debug=true")
// and exits with status 1. Construct on the main thread, just before the
// application object, and call Started() once it stands: the held messages
// then go on to the handler that was there before, in order.
class TPlatformStart final {
public:
    explicit TPlatformStart(TPlatformTexts texts);
    ~TPlatformStart();
    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

    void Started();
};
