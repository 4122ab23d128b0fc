// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFrame>
#include <QScreen>
#include <QtTest>

#include "commands/ViewMenu.h"
#include "mainwindow/U_Palvo.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "views/Options.h"
#include "views/SpectrumView.h"
#include "views/ValuesWindow.h"
#include "views/WindowPlace.h"

// Where the spectrum and the values window open and stay, on the screen the
// test runs on: headless, or on a private X server with or without a window
// manager's frame.
class TestWindowPlace final : public WindowTestCase {
    Q_OBJECT

    QWidget* Open(bool spectrum) {
        if (spectrum) {
            TViewOptions options = program.Views->Options();
            options.Spectrum = true;
            program.Views->SetOptions(options);
            return program.Views->Spectrum();
        }
        program.Values->Open(0);
        return program.Values->Window();
    }
    static const char* Key(bool spectrum) {
        return spectrum ? TWindowPlace::SpectrumKey : TWindowPlace::ValuesKey;
    }

    QRect Available() const { return window->screen()->availableGeometry(); }
    QRect Panel() const {
        return {window->Panel1->mapToGlobal(QPoint(0, 0)), window->Panel1->size()};
    }
    static QString Shown(const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    // Once the window manager's frames have come and every window has been
    // fitted to them.
    static void WaitSettled(QWidget* extra) {
        QVERIFY(QTest::qWaitForWindowExposed(extra));
        if (QGuiApplication::platformName() == "xcb") QTest::qWait(1500);
    }
    // The outer rectangle drawn for the window, frame included.
    static QSize OuterMinimum(const QWidget* w) {
        const QRect f = w->frameGeometry();
        const QRect g = w->geometry();
        return w->minimumSizeHint().expandedTo(w->minimumSize()) + f.size() - g.size();
    }

private slots:
    // Both windows whole inside the screen, and clear of the panel wherever
    // the room left of it holds them at their smallest.
    void bothInsideTheScreen() {
        QWidget* spectrum = Open(true);
        QWidget* values = Open(false);
        WaitSettled(spectrum);
        WaitSettled(values);
        const QRect main = window->frameGeometry();
        qInfo("screen %s available %s scale %g, main %s: spectrum %s, values %s",
              qPrintable(Shown(window->screen()->geometry())), qPrintable(Shown(Available())),
              window->devicePixelRatioF(), qPrintable(Shown(main)),
              qPrintable(Shown(spectrum->frameGeometry())),
              qPrintable(Shown(values->frameGeometry())));
        const int roomLeftOfPanel = Panel().left() - 8 - Available().left();  // 8 pixels apart
        for (const QWidget* extra : {spectrum, values}) {
            const QRect frame = extra->frameGeometry();
            QVERIFY2(Available().contains(frame), qPrintable(Shown(frame)));
            QVERIFY(extra->width() >= extra->minimumWidth());
            if (roomLeftOfPanel >= OuterMinimum(extra).width())
                QVERIFY2(!frame.intersects(Panel()), qPrintable(Shown(frame)));
        }
    }

    // Moved, closed, opened again, and after a restart: where the user put it.
    void placeIsKept_data() {
        QTest::addColumn<bool>("spectrum");
        QTest::newRow("spectrum") << true;
        QTest::newRow("values") << false;
    }
    void placeIsKept() {
        QFETCH(bool, spectrum);
        QWidget* extra = Open(spectrum);
        WaitSettled(extra);
        const QPoint put = Available().topLeft() + QPoint(40, 30);
        const QSize size = extra->size() - QSize(10, 0);
        extra->resize(size);
        extra->move(put);
        QTRY_COMPARE_WITH_TIMEOUT(extra->frameGeometry().topLeft(), put, 5000);
        const QRect outer = extra->frameGeometry();
        extra->close();  // its close button
        QCOMPARE(TWindowPlace::Kept(Key(spectrum)), outer);
        QCOMPARE(Open(spectrum), extra);
        QTRY_COMPARE_WITH_TIMEOUT(extra->frameGeometry(), outer, 5000);
        // Moved once more and left open as the program ends.
        extra->move(put + QPoint(-20, 10));
        QTRY_COMPARE_WITH_TIMEOUT(extra->frameGeometry().topLeft(), put + QPoint(-20, 10), 5000);
        const QRect last = extra->frameGeometry();
        CloseWindow();
        QCOMPARE(TWindowPlace::Kept(Key(spectrum)), last);
        OpenWindow(true);
        QWidget* again = spectrum ? program.Views->Spectrum() : Open(false);
        QVERIFY(again != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(again->isVisible(), 5000);  // the spectrum with the window
        WaitSettled(again);
        QCOMPARE(again->frameGeometry(), last);
    }

    // A kept place on a screen that is gone, or larger than this one: the
    // window comes back whole inside the screen, as near to it as it allows.
    void keptPlaceOffTheScreenComesBack_data() {
        QTest::addColumn<bool>("spectrum");
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QRect>("inside");  // on the 1024 x 768 screen, without frames
        QTest::newRow("spectrum on a monitor gone right")
            << true << QRect(3000, 2000, 608, 260) << QRect(416, 508, 608, 260);
        QTest::newRow("spectrum on a monitor gone left")
            << true << QRect(-1500, 100, 650, 300) << QRect(0, 100, 650, 300);
        QTest::newRow("spectrum larger than this screen")
            << true << QRect(100, 50, 1400, 900) << QRect(0, 0, 1024, 768);
        QTest::newRow("values on a monitor gone right")
            << false << QRect(1900, 1000, 520, 420) << QRect(504, 348, 520, 420);
    }
    void keptPlaceOffTheScreenComesBack() {
        QFETCH(bool, spectrum);
        QFETCH(QRect, kept);
        QFETCH(QRect, inside);
        CloseWindow();
        TOptions().setValue(Key(spectrum), kept);
        OpenWindow(true);
        QWidget* extra = Open(spectrum);
        WaitSettled(extra);
        QVERIFY2(Available().contains(extra->frameGeometry()),
                 qPrintable(Shown(extra->frameGeometry())));
        if (QGuiApplication::platformName() == "offscreen")
            QCOMPARE(extra->frameGeometry(), inside);
    }
};

QTEST_MAIN(TestWindowPlace)
#include "test_window_place.moc"
