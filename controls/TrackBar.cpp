#include "TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>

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

}  // namespace

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Vertical, parent) {
    setRange(Min, Max);
    // A vertical QSlider has its minimum at the bottom unless inverted.
    setInvertedAppearance(true);
    setSingleStep(LineSize);
    setPageStep(PageSize);
    setTickPosition(QSlider::TicksLeft);
    setTickInterval(TickStep);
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
    Notify();
}

void TTrackBar::keyPressEvent(QKeyEvent* event) {
    // Our own mapping: QSlider's inverted controls would turn Left/Right round.
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            MoveTo(value() - LineSize);
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            MoveTo(value() + LineSize);
            break;
        case Qt::Key_PageUp:
            MoveTo(value() - PageSize);
            break;
        case Qt::Key_PageDown:
            MoveTo(value() + PageSize);
            break;
        case Qt::Key_Home:
            MoveTo(Min);
            break;
        case Qt::Key_End:
            MoveTo(Max);
            break;
        default:
            QWidget::keyPressEvent(event);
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
        mouse_ = Mouse::Dragging;
        dragOffset_ = y - thumb.top();
        setSliderDown(true);
        return;
    }
    mouse_ = Mouse::Paging;
    pagePointerY_ = y;
    pageDirection_ = y < thumb.top() ? -1 : 1;
    MoveTo(value() + pageDirection_ * PageSize);
    pageTimer_.start(PageRepeatDelayMs);
}

void TTrackBar::PageTowardsPointer() {
    const QRect thumb = ThumbRect();
    const bool reached =
        pageDirection_ < 0 ? pagePointerY_ >= thumb.top() : pagePointerY_ <= thumb.bottom();
    const int before = value();
    if (!reached) MoveTo(value() + pageDirection_ * PageSize);
    if (value() == before) pageTimer_.stop();
}

void TTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (mouse_ != Mouse::Dragging) {
        event->ignore();
        return;
    }
    event->accept();
    MoveTo(PositionAtThumbTop(event->position().toPoint().y() - dragOffset_));
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || mouse_ == Mouse::Idle) {
        event->ignore();
        return;
    }
    event->accept();
    const Mouse ended = mouse_;
    mouse_ = Mouse::Idle;
    pageTimer_.stop();
    if (ended == Mouse::Dragging) {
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
