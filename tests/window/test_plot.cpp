/*
 * Checks the wave drawing against worked pixel values. CurveVertices gives the polyline, and
 * Render draws DrawWave into a silver image at a chosen device pixel ratio. The tests compare
 * vertices, single pixels, colour counts and the ratio-two image against the ratio-one image. The
 * design geometry is 603 × 485 with a 207-wide panel, so the drawing area is 396 wide, the
 * vertical axis is at x = 198 and the horizontal axis at y = 242. Both data-driven tests take
 * their rows from AddCurveSettings, which needs TAmplitudes registered as a meta-type.
 */
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "Canvas.h"
#include "WavePlot.h"

namespace {

TAmplitudes InitialSetting() {
    TAmplitudes a;
    const double sines[] = {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
    // Harmonic n takes sines[n - 1], so only indices 1, 3, 5 and 7 are non-zero. Every other index
    // keeps its value from a default TAmplitudes.
    for (int n = 1; n <= 8; ++n) a[n] = sines[n - 1];
    return a;
}

// The design-time client area: 603 × 485 with the 207-wide panel, 512 outer.
TPlotGeometry DesignSize() {
    return {603, 485, 207, 512};
}

// At a device pixel ratio r the image holds r × r device pixels per logical one.
QImage Render(const TAmplitudes& a, const TPlotGeometry& g, int ratio = 1) {
    // The image is ratio times larger each way, while setDevicePixelRatio keeps the painter in
    // logical coordinates. At ratio 2 the 603 × 485 geometry gives 1206 × 970 device pixels.
    QImage image(g.W * ratio, g.H * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Filling first makes every pixel the drawing leaves untouched compare equal to Silver.
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    TCanvas canvas(painter);
    DrawWave(canvas, a, g);
    return image;
}

// qRgb sets alpha to 255, which is what pixel() returns for a Format_RGB32 image, so exact
// comparison works.
const QRgb Red = qRgb(255, 0, 0);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Silver = qRgb(192, 192, 192);

// Counts exact matches over every pixel. It is used to show that no black curve pixel was drawn
// anywhere.
int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

// Settings whose curves climb gently, steeply, and in jumps of many pixels per column.
void AddCurveSettings() {
    // Each row carries one TAmplitudes, fetched by the two ratio-two tests through their _data
    // slots.
    QTest::addColumn<TAmplitudes>("amplitudes");
    QTest::newRow("initial setting") << InitialSetting();
    TAmplitudes steep;
    steep[16] = 2.0;
    QTest::newRow("cosine of 8 F alone") << steep;
    TAmplitudes all;
    // k % 3 cycles 1, 2, 0, so the amplitudes repeat 0.7, 1.4, 0 across indices 1 to 16; for
    // example, k = 5 gives 1.4 and k = 6 gives 0.
    for (int k = 1; k <= 16; ++k) all[k] = (k % 3) * 0.7;
    QTest::newRow("every harmonic") << all;
}

}  // namespace

// Lets QTest data columns and QFETCH carry TAmplitudes values.
Q_DECLARE_METATYPE(TAmplitudes)

class TestPlot final : public QObject {
    Q_OBJECT

private slots:
    void initialCurvePassesThroughWorkedPoints() {
        const QVector<QPoint> v = CurveVertices(InitialSetting(), DesignSize());
        // v[0] is the pen start, so the vertex at column x is v[1 + x] from here on.
        QCOMPARE(v.size(), 1 + 397);  // pen start, then x = 0 .. 396
        QCOMPARE(v.first(), QPoint(0, 242));
        QCOMPARE(v.last(), QPoint(396, 242));
        const QPoint expected[] = {{0, 242},   {50, 285},  {99, 242},  {148, 199},
                                   {198, 242}, {247, 285}, {297, 242}, {396, 242}};
        for (const QPoint& p : expected) QCOMPARE(v[1 + p.x()], p);

        const QImage image = Render(InitialSetting(), DesignSize());
        // Every vertex but the last is drawn black; a line leaves out its end,
        // so the last one keeps the red of the axis under it.
        for (const QPoint& p : expected) {
            if (p.x() == 396) continue;
            QCOMPARE(image.pixel(p), Black);
        }
        QCOMPARE(image.pixel(396, 242), Red);
    }

    void axesCrossInTheMiddleOfTheDrawingArea() {
        // With zero amplitudes the curve covers the horizontal axis left of x = 397. The axis is
        // therefore checked only at 397, 500 and 602, and the vertical axis x = 198 only above and
        // below row 242.
        const QImage image = Render(TAmplitudes{}, DesignSize());
        for (int y : {0, 100, 241, 243, 484}) QCOMPARE(image.pixel(198, y), Red);
        for (int x : {397, 500, 602}) QCOMPARE(image.pixel(x, 242), Red);
        // The silver neighbours show that each axis is one pixel wide.
        QCOMPARE(image.pixel(197, 100), Silver);
        QCOMPARE(image.pixel(500, 241), Silver);
    }

    void flatCurveWhenAllAmplitudesAreZero() {
        const QVector<QPoint> v = CurveVertices(TAmplitudes{}, DesignSize());
        for (const QPoint& p : v) QCOMPARE(p.y(), 242);
        const QImage image = Render(TAmplitudes{}, DesignSize());
        // The loop stops before 396 because the line leaves out its last vertex, which keeps the
        // axis red.
        for (int x = 0; x < 396; ++x) QCOMPARE(image.pixel(x, 242), Black);
    }

    void cosineAloneStartsOffTheAxis() {
        TAmplitudes a;
        a[9] = 2.0;
        // 242 + 2 × 242 ÷ 8 = 302.5, rounded to the even 302.
        QCOMPARE(CurveVertices(a, DesignSize()).first(), QPoint(0, 302));
        // CurveY with 242 and 0.0 must round the same way as the first vertex.
        QCOMPARE(CurveY(a, 242, 0.0), 302);
    }

    void noCurveInANarrowDrawingArea_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("axisX");
        QTest::newRow("narrower than the panel") << 150 << -28;  // (150 - 207) ÷ 2 truncates
        // 208 leaves one pixel beside the panel with the vertical axis at 0, and 207 leaves none.
        QTest::newRow("one pixel wide: cx = 0") << 208 << 0;
        QTest::newRow("no pixel wide") << 207 << 0;
    }
    void noCurveInANarrowDrawingArea() {
        QFETCH(int, width);
        QFETCH(int, axisX);
        const TPlotGeometry g{width, 485, 207, 512};
        // Every one of these widths yields no vertices, so the image must hold no black pixel
        // either.
        QVERIFY(CurveVertices(InitialSetting(), g).isEmpty());
        const QImage image = Render(InitialSetting(), g);
        QCOMPARE(Count(image, Black), 0);
        // The horizontal axis still reaches the last column, width - 1.
        QCOMPARE(image.pixel(width - 1, 242), Red);
        // A negative axis x lies outside the image, so the vertical axis is checked only when
        // axisX >= 0.
        if (axisX >= 0) QCOMPARE(image.pixel(axisX, 10), Red);
    }

    void curveIsUnbrokenAtRatioTwo_data() { AddCurveSettings(); }
    void curveIsUnbrokenAtRatioTwo() {
        QFETCH(TAmplitudes, amplitudes);
        const QImage image = Render(amplitudes, DesignSize(), 2);
        const QVector<QPoint> v = CurveVertices(amplitudes, DesignSize());
        // From the first vertex to the last (left out), every device column
        // holds one unbroken run of black that touches the run before it.
        int previousTop = -1;
        int previousBottom = -1;
        // Device columns start at twice the first real vertex's x, v[1], and stop before twice the
        // last's, because the line leaves out its end.
        for (int column = 2 * v[1].x(); column < 2 * v.last().x(); ++column) {
            int top = -1;
            int bottom = -1;
            int count = 0;
            for (int row = 0; row < image.height(); ++row) {
                if (image.pixel(column, row) != Black) continue;
                if (top < 0) top = row;
                bottom = row;
                ++count;
            }
            const QString where = QString("device column %1").arg(column);
            QVERIFY2(count > 0, qPrintable(where + " has no curve"));
            // One contiguous run means the count equals the inclusive span; for example, rows 10
            // to 13 must give a count of 4.
            QVERIFY2(count == bottom - top + 1, qPrintable(where + " has a hole"));
            if (previousTop >= 0) {
                // Runs in neighbouring columns must overlap or lie within one row of each other,
                // so the curve has no vertical gap between columns.
                QVERIFY2(top <= previousBottom + 1 && bottom >= previousTop - 1,
                         qPrintable(where + " does not touch the column before"));
            }
            previousTop = top;
            previousBottom = bottom;
        }
    }

    void ratioTwoDoublesEveryPixel_data() { AddCurveSettings(); }
    void ratioTwoDoublesEveryPixel() {
        // The axes and the curve one logical pixel wide: each pixel at ratio 1
        // becomes a 2 × 2 block of the same colour.
        QFETCH(TAmplitudes, amplitudes);
        const QImage single = Render(amplitudes, DesignSize(), 1);
        const QImage doubled = Render(amplitudes, DesignSize(), 2);
        for (int y = 0; y < doubled.height(); ++y) {
            for (int x = 0; x < doubled.width(); ++x) {
                // Integer division maps device pixel (x, y) to logical pixel (x / 2, y / 2); for
                // example, (5, 8) maps to (2, 4).
                if (doubled.pixel(x, y) == single.pixel(x / 2, y / 2)) continue;
                QFAIL(qPrintable(QString("device pixel %1, %2").arg(x).arg(y)));
            }
        }
    }

    void linesLeaveOutTheirLastPoint() {
        // From (0, 0) to (3, 6) y changes by six, so six pixels are drawn without the end. A
        // zero-length line draws none.
        const QVector<QPoint> pixels = TCanvas::LinePixels({0, 0}, {3, 6});
        QCOMPARE(pixels.size(), 6);
        QCOMPARE(pixels.first(), QPoint(0, 0));
        QVERIFY(!pixels.contains(QPoint(3, 6)));
        QVERIFY(TCanvas::LinePixels({5, 5}, {5, 5}).isEmpty());
    }
};

// Supplies main() and runs each private slot as a test.
QTEST_MAIN(TestPlot)
#include "test_plot.moc"
