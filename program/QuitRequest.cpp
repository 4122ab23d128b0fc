// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/QuitRequest.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QWidget>

TQuitRequest::TQuitRequest(QWidget* window, QObject* parent) : QObject(parent), window_(window) {
    retry_.setSingleShot(true);
    retry_.setInterval(RetryMs);
    connect(&retry_, &QTimer::timeout, this, &TQuitRequest::CloseWhenFree);
}

void TQuitRequest::Request() {
    CloseWhenFree();
}

void TQuitRequest::CloseWhenFree() {
    if (window_ == nullptr) return;
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == window_ || !widget->isVisible()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            dialog->reject();
        } else if (widget->isModal()) {
            widget->close();
        }
    }
    // A dialog's event loop ends only once control is back in it; until
    // then this runs inside it, and the window waits.
    if (QThread::currentThread()->loopLevel() > 1) {
        retry_.start();
        return;
    }
    // Other windows (a help window, say) would keep the program running
    // once the main window is gone.
    if (window_->close()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) widget->close();
        }
    }
}
