// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

// The options kept between runs, in $XDG_CONFIG_HOME/palvos/palvos.conf
// (~/.config without it), whatever the application object is named.
class TOptions final : public QSettings {
public:
    TOptions() : QSettings("palvos", "palvos") {}
};
