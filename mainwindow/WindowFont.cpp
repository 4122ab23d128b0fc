// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/WindowFont.h"

#include <QFontDatabase>

QStringList FromFirstInstalled(const QStringList& wanted, const QStringList& installed) {
    for (int i = 0; i < wanted.size(); ++i) {
        for (const QString& name : installed) {
            // A family found in more than one foundry is listed as "Family [Foundry]".
            const QString family = name.left(name.indexOf(" [")).trimmed();
            if (family.compare(wanted[i], Qt::CaseInsensitive) == 0) return wanted.mid(i);
        }
    }
    return wanted;
}

QFont WindowFont() {
    // Asked from the first family the system has: Qt would pass over the
    // missing ones as well, but only after asking fontconfig what could stand
    // in for the first. With none installed, that search decides, as ever.
    QFont font;
    font.setFamilies(FromFirstInstalled(
        {"MS Sans Serif", "DejaVu Sans", "Liberation Sans", "Arial"}, QFontDatabase::families()));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}
