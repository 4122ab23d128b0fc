// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PlainMessage.h"

#include <memory>

QString PlainMessageText(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        // A newline or tab becomes one space; every other control or format character, such as a
        // carriage return or a bidirectional mark, is dropped, so "a\r\nb" becomes "a b".
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            plain += QLatin1Char(' ');
        } else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) {
            plain += c;
        }
    }
    // A 700-character text keeps its first 599 characters and the ellipsis, 600 in all; when the
    // 599th is a high surrogate, only 598 are kept.
    if (plain.size() > MaxMessageChars) {
        int cut = MaxMessageChars - 1;
        if (plain.at(cut - 1).isHighSurrogate()) --cut;  // never half a character
        plain = plain.left(cut) + QChar(0x2026);
    }
    return plain;
}

QMessageBox* PlainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                             const QString& title, bool keepLines) {
    // With keepLines the text goes in as given, neither filtered nor cut.
    auto* box = new QMessageBox(icon, title, keepLines ? text : PlainMessageText(text),
                                QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

void ShowPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    const std::unique_ptr<QMessageBox> box(PlainMessageBox(parent, icon, text));
    box->exec();
}
