#include "SpeedButton.h"

#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    // A speed button takes no keyboard focus and is never checkable: its Down
    // state is its own, below.
    setFocusPolicy(Qt::NoFocus);
    setCheckable(false);
    setGeometry(0, 0, 23, 22);
    connect(this, &QAbstractButton::clicked, this, &TSpeedButton::HandleClick);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGroupIndex(int value) {
    if (groupIndex_ == value) return;
    groupIndex_ = value;
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool value) {
    if (groupIndex_ == 0) value = false;
    if (value == down_) return;
    if (down_ && !allowAllUp_) return;
    down_ = value;
    update();
    if (value) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool value) {
    if (allowAllUp_ == value) return;
    allowAllUp_ = value;
    UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
    if (groupIndex_ == 0) return;
    QWidget* owner = parentWidget();
    if (owner == nullptr) return;
    // A copy: the notification changes no parent, but stay safe anyway.
    const QObjectList siblings = owner->children();
    for (QObject* child : siblings) {
        if (auto* sibling = qobject_cast<TSpeedButton*>(child)) {
            sibling->ButtonPressed(groupIndex_, this);
        }
    }
}

void TSpeedButton::ButtonPressed(int group, const TSpeedButton* button) {
    if (group != groupIndex_ || button == this) return;
    if (button->down_ && down_) {
        down_ = false;  // released by the group: no click, no further notice
        update();
    }
    allowAllUp_ = button->allowAllUp_;
}

void TSpeedButton::HandleClick() {
    // QAbstractButton only reports a click for an enabled button: a press and
    // release of the left mouse button over it (or click() in code).
    QPointer<TSpeedButton> guard(this);
    ++clickDepth_;
    if (groupIndex_ != 0) SetDown(!down_);
    // With GroupIndex 0 the button simply springs back: QAbstractButton has
    // already cleared its pressed look, and Down is not touched.
    emit OnClick(this);
    if (guard) --clickDepth_;
}

QSize TSpeedButton::sizeHint() const {
    return QSize(23, 22);
}

QSize TSpeedButton::minimumSizeHint() const {
    return QSize(0, 0);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.features = QStyleOptionButton::None;
    const bool sunken = down_ || isDown();
    if (sunken) {
        option.state |= QStyle::State_Sunken;
        // Some styles (Fusion) barely darken a sunken push button; a speed
        // button that stays down must read as down at a glance, so its face
        // is drawn in a darker shade of the palette's button colour.
        if (downPaletteSource_ != option.palette.cacheKey()) {
            downPaletteSource_ = option.palette.cacheKey();
            downPalette_ = option.palette;
            downPalette_.setColor(QPalette::Button,
                                  option.palette.color(QPalette::Button).darker(125));
        }
        option.palette = downPalette_;
    } else {
        option.state |= QStyle::State_Raised;
    }
    if (down_) option.state |= QStyle::State_On;
    // No focus frame: a speed button never has the focus.
    option.state &= ~QStyle::State_HasFocus;

    QStyle* s = style();
    s->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    // The caption, centred. It is drawn literally (no mnemonic), so that a
    // caption such as "&" shows as itself.
    // While sunken the caption moves by the style's button shift, at least
    // one pixel right and down, as on a pressed desktop button.
    QRect textRect = rect();
    if (sunken) {
        textRect.translate(
            std::max(1, s->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this)),
            std::max(1, s->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this)));
    }
    s->drawItemText(&painter, textRect, Qt::AlignCenter, option.palette, isEnabled(), text(),
                    QPalette::ButtonText);
}
