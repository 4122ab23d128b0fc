// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "program/Application.h"

namespace {

// A control whose handler fails on a click.
class FailingWidget final : public QWidget {
protected:
    // The exception leaves the mouse handler while the click is delivered.
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("plus de mémoire"); }
};

}  // namespace

class TestErrorDialog final : public QObject {
    Q_OBJECT

private slots:
    void escapedErrorIsShownAndTheLoopGoesOn() {
        FailingWidget widget;
        widget.resize(50, 50);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));

        QString shown;
        // With a delay of 0, this runs inside the modal box's own event loop; if no box is open,
        // shown stays empty and the compare fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            shown = box->text();
            box->accept();
        });
        QTest::mouseClick(&widget, Qt::LeftButton);
        QCOMPARE(shown, QString("plus de mémoire"));

        // The loop still delivers events afterwards.
        bool later = false;
        QTimer::singleShot(0, [&] { later = true; });
        // QTRY_VERIFY keeps processing events until later is set or its timeout passes.
        QTRY_VERIFY(later);
    }
};

int main(int argc, char** argv) {
    // A TApplication is built, as the program does, because the box is expected to come from it.
    TApplication app(argc, argv);
    TestErrorDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_error_dialog.moc"
