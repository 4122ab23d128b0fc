// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Application.h"

#include <exception>

#include "views/PlainMessage.h"

namespace {

// Parented to whichever window is active when the error reaches the loop.
void ShowError(const QString& text) {
    ShowPlainMessage(QApplication::activeWindow(), QMessageBox::Critical, text);
}

}  // namespace

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowError(tr("Erreur inconnue"));
    }
    // Reached only after an exception: the event counts as unhandled and the loop keeps running.
    return false;
}
