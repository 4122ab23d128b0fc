// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SeamNotice.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "views/WarningDisplay.h"

namespace {

constexpr int Margin = 4;    // pixels between the box and the drawing area's edges
constexpr int AxisGap = 40;  // pixels kept free left of the vertical axis, for its labels

}  // namespace

TSeamNotice::TSeamNotice(QWidget* parent)
    : QFrame(parent), text_(new QLabel(this)), cure_(new QPushButton(this)) {
    setObjectName("SeamNotice");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, WarningColour());
    setPalette(colours);
    text_->setObjectName("SeamText");
    text_->setWordWrap(true);
    cure_->setObjectName("SeamCure");
    // The button's text stays in the usual colour.
    cure_->setPalette(parent->palette());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 3, 5, 4);
    layout->setSpacing(3);
    layout->addWidget(text_);
    layout->addWidget(cure_, 0, Qt::AlignLeft);
    connect(cure_, &QPushButton::clicked, this, &TSeamNotice::SeamlessAsked);
    hide();
}

QString TSeamNotice::Text(int32_t frequency) {
    return tr("La boucle saute 10 fois par seconde à %1 Hz").arg(QLocale().toString(frequency));
}

void TSeamNotice::SetFrequency(int32_t frequency) {
    text_->setText(Text(frequency));
    setAccessibleName(text_->text());
}

QString TSeamNotice::Message() const {
    return text_->text();
}

bool TSeamNotice::Place(const QRect& area) {
    const int cx = area.width() / 2;
    const int room = cx - AxisGap - Margin;
    const int least = minimumSizeHint().width();
    const QMargins around = contentsMargins() + layout()->contentsMargins();
    const int oneLine =
        text_->fontMetrics().horizontalAdvance(text_->text()) + 2 + around.left() + around.right();
    // On one line when the half has room for it, else wrapped.
    const int width = std::clamp(oneLine, least, std::max(least, room));
    const int height = heightForWidth(width);
    if (room < least || height < 0 || height + 2 * Margin > area.height() / 2) return false;
    setGeometry(area.left() + Margin, area.bottom() + 1 - Margin - height, width, height);
    return true;
}
