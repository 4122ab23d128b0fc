// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up measurement: the plainest Qt Widgets window,
// of the program's own window size, with one line of text.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Bonjour"));
    window.resize(611, 512);
    window.show();
    return QApplication::exec();
}
