// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/CheckBox.h"

TCheckBox::TCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    // Relayed from toggled, which Qt emits only when the checked state actually changes.
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(this); });
}
