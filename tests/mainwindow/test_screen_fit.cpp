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

    // An extra window beside the main one, worked by hand: right of the
    // main window, else left of it; else, of the places beside it or left
    // of the panel, level with its top, below or above it (each moved into
    // the area), the one covering the least of the panel, then of the other
    // extra windows, then of the main window. The spectrum is 608 x 260 at
    // least 576 x 220, the values 420 x 300 at least 380 x 280; the main
    // window is 611 x 535 with its panel, 207 x 512, at its right edge.
    void placeBeside_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QVector<QRect>>("others");
        QTest::addColumn<QRect>("placed");
        const QSize spectrum(608, 260);
        const QSize spectrumLeast(576, 220);
        const QSize values(420, 300);
        const QSize valuesLeast(380, 280);
        const QRect design(215, 154, 611, 535);
        QTest::newRow("1920 x 1080: right of the main window")
            << spectrum << spectrumLeast << design << QRect(0, 0, 1920, 1080) << QVector<QRect>{}
            << QRect(834, 154, 608, 260);
        QTest::newRow("no room right of it: left of it")
            << spectrum << spectrumLeast << QRect(1000, 154, 611, 535) << QRect(0, 0, 1920, 1080)
            << QVector<QRect>{} << QRect(384, 154, 608, 260);
        // Left of the panel at the screen's left edge, level with the top of
        // the main window (102 180 pixels of it covered), below it (58 557)
        // or above it: 41 658.
        QTest::newRow("1280 x 800: the screen's top left, clear of the panel")
            << spectrum << spectrumLeast << design << QRect(0, 0, 1280, 800) << QVector<QRect>{}
            << QRect(0, 0, 608, 260);
        QTest::newRow("1280 x 800: the values fit right of the main window")
            << values << valuesLeast << design << QRect(0, 0, 1280, 800) << QVector<QRect>{}
            << QRect(834, 154, 420, 300);
        const QRect moved(215, 65, 611, 535);  // the main window fitted to 1024 x 600
        QTest::newRow("1024 x 600: the screen's top left")
            << spectrum << spectrumLeast << moved << QRect(0, 0, 1024, 600) << QVector<QRect>{}
            << QRect(0, 0, 608, 260);
        // Level with the main window's top the spectrum would cover 81 900
        // pixels, at 191 (up to the panel) 81 315; below: none of it.
        QTest::newRow("1024 x 600: the values below the spectrum")
            << values << valuesLeast << moved << QRect(0, 0, 1024, 600)
            << QVector<QRect>{QRect(0, 0, 608, 260)} << QRect(0, 300, 420, 300);
        // 596 pixels left of the panel at 604: 4 columns of the panel
        // covered at full width, none at 596.
        QTest::newRow("made narrower to leave the panel clear")
            << spectrum << spectrumLeast << QRect(200, 65, 611, 535) << QRect(0, 0, 1024, 600)
            << QVector<QRect>{} << QRect(0, 0, 596, 260);
        // 1280 x 800 at scale 2: the main window at its minimum height from
        // the top, its panel at 433; 175 of the panel's 207 columns covered
        // at the screen's left edge over 237 rows from the top, over 260 lower.
        QTest::newRow("640 x 400: as little of the panel as can be")
            << spectrum << spectrumLeast << QRect(29, 0, 611, 500) << QRect(0, 0, 640, 400)
            << QVector<QRect>{} << QRect(0, 0, 608, 260);
        QTest::newRow("narrower than its minimum: the minimum at the left edge")
            << spectrum << spectrumLeast << QRect(0, 0, 500, 500) << QRect(0, 0, 500, 300)
            << QVector<QRect>{} << QRect(0, 0, 576, 260);
        QTest::newRow("a tall second screen: below the main window, at the right edge")
            << spectrum << spectrumLeast << QRect(2135, 154, 611, 535) << QRect(1920, 0, 1280, 1024)
            << QVector<QRect>{} << QRect(2592, 697, 608, 260);
    }
    void placeBeside() {
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(QRect, main);
        QFETCH(QRect, available);
        QFETCH(QVector<QRect>, others);
        QFETCH(QRect, placed);
        TBesideRoom room;
        room.main = main;
        // The panel: the right 207 columns, below a menu bar of 23.
        room.panel = QRect(main.right() - 206, main.top() + 23, 207, main.height() - 23);
        room.available = available;
        room.others = others;
        QCOMPARE(PlaceBeside(size, minimum, room), placed);
    }

    // A remembered place brought into the screen it mostly lies on, or onto
    // the main window's when its own is gone, as the main window is fitted.
    void broughtInside_data() {
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QVector<QRect>>("areas");
        QTest::addColumn<QRect>("inside");
        const QRect first(0, 0, 1280, 800);
        const QRect second(1280, 0, 1920, 1080);
        QTest::newRow("inside: unchanged")
            << QRect(100, 100, 608, 281) << QVector<QRect>{first} << QRect(100, 100, 608, 281);
        QTest::newRow("past the right edge: moved in")
            << QRect(900, 100, 608, 281) << QVector<QRect>{first} << QRect(672, 100, 608, 281);
        QTest::newRow("its screen gone: onto the main window's")
            << QRect(2000, 300, 608, 281) << QVector<QRect>{first} << QRect(672, 300, 608, 281);
        QTest::newRow("its screen still there: unchanged")
            << QRect(2000, 300, 608, 281) << QVector<QRect>{first, second}
            << QRect(2000, 300, 608, 281);
        QTest::newRow("mostly on the second screen: onto it")
            << QRect(1100, 100, 608, 281) << QVector<QRect>{first, second}
            << QRect(1280, 100, 608, 281);
        QTest::newRow("a smaller screen: the whole area")
            << QRect(0, 0, 1200, 900) << QVector<QRect>{QRect(0, 0, 1024, 600)}
            << QRect(0, 0, 1024, 600);
        QTest::newRow("above a task bar at the top")
            << QRect(100, -50, 608, 281) << QVector<QRect>{QRect(0, 30, 1024, 570)}
            << QRect(100, 30, 608, 281);
    }
    void broughtInside() {
        QFETCH(QRect, kept);
        QFETCH(QVector<QRect>, areas);
        QFETCH(QRect, inside);
        QCOMPARE(BroughtInside(kept, areas, areas.first(), QSize(576, 241)), inside);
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
