/*
 * Catches any exception thrown while Qt delivers an event, shows its message, or a generic one, in
 * a critical dialog, and reports the event unhandled.
 */
#include "Application.h"

#include <QMessageBox>
#include <exception>

namespace {

void ShowError(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), "Palvos", text);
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
    return false;
}
