// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Shortcuts.h"

#include <QCoreApplication>

#include "synth/MemorySlots.h"

namespace {

// The texts of these free functions, under one translation context.
struct Text final {
    // This gives the struct a static tr() translating under the "Shortcuts" context, shared by the
    // free functions below.
    Q_DECLARE_TR_FUNCTIONS(Shortcuts)
};

// The platform's own way of writing the keys, as shown in menus.
QString Shown(const QKeySequence& keys) {
    return keys.toString(QKeySequence::NativeText);
}

}  // namespace

QKeySequence SaveShortcut(int memory) {
    // Key_0 + memory maps memory 3 to Key_3. The digit keys stay in sequence only for 0 .. 9.
    return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + memory));
}

QKeySequence RestoreShortcut(int memory) {
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + memory));
}

QString SaveTip(int memory, bool used) {
    const QString action = used ? Text::tr("La mémoire %1 est pleine ; un clic la vide")
                                : Text::tr("Mémorise le réglage dans la mémoire %1");
    // The memory number is filled in before the shortcut text is appended, so the appended text is
    // never scanned for placeholders.
    return action.arg(memory) + QString(" (%1)").arg(Shown(SaveShortcut(memory)));
}

QString RestoreTip(int memory, bool used) {
    const QString action =
        used ? Text::tr("Retrouve le réglage de la mémoire %1")
             : Text::tr("Retrouve le réglage de la mémoire %1 (vide pour l'instant)");
    return action.arg(memory) + QString(" (%1)").arg(Shown(RestoreShortcut(memory)));
}

QString ShortcutHelp() {
    const int last = MemoryCount - 1;
    // A multi-argument arg replaces every occurrence, so %3 appears on both lines. With ten
    // memories, last is 9 and the rows read from key 0 to key 9.
    return Text::tr(
               "  %1 .. %2   mémorise le réglage dans la mémoire 0 à %3\n"
               "  %4 .. %5     retrouve le réglage de la mémoire 0 à %3\n")
        .arg(Shown(SaveShortcut(0)), Shown(SaveShortcut(last)), QString::number(last),
             Shown(RestoreShortcut(0)), Shown(RestoreShortcut(last)));
}
