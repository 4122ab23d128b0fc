// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// A message's text as it may be shown: control and bidirectional formatting
// characters dropped (a line break becomes a space) and the whole cut to
// MaxMessageChars characters with "…", so that outside text quoted in it can
// neither be taken for markup nor fill the screen.
constexpr int MaxMessageChars = 600;
QString PlainMessageText(const QString& text);

// A box titled `title` with an OK button showing PlainMessageText(text),
// always as plain text (a QMessageBox reads rich text by default: an
// "<img src=…>" would make it open that path). Owned by `parent`; the caller
// shows it. `keepLines` keeps the text's line breaks, for a text of the
// program's own that quotes nothing from outside.
QMessageBox* PlainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                             const QString& title = QStringLiteral("Palvos"),
                             bool keepLines = false);

// Shows `text` in a modal PlainMessageBox titled "Palvos". Returns when the
// box is closed.
void ShowPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);
