// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <functional>

class QWidget;

// Keeps a top-level window's outer rectangle (frame included) where `outer`
// puts it for the frame it has, from its first show until the window
// manager's frame has settled: a window manager adds its frame some time
// after the window is shown, and may change it once more (a title bar, then
// borders). Only a new frame is fitted (or a Refit asked for): a move or
// resize of the window itself stays. Without a window manager the frame is
// none and the window stays where it was first put.
// Child of the window; user-interface thread.
class TFrameFit final : public QObject {
    Q_OBJECT

public:
    using TOuter = std::function<QRect(const QMargins& frame)>;
    static constexpr int SettleMs = 3000;  // how long after the first show

    TFrameFit(QWidget* window, TOuter outer);

    // The window's frame now: its outer rectangle less its client area.
    static QMargins Frame(const QWidget* window);
    // Puts the window where `outer` says for a frame of `frame`, a guess
    // until the window manager has framed it.
    void Put(const QMargins& frame);
    // Fits the window again at once while its frame settles, for what
    // `outer` gives has changed; nothing after.
    void Refit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();

    QWidget* window_;
    TOuter outer_;
    QTimer watch_;
    bool shown_ = false;  // the first show has started the watch
    static constexpr QMargins Unfitted{-1, -1, -1, -1};
    QMargins fitted_ = Unfitted;  // the frame last fitted, in pixels
};
