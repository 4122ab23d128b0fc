// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

#include "files/SettingFile.h"

class QLabel;
class QPushButton;
class TPalvos;
class TSessionKeeper;

// The bar that offers the kept session at start, below the window's client
// area (TPalvos::AddBar), hidden until OfferAtStart finds a kept session
// that differs from the state at start. "Reprendre la dernière séance" makes
// the session read then current as one undoable step; "Ignorer" only hides
// the bar. Neither touches the kept file. Child of the window; user-interface
// thread.
class TSessionOffer final : public QFrame {
    Q_OBJECT

public:
    TSessionOffer(TPalvos* window, TSessionKeeper* keeper);

    // Shows the bar when the kept session reads and differs from the current
    // setting and memories; otherwise it stays hidden, without a message (a
    // broken session is told of by "Rouvrir la dernière séance"). Returns
    // whether it is shown.
    bool OfferAtStart();

    QPushButton* ResumeButton() const { return resume_; }
    QPushButton* IgnoreButton() const { return ignore_; }

private:
    void Resume();

    TSessionKeeper* keeper_;
    QLabel* text_;
    QPushButton* resume_;
    QPushButton* ignore_;
    TSettingFile kept_;  // as read at start
};
