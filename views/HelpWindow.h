// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTextBrowser;

// "Aide de Palvos": a window of its own, not modal, that explains in French
// what the program shows and plays, each control, the memories, the keys,
// the warnings, setting files, export and the command line. Everything it
// shows is built in; it reads nothing from disk or network.
class THelpWindow final : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* owner);

    // The help's text, as HTML.
    static QString Text();

    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};
