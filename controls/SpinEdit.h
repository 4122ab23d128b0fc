// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

class QLineEdit;
class QToolButton;

// Reads text as a 32-bit signed integer: leading spaces, an optional sign, then
// decimal digits or hexadecimal digits (either case) after "$", "x", "X", "0x"
// or "0X". The whole text must be consumed and the signed result must fit in
// 32 bits. On success stores the number in *value and returns true; otherwise
// leaves *value alone and returns false.
bool ParseInt32(const QString& text, int32_t* value);

// A text box with up and down arrow buttons holding an integer.
//
// - Typing accepts digits, "+", "-", the decimal separator (the locale's, and
//   "."), and control characters other than Enter; anything else is refused
//   with a beep and Beeped. Pasted text is not filtered. The text has no
//   length limit; after an edit that leaves it longer than 1000 characters,
//   the earlier edits can no longer be undone (the line edit's undo history
//   grows by one step per character).
// - Value() parses the text; text that is not a number reads as MinValue.
//   It does not clamp.
// - SetValue clamps to MinValue..MaxValue and writes the decimal text only if
//   it differs from the current text.
// - The arrow buttons and the Up/Down keys step Value() by 1 through SetValue.
//   A held button steps after 400 ms and then every 100 ms, and once more when
//   released over the button.
// - Losing the focus to another control writes the clamped value when the text
//   is out of range or not a number.
// - Change fires on every change of the text, whatever its cause.
// Used on the GUI thread only.
class TSpinEdit final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

    explicit TSpinEdit(QWidget* parent = nullptr);

    // The range is only used when a value is assigned or the focus leaves;
    // changing it leaves the text as it is.
    int MinValue() const { return minValue_; }
    void SetMinValue(int minValue) { minValue_ = minValue; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int maxValue) { maxValue_ = maxValue; }

    int Value() const;
    void SetValue(int value);

    QString Text() const;
    // Replaces the text as given, unfiltered.
    void SetText(const QString& text);

    QSize sizeHint() const override;

    // What screen readers call the box and its text field, and how they
    // describe it. The arrow buttons are "Plus" and "Moins". They read the
    // box as a spin box whose value, minimum and maximum are numbers (a text
    // that is no number reads as the minimum, as Value() does).
    void SetAccessibleText(const QString& name, const QString& description);

signals:
    void Change(TSpinEdit* sender);
    // A typed character was refused (the beep has sounded).
    void Beeped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool FilterKey(QKeyEvent* event);
    void DropUndoSteps();
    void Step(int delta);
    int Clamp(int64_t value) const;

    int minValue_ = 0;
    int maxValue_ = 100;
    QLineEdit* edit_ = nullptr;  // owned through the widget tree
    QToolButton* upButton_ = nullptr;
    QToolButton* downButton_ = nullptr;
};
