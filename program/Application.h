// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// The application object. An error that escapes an event handler ends up in
// notify(): it is shown in a message box with its text and the event loop goes on.
class TApplication final : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
