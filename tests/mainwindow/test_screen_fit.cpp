// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFrame>
#include <QScreen>
#include <QtTest>

#include "blocbtn/BlocBtn.h"
#include "mainwindow/ScreenFit.h"
#include "mainwindow/U_Palvo.h"
#include "tests/mainwindow/WindowTestCase.h"

// The window on screens of every size: its place and size worked out for a
// screen, then the real window on the screen the test runs on.
class TestScreenFit final : public WindowTestCase {
    Q_OBJECT

    // The panel's controls, each inside `area` (global coordinates).
    void CheckPanelInside(const QRect& area) {
        const QList<QWidget*> controls =
            window->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(controls.size() > 30);
        for (const QWidget* control : controls) {
            const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(area.contains(global), qPrintable(QString("%1 at %2,%3 %4x%5 outside")
                                                           .arg(control->objectName())
                                                           .arg(global.x())
                                                           .arg(global.y())
                                                           .arg(global.width())
                                                           .arg(global.height())));
            // Whole: not cut by the panel's own edge either.
            QVERIFY(window->Panel1->contentsRect().contains(control->geometry()));
        }
    }

    // The window inside the screen's available area at no less than its
    // minimum size; on a screen, with a window manager's frame settled.
    bool Placed() const {
        const QRect frame = window->frameGeometry();
        return window->screen()->availableGeometry().contains(frame) &&
               frame.width() >= window->minimumWidth() && frame.height() >= window->minimumHeight();
    }
    void WaitPlaced() {
        QTRY_VERIFY2_WITH_TIMEOUT(Placed(), qPrintable(Shown(window->frameGeometry())), 10000);
        if (QGuiApplication::platformName() != "xcb") return;
        QTest::qWait(1000);  // a frame that comes late is fitted again
        QVERIFY2(Placed(), qPrintable(Shown(window->frameGeometry())));
    }
    static QString Shown(const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

private slots:
    // Worked by hand from the rule: keep the design where it fits; else move
    // it in; where the area is smaller, take the area's size down to the
    // minimum, and at the minimum keep the top-left corner in view.
    void fitOuterRect_data() {
        QTest::addColumn<QRect>("design");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("fitted");
        const QRect design(215, 154, 611, 512);
        const QSize minimum(215, 512);
        QTest::newRow("fits: unchanged") << design << QRect(0, 0, 1024, 768) << minimum << design;
        QTest::newRow("fits exactly at the edges")
            << design << QRect(215, 154, 611, 512) << minimum << design;
        QTest::newRow("1024 x 600: moved up")
            << design << QRect(0, 0, 1024, 600) << minimum << QRect(215, 88, 611, 512);
        QTest::newRow("800 x 600: moved left and up")
            << design << QRect(0, 0, 800, 600) << minimum << QRect(189, 88, 611, 512);
        QTest::newRow("a task bar above and one at the left")
            << design << QRect(300, 30, 724, 570) << minimum << QRect(300, 88, 611, 512);
        QTest::newRow("the second of two screens")
            << design << QRect(1920, 0, 1280, 1024) << minimum << QRect(1920, 154, 611, 512);
        QTest::newRow("a screen left of the first")
            << design << QRect(-800, 0, 800, 600) << minimum << QRect(-611, 88, 611, 512);
        QTest::newRow("narrower than the design: as wide as the area")
            << design << QRect(0, 0, 500, 768) << minimum << QRect(0, 154, 500, 512);
        QTest::newRow("lower than the design: as tall as the area")
            << design << QRect(0, 0, 1024, 500) << QSize(215, 480) << QRect(215, 0, 611, 500);
        QTest::newRow("both: the whole area")
            << design << QRect(10, 20, 400, 500) << QSize(215, 480) << QRect(10, 20, 400, 500);
        QTest::newRow("lower than the minimum: the minimum from the top")
            << design << QRect(0, 0, 640, 400) << minimum << QRect(29, 0, 611, 512);
        QTest::newRow("narrower than the minimum")
            << design << QRect(50, 0, 200, 768) << minimum << QRect(50, 154, 215, 512);
    }
    void fitOuterRect() {
        QFETCH(QRect, design);
        QFETCH(QRect, available);
        QFETCH(QSize, minimum);
        QFETCH(QRect, fitted);
        QCOMPARE(FitOuterRect(design, available, minimum), fitted);
    }

    void minimumSizeKeepsThePanelWhole() {
        WaitPlaced();
        const QSize minimum = window->minimumSize();
        QCOMPARE(minimum.width(), TPalvos::PanelWidth);
        // The menu bar, then the lowest control: the restore row, 20 high at
        // 456, inside the bevel.
        QCOMPARE(minimum.height(),
                 window->MenuBarHeight() + 456 + 20 + window->Panel1->frameWidth());
        window->resize(100, 100);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), minimum, 10000);
        const int bar = window->MenuBarHeight();
        QCOMPARE(window->Panel1->geometry(),
                 QRect(0, bar, minimum.width(), minimum.height() - bar));
        CheckPanelInside(
            window->Panel1->rect().translated(window->Panel1->mapToGlobal(QPoint(0, 0))));
    }

    // The window as it is shown on the screen this test runs on.
    void windowFitsTheScreen() {
        const QRect available = window->screen()->availableGeometry();
        const QRect design(215, 154, 611, 512 + window->MenuBarHeight());
        WaitPlaced();
        if (available.contains(design)) QCOMPARE(window->frameGeometry(), design);
        // The design's size wherever the screen has room for it.
        if (available.width() >= design.width())
            QCOMPARE(window->frameGeometry().width(), design.width());
        if (available.height() >= design.height())
            QCOMPARE(window->frameGeometry().height(), design.height());
        CheckPanelInside(available);
        qInfo("screen %dx%d available %d,%d %dx%d, scale %g: window %d,%d %dx%d",
              window->screen()->geometry().width(), window->screen()->geometry().height(),
              available.x(), available.y(), available.width(), available.height(),
              window->devicePixelRatioF(), window->frameGeometry().x(), window->frameGeometry().y(),
              window->frameGeometry().width(), window->frameGeometry().height());
    }
};

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
