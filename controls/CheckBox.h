// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

// A two-state check box whose Click fires whenever the checked state changes,
// whether the user clicked it or code assigned it. Used on the GUI thread only.
class TCheckBox final : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TCheckBox(const QString& caption, QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    // Assigning the current state changes nothing and fires nothing.
    void SetChecked(bool checked) { setChecked(checked); }

signals:
    // Fired after the state has changed; read the new state with Checked().
    void Click(TCheckBox* sender);
};
