// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>

// The options kept between runs, in $XDG_CONFIG_HOME/palvos/palvos.conf
// (~/.config without it), whatever the application object is named. Only a
// regular file there (or none yet) is read and written: a FIFO would block
// the first read for ever, and a folder or a device can hold no options. The
// options then start from their defaults and live in a file of the run's own,
// gone at exit, and the user is told once per run, on stderr and, when there
// are windows, in a message. User-interface thread.
class TOptions final : public QSettings {
public:
    TOptions();

    // The file the options are kept in between runs.
    static QString KeptFile();
};
