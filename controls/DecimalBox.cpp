// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DecimalBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <charconv>
#include <string>

std::optional<double> ParseDecimal(QStringView text) {
    const QStringView trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-')) {
        negative = trimmed[i] == u'-';
        ++i;
    }
    // Rebuilt with a point for from_chars, which reads the same in every
    // C locale (strtod would take only the locale's separator).
    std::string plain;
    bool separator = false;
    bool digits = false;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c >= u'0' && c <= u'9') {
            plain += static_cast<char>(c);
            digits = true;
        } else if ((c == u'.' || c == u',') && !separator) {
            plain += '.';
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    if (plain.front() == '.') plain.insert(plain.begin(), '0');
    double value = 0;
    const auto [end, error] =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return negative ? -value : value;
}

TDecimalBox::TDecimalBox(QWidget* parent) : QDoubleSpinBox(parent) {}

QValidator::State TDecimalBox::validate(QString& text, int&) const {
    // Never Invalid: a refused key would vanish without a word. What is not
    // to be taken is told when the typing ends.
    const std::optional<double> value = ParseDecimal(text);
    return value && *value >= minimum() && *value <= maximum() ? QValidator::Acceptable
                                                               : QValidator::Intermediate;
}

double TDecimalBox::valueFromText(const QString& text) const {
    return ParseDecimal(text).value_or(value());
}

void TDecimalBox::fixup(QString&) const {
    // Nothing is guessed: a text that is not taken is refused as it stands.
}

void TDecimalBox::CheckTyped() {
    const QString text = lineEdit()->text();
    const std::optional<double> typed = ParseDecimal(text);
    if (!typed) {
        emit Refused(text, rfNotANumber);
    } else if (*typed < minimum() || *typed > maximum()) {
        emit Refused(text, rfOutOfRange);
    }
}

void TDecimalBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) CheckTyped();
    QDoubleSpinBox::keyPressEvent(event);
}

void TDecimalBox::focusOutEvent(QFocusEvent* event) {
    CheckTyped();
    QDoubleSpinBox::focusOutEvent(event);
}

void TDecimalBox::stepBy(int steps) {
    CheckTyped();
    QDoubleSpinBox::stepBy(steps);
}
