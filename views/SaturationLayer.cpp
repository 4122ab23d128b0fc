// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SaturationLayer.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int MarkMargin = 4;  // pixels from the corner

}  // namespace

TSaturationLayer::TSaturationLayer(QWidget* parent) : QWidget(parent) {
    setObjectName("SaturationLayer");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void TSaturationLayer::SetSaturating(bool saturating) {
    if (saturating == saturating_) return;
    saturating_ = saturating;
    update();
}

QRect TSaturationLayer::MarkRect() const {
    const QRect text = fontMetrics().boundingRect(tr("Saturation"));
    return QRect(MarkMargin, MarkMargin, text.width() + 2, text.height());
}

void TSaturationLayer::paintEvent(QPaintEvent*) {
    if (!saturating_) return;
    QPainter painter(this);
    const QColor red(255, 0, 0);
    // Full scale is where the plotted sum reaches ±8 × cy / 8 from the
    // middle: the top row and row 2 × cy.
    QPen dashes(red, 1, Qt::DashLine, Qt::SquareCap);
    painter.setPen(dashes);
    const int bottom = std::min(2 * (height() / 2), height() - 1);
    painter.drawLine(0, 0, width(), 0);
    painter.drawLine(0, bottom, width(), bottom);
    painter.setPen(red);
    painter.drawText(MarkRect(), Qt::AlignLeft | Qt::AlignVCenter, tr("Saturation"));
}
