// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A read-only cell of a table: a label showing a value ("1 320 Hz"), right
// aligned, selectable with the mouse. Screen readers get its accessible name
// ("Fréquence 3F") as its name and its text as its text and its value, where
// a plain label with a name would hide its text. Set the text through SetText
// so that they hear of each change. User-interface thread only.
class TValueCell final : public QLabel {
    Q_OBJECT

public:
    TValueCell(const QString& accessibleName, QWidget* parent);

    void SetText(const QString& text);
};
