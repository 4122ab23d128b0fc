// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/FrameFit.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

TFrameFit::TFrameFit(QWidget* window, TOuter outer)
    : QObject(window), window_(window), outer_(std::move(outer)) {
    watch_.setSingleShot(true);
    watch_.setInterval(SettleMs);
    window->installEventFilter(this);
}

QMargins TFrameFit::Frame(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - outer.left(), client.top() - outer.top(),
            outer.right() - client.right(), outer.bottom() - client.bottom()};
}

void TFrameFit::Put(const QMargins& frame) {
    fitted_ = frame;
    const QRect outer = outer_(frame);
    window_->resize(outer.size().shrunkBy(frame));
    // move() places the frame's corner for the frame the window has. One
    // that exists but has no frame yet is given its frame's corner instead:
    // a window manager then frames it there.
    QWindow* native = window_->windowHandle();
    if (native != nullptr && Frame(window_).isNull()) {
        native->setFramePosition(outer.topLeft());
    } else {
        window_->move(outer.topLeft());
    }
}

void TFrameFit::Refit() {
    if (!watch_.isActive()) return;
    fitted_ = Unfitted;
    Fit();
}

bool TFrameFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Show:
                if (shown_) break;
                shown_ = true;
                watch_.start();
                // A window put before and still without a frame is left
                // where it is: moved now that it exists, it would be framed
                // elsewhere.
                if (fitted_ == Unfitted || Frame(window_) != QMargins()) Fit();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                Fit();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TFrameFit::Fit() {
    if (!watch_.isActive()) return;
    const QMargins frame = Frame(window_);
    if (frame == fitted_) return;
    Put(frame);
}
