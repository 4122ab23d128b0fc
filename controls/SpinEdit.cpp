// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/SpinEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QToolButton>
#include <limits>

namespace {

constexpr int ButtonWidth = 14;  // pixels, both arrow buttons
// Longer text, once edited, drops the line edit's undo steps: it keeps one
// per character, about 1 MB for a paste of 40 000 characters.
constexpr int UndoLimitChars = 1000;
constexpr QChar Enter = u'\r';

int DigitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// The characters a key press types: Ctrl with a letter types its control code, so the editing
// shortcuts count as control characters whatever text the key event carries; keys that type nothing
// (Delete, arrows, Ctrl with other keys) give an empty string.
QString TypedCharacters(const QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return QString(Enter);
    if (key == Qt::Key_Delete) return {};
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return QString(QChar(key - Qt::Key_A + 1));
        return {};
    }
    return event->text();
}

bool IsAcceptedCharacter(QChar c, const QLocale& locale) {
    if (c.unicode() < 32) return c != Enter;
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.') return true;
    return QString(c) == locale.decimalPoint();
}

// A spin box whose value, minimum and maximum screen readers read as numbers;
// its name and description are the widget's own (SetAccessibleText).
class SpinEditAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinEditAccessible(TSpinEdit* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Box()->Text();
        return QAccessibleWidget::text(t);
    }
    // What the program takes: a text that is no number reads as the minimum.
    QVariant currentValue() const override { return Box()->Value(); }
    void setCurrentValue(const QVariant& value) override { Box()->SetValue(value.toInt()); }
    QVariant maximumValue() const override { return Box()->MaxValue(); }
    QVariant minimumValue() const override { return Box()->MinValue(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    TSpinEdit* Box() const { return static_cast<TSpinEdit*>(widget()); }
};

QAccessibleInterface* CreateSpinEditAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("TSpinEdit") || !object->isWidgetType()) return nullptr;
    return new SpinEditAccessible(static_cast<TSpinEdit*>(object));
}

}  // namespace

bool ParseInt32(const QString& text, int32_t* value) {
    const int n = text.size();
    int i = 0;
    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n) return false;
    // The limit applies to the signed result, so hexadecimal does not wrap either.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return false;
    }
    *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(QStringLiteral("0"), this)),
      upButton_(new QToolButton(this)),
      downButton_(new QToolButton(this)) {
    static const bool accessible = (QAccessible::installFactory(CreateSpinEditAccessible), true);
    Q_UNUSED(accessible);
    setFocusPolicy(edit_->focusPolicy());
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    edit_->setTextMargins(0, 0, ButtonWidth, 0);
    // Text of any length is read by the rule, so none may be cut off.
    edit_->setMaxLength(std::numeric_limits<int>::max());
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent told(this, Value());
            QAccessible::updateAccessibility(&told);
        }
        emit Change(this);
    });
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        if (edit_->text().size() > UndoLimitChars) DropUndoSteps();
    });

    const auto setUpButton = [this](QToolButton* button, Qt::ArrowType arrow, int delta) {
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(RepeatDelayMs);
        button->setAutoRepeatInterval(RepeatIntervalMs);
        connect(button, &QToolButton::pressed, edit_,
                [this] { edit_->setFocus(Qt::MouseFocusReason); });
        connect(button, &QToolButton::clicked, this, [this, delta] { Step(delta); });
    };
    setUpButton(upButton_, Qt::UpArrow, 1);
    setUpButton(downButton_, Qt::DownArrow, -1);
    upButton_->setAccessibleName(tr("Plus"));
    downButton_->setAccessibleName(tr("Moins"));
}

void TSpinEdit::SetAccessibleText(const QString& name, const QString& description) {
    // The field has the focus, so a screen reader announces it, not the box.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(edit_)}) {
        w->setAccessibleName(name);
        w->setAccessibleDescription(description);
    }
}

void TSpinEdit::DropUndoSteps() {
    // Setting the same text again empties the undo history and fires no
    // change; the cursor and the selection are put back.
    const int cursor = edit_->cursorPosition();
    const int selectionStart = edit_->selectionStart();
    const int selectionLength = edit_->selectionLength();
    edit_->setText(edit_->text());
    if (selectionStart >= 0) edit_->setSelection(selectionStart, selectionLength);
    edit_->setCursorPosition(cursor);
}

int TSpinEdit::Value() const {
    int32_t value = 0;
    return ParseInt32(Text(), &value) ? value : minValue_;
}

void TSpinEdit::SetValue(int value) {
    const QString text = QString::number(Clamp(value));
    if (text != edit_->text()) edit_->setText(text);
}

QString TSpinEdit::Text() const {
    return edit_->text();
}

void TSpinEdit::SetText(const QString& text) {
    edit_->setText(text);
}

QSize TSpinEdit::sizeHint() const {
    return edit_->sizeHint();
}

int TSpinEdit::Clamp(int64_t value) const {
    if (value < minValue_) return minValue_;
    if (value > maxValue_) return maxValue_;
    return static_cast<int>(value);
}

// In 64 bits, so that stepping from text at the end of the 32-bit range
// clamps instead of wrapping round.
void TSpinEdit::Step(int delta) {
    SetValue(Clamp(int64_t{Value()} + delta));
}

bool TSpinEdit::FilterKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Step(event->key() == Qt::Key_Up ? 1 : -1);
        return true;
    }
    const QString typed = TypedCharacters(event);
    for (const QChar c : typed) {
        if (!IsAcceptedCharacter(c, edit_->locale())) {
            QApplication::beep();
            emit Beeped();
            return true;
        }
    }
    return false;
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) return FilterKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut) {
        // A context menu or a switch to another program does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        int32_t value = 0;
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            (!ParseInt32(Text(), &value) || value != Clamp(value)))
            SetValue(Value());
    }
    return false;
}

void TSpinEdit::resizeEvent(QResizeEvent*) {
    edit_->setGeometry(rect());
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit_);
    const int left = width() - frame - ButtonWidth;
    const int inner = height() - 2 * frame;
    upButton_->setGeometry(left, frame, ButtonWidth, inner / 2);
    downButton_->setGeometry(left, frame + inner / 2, ButtonWidth, inner - inner / 2);
}
