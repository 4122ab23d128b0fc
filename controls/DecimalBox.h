// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDoubleSpinBox>
#include <QString>
#include <QStringView>
#include <optional>

// Reads a decimal number as people type it in either language: spaces around
// it, an optional sign, digits with at most one decimal separator, "." or ","
// ("0.4", "0,4", ",5" and "2." all read), as many decimals as typed. No
// exponent, no thousands separator. Independent of the process's C locale.
std::optional<double> ParseDecimal(QStringView text);

// A spin box for a decimal value whose typing is free: any text may be typed
// or pasted, and it is read when the typing ends (Enter, the focus leaving,
// an arrow step). A number within the range is taken as typed, all its
// decimals kept (valueChanged gets it unrounded; the box then shows it with
// its decimals). Any other text is refused: Refused tells why, the value stays
// and the box shows it again. The value is written in the widget's locale.
// User-interface thread only.
class TDecimalBox final : public QDoubleSpinBox {
    Q_OBJECT

public:
    enum TRefusal {
        rfNotANumber,  // the text reads as no number
        rfOutOfRange,  // a number outside minimum() .. maximum()
    };
    Q_ENUM(TRefusal)

    explicit TDecimalBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;

signals:
    // The text was refused (before the box shows its value again).
    void Refused(const QString& text, TDecimalBox::TRefusal why);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Tells of the current text if it is not to be taken.
    void CheckTyped();
};
