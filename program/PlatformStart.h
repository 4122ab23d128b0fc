// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The line said when the graphical session named in the environment does not
// answer (a DISPLAY naming a display that is not there, say), in the language
// in use: the program's name from `arguments` and the variables that name the
// session. Ends with a newline.
QString UnreachableSessionLine(const QStringList& arguments);

// Watches the making of the application object, from its construction until
// Started(). When no Qt platform can start there, Qt would abort() with a core
// dump: instead `failure` is written on stderr and the process ends with
// status 1, as a start without any session does. The warnings Qt writes while
// it connects are held until then: passed on by Started(), dropped on a
// failure unless QT_DEBUG_PLUGINS is set, so that the failure is one line.
// Main thread; one at a time.
class TPlatformStart final {
public:
    explicit TPlatformStart(const QString& failure);
    ~TPlatformStart();
    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

    void Started();

private:
    bool watching_ = true;
};
