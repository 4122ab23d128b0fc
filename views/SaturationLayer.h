// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A see-through layer over the drawing area that draws the saturation mark
// (a small red "Saturation" in the top left corner) and the full-scale limits
// as thin dashed lines, and nothing at all while the sum stays within full
// scale, so ordinary settings keep their exact pixels. Takes no mouse events.
class TSaturationLayer final : public QWidget {
    Q_OBJECT

public:
    explicit TSaturationLayer(QWidget* parent);

    void SetSaturating(bool saturating);
    bool Saturating() const { return saturating_; }
    // Where the mark is, in the layer's (and the window's) coordinates.
    QRect MarkRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool saturating_ = false;
};
