// SPDX-License-Identifier: GPL-3.0-or-later
#include "blocbtn/SpeedButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace {

class SpeedButtonAccessible final : public QAccessibleWidget {
public:
    explicit SpeedButtonAccessible(TSpeedButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const TSpeedButton* button = Button();
        s.checkable = button->GroupIndex() != 0;
        s.checked = button->Down();
        s.pressed = button->isDown();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty()) return Button()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            Button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    TSpeedButton* Button() const { return static_cast<TSpeedButton*>(widget()); }
};

QAccessibleInterface* CreateSpeedButtonAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("TSpeedButton") || !object->isWidgetType()) return nullptr;
    return new SpeedButtonAccessible(static_cast<TSpeedButton*>(object));
}

}  // namespace

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    static const bool accessible = (QAccessible::installFactory(CreateSpeedButtonAccessible), true);
    Q_UNUSED(accessible);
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
    DownChanged();
    if (value) UpdateExclusive();
}

void TSpeedButton::SetMarked(bool value) {
    if (marked_ == value) return;
    marked_ = value;
    update();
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
        DownChanged();
    }
    allowAllUp_ = button->allowAllUp_;
}

void TSpeedButton::DownChanged() {
    update();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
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
    // The bevel goes through an image first, so that the caption can be
    // black or white after the face the style really drew: some styles keep
    // their own face colours and ignore the palette's button colour.
    const qreal ratio = devicePixelRatioF();
    QImage face((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);
    {
        QPainter facePainter(&face);
        s->drawControl(QStyle::CE_PushButtonBevel, &option, &facePainter, this);
    }
    painter.drawImage(QPoint(0, 0), face);
    const QColor faceColour = face.pixelColor(face.width() / 2, face.height() / 2);
    if (isEnabled() && faceColour.alpha() == 255) {
        option.palette.setColor(QPalette::ButtonText,
                                faceColour.lightness() < 128 ? Qt::white : Qt::black);
    }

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
    if (marked_) {
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        // Inside the bevel, clear of a centred caption of one or two digits.
        const qreal side = std::max(3.0, std::min(width(), height()) * 0.3);
        const QPointF corner(textRect.right() - 1.0, textRect.top() + 2.0);
        const QPointF triangle[] = {corner, corner - QPointF(side, 0), corner + QPointF(0, side)};
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(option.palette.brush(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                              QPalette::ButtonText));
        painter.drawPolygon(triangle, 3);
        painter.restore();
    }
    s->drawItemText(&painter, textRect, Qt::AlignCenter, option.palette, isEnabled(), text(),
                    QPalette::ButtonText);
}
