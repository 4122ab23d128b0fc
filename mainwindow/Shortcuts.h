// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QString>

// The keyboard shortcuts of the memories, in one place for the buttons'
// tooltips and for the command-line help. Memories are numbered 0 .. 9.

// Ctrl+i: the same as a click on save button i.
QKeySequence SaveShortcut(int memory);
// Alt+i: the same as a click on restore button i.
QKeySequence RestoreShortcut(int memory);

// The tooltips of the memory buttons, shortcut included; `used` is whether
// the memory holds a setting.
QString SaveTip(int memory, bool used);
QString RestoreTip(int memory, bool used);

// The shortcut list for the help text, one line per row of buttons.
QString ShortcutHelp();
