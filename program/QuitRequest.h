// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Closes the main window by its normal close path when a quit is asked (a
// SIGTERM or Ctrl+C turned into a Qt signal), also while a dialog is open:
// the dialogs and menus are closed first, and the window only once their
// event loops have ended, since a dialog run from a command lives on that
// command's stack and must not be destroyed with the window under it. Once
// the main window has closed, any other window still open is closed too.
// User-interface thread.
class TQuitRequest final : public QObject {
    Q_OBJECT

public:
    explicit TQuitRequest(QWidget* window, QObject* parent = nullptr);

    void Request();

private:
    void CloseWhenFree();

    static constexpr int RetryMs = 10;  // how often to look whether the dialogs have ended
    QPointer<QWidget> window_;
    QTimer retry_;
};
