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

// Shows `text` in a modal box titled "Palvos", always as plain text (a
// QMessageBox reads rich text by default: an "<img src=…>" would make it
// open that path). Returns when the box is closed.
void ShowPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);
