// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TrackBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// QSlider's own delays for repeating a press in the channel.
constexpr int PageRepeatDelayMs = 500;
constexpr int PageRepeatIntervalMs = 50;

bool IsTrackKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

// What screen readers learn of a track bar: a slider whose value is its level.
class TrackBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TrackBarAccessible(TTrackBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Bar()->LevelValueText();
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Bar()->Level(); }
    void setCurrentValue(const QVariant& value) override {
        // The nearest position to the level asked for.
        const TTrackBar* bar = Bar();
        const double step = bar->LevelAt(TTrackBar::Min + 1) - bar->LevelAt(TTrackBar::Min);
        if (step == 0) return;
        const double offset = (value.toDouble() - bar->LevelAt(TTrackBar::Min)) / step;
        Bar()->SetPosition(TTrackBar::Min + static_cast<int>(std::lround(offset)));
    }
    QVariant maximumValue() const override { return Bar()->HighestLevel(); }
    QVariant minimumValue() const override { return Bar()->LowestLevel(); }
    QVariant minimumStepSize() const override {
        return std::abs(Bar()->LevelAt(TTrackBar::Min + 1) - Bar()->LevelAt(TTrackBar::Min));
    }

private:
    TTrackBar* Bar() const { return static_cast<TTrackBar*>(widget()); }
};

QAccessibleInterface* CreateTrackBarAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("TTrackBar") || !object->isWidgetType()) return nullptr;
    return new TrackBarAccessible(static_cast<TTrackBar*>(object));
}

}  // namespace

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Vertical, parent) {
    setRange(Min, Max);
    // A vertical QSlider has its minimum at the bottom unless inverted.
    setInvertedAppearance(true);
    setSingleStep(LineSize);
    setPageStep(PageSize);
    setTickPosition(QSlider::TicksLeft);
    setTickInterval(TickStep);
    // Filled with its parent's colour, the bar is opaque: a move repaints the
    // bar alone, not the panel under it as well.
    setAutoFillBackground(true);
    static const bool accessible = (QAccessible::installFactory(CreateTrackBarAccessible), true);
    Q_UNUSED(accessible);
    levelTipTimer_.setSingleShot(true);
    connect(&levelTipTimer_, &QTimer::timeout, this, [this] {
        // Held back while the thumb moved on; not shown again once hidden.
        if (isVisible() && QToolTip::isVisible()) PlaceLevelTip();
    });
    connect(&pageTimer_, &QTimer::timeout, this, [this] {
        pageTimer_.setInterval(PageRepeatIntervalMs);
        PageTowardsPointer();
    });
}

void TTrackBar::SetPosition(int position) {
    MoveTo(position);
}

void TTrackBar::MoveTo(int position) {
    const int clamped = std::clamp(position, Min, Max);
    if (clamped == value()) return;
    setValue(clamped);
    if (!levelCaption_.isEmpty()) {
        setToolTip(LevelText());
        // QSlider has told of the raw position; screen readers want the level.
        QAccessibleValueChangeEvent change(this, Level());
        QAccessible::updateAccessibility(&change);
    }
    Notify();
}

void TTrackBar::MoveByUser(int position) {
    const int before = value();
    MoveTo(position);
    // The tooltip follows the thumb; a key or a pointer move that leaves the
    // thumb where it is (at an end, within a pixel) shows and lays out nothing.
    if (value() != before) ShowLevel();
}

void TTrackBar::ShowLevel() {
    if (levelCaption_.isEmpty() || !isVisible()) return;
    // Each place of a tooltip window costs the X server several round trips:
    // a held key (100 presses a second) would spend most of its time there.
    if (levelTipPlaced_.isValid() && levelTipPlaced_.elapsed() < LevelTipIntervalMs) {
        if (!levelTipTimer_.isActive())
            levelTipTimer_.start(LevelTipIntervalMs - static_cast<int>(levelTipPlaced_.elapsed()));
        return;
    }
    PlaceLevelTip();
}

void TTrackBar::PlaceLevelTip() {
    levelTipTimer_.stop();
    levelTipPlaced_.start();
    const QRect thumb = ThumbRect();
    QToolTip::showText(mapToGlobal(QPoint(width(), thumb.center().y())), LevelText(), this);
}

void TTrackBar::SetLevel(const QString& caption, double atMin, double atMax) {
    levelCaption_ = caption;
    levelAtMin_ = atMin;
    levelAtMax_ = atMax;
    setToolTip(LevelText());
}

double TTrackBar::LevelAt(int position) const {
    return levelAtMin_ + (levelAtMax_ - levelAtMin_) * (position - Min) / (Max - Min);
}

double TTrackBar::Level() const {
    return LevelAt(value());
}

QString TTrackBar::LevelText() const {
    if (levelCaption_.isEmpty()) return {};
    return tr("%1 : %2").arg(levelCaption_, LevelValueText());
}

QString TTrackBar::LevelValueText() const {
    return QLocale().toString(Level(), 'f', 2);
}

void TTrackBar::keyPressEvent(QKeyEvent* event) {
    // Our own mapping: QSlider's inverted controls would turn Left/Right round.
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            MoveByUser(value() - LineSize);
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            MoveByUser(value() + LineSize);
            break;
        case Qt::Key_PageUp:
            MoveByUser(value() - PageSize);
            break;
        case Qt::Key_PageDown:
            MoveByUser(value() + PageSize);
            break;
        case Qt::Key_Home:
            MoveByUser(Min);
            break;
        case Qt::Key_End:
            MoveByUser(Max);
            break;
        default:
            // Past the slider on purpose: every key it would move by is
            // mapped above, and no other key moves the bar.
            QWidget::keyPressEvent(event);  // NOLINT(bugprone-parent-virtual-call)
            return;
    }
    event->accept();
}

void TTrackBar::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its presses but ends the track only once, when let go.
    if (!IsTrackKey(event->key()) || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    Notify();
}

void TTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // A press always starts afresh, so a release lost to a grab cannot wedge us.
    pageTimer_.stop();
    const int y = event->position().toPoint().y();
    const QRect thumb = ThumbRect();
    if (y >= thumb.top() && y <= thumb.bottom()) {
        mouse_ = TMouse::msDragging;
        dragOffset_ = y - thumb.top();
        setSliderDown(true);
        ShowLevel();
        return;
    }
    mouse_ = TMouse::msPaging;
    pagePointerY_ = y;
    pageDirection_ = y < thumb.top() ? -1 : 1;
    MoveByUser(value() + pageDirection_ * PageSize);
    pageTimer_.start(PageRepeatDelayMs);
}

void TTrackBar::PageTowardsPointer() {
    const QRect thumb = ThumbRect();
    const bool reached =
        pageDirection_ < 0 ? pagePointerY_ >= thumb.top() : pagePointerY_ <= thumb.bottom();
    const int before = value();
    if (!reached) MoveByUser(value() + pageDirection_ * PageSize);
    if (value() == before) pageTimer_.stop();
}

void TTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (mouse_ != TMouse::msDragging) {
        event->ignore();
        return;
    }
    event->accept();
    MoveByUser(PositionAtThumbTop(event->position().toPoint().y() - dragOffset_));
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || mouse_ == TMouse::msIdle) {
        event->ignore();
        return;
    }
    event->accept();
    const TMouse ended = mouse_;
    mouse_ = TMouse::msIdle;
    pageTimer_.stop();
    if (ended == TMouse::msDragging) {
        setSliderDown(false);
        Notify();  // thumb position
    }
    Notify();  // end of track
}

void TTrackBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void TTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Styles fill the groove from the minimum's end to the thumb. Drawn as a
    // slider running the other way, with the mirrored position, the thumb stays
    // where it is and the fill goes from the thumb to the bottom.
    option.upsideDown = !option.upsideDown;
    option.sliderPosition = Min + Max - option.sliderPosition;
    option.sliderValue = Min + Max - option.sliderValue;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != QSlider::NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

QRect TTrackBar::ThumbRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int TTrackBar::PositionAtThumbTop(int y) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect thumb =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    return QStyle::sliderValueFromPosition(Min, Max, y - groove.top(),
                                           groove.height() - thumb.height(), option.upsideDown);
}
