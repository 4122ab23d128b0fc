// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "controls/Canvas.h"
#include "mainwindow/WavePlot.h"

namespace {

TAmplitudes InitialSetting() {
    TAmplitudes a;
    const double sines[] = {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
    for (int n = 1; n <= 8; ++n) a[n] = sines[n - 1];
    return a;
}

// The design-time client area: 603 × 485 with the 207-wide panel, 512 outer.
TPlotGeometry DesignSize() {
    return {603, 485, 207, 512};
}

// At a device pixel ratio r the image holds r × r device pixels per logical one.
QImage Render(const TAmplitudes& a, const TPlotGeometry& g, int ratio = 1,
              const TPlotOptions& options = {}, const QFont& font = QFont()) {
    QImage image(g.W * ratio, g.H * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    painter.setFont(font);
    TCanvas canvas(painter);
    DrawWave(canvas, a, g, options);
    return image;
}

// The curve's row at column x from the formula alone: the middle row plus
// each harmonic's term scaled by cy / 8, over two periods from x = 0 to 2·cx,
// rounded half to even.
int ExpectedRow(const TAmplitudes& a, const TPlotGeometry& g, int x) {
    const int cx = (g.W - g.P) / 2;
    const int cy = g.H / 2;
    const double phi = static_cast<double>(2 * (x - cx)) * M_PI / cx;
    double y = cy;
    for (int n = 1; n <= 8; ++n)
        y = y + (std::sin(n * phi) * a[n] + std::cos(n * phi) * a[8 + n]) * cy / 8;
    return static_cast<int>(std::nearbyint(y));
}

const QRgb Red = qRgb(255, 0, 0);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Silver = qRgb(192, 192, 192);

int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

// Settings whose curves climb gently, steeply, and in jumps of many pixels per column.
void AddCurveSettings() {
    QTest::addColumn<TAmplitudes>("amplitudes");
    QTest::newRow("initial setting") << InitialSetting();
    TAmplitudes steep;
    steep[16] = 2.0;
    QTest::newRow("cosine of 8 F alone") << steep;
    TAmplitudes all;
    for (int k = 1; k <= 16; ++k) all[k] = (k % 3) * 0.7;
    QTest::newRow("every harmonic") << all;
}

// How thick the curve of one colour is at each of its pixels, in device
// pixels, within device columns from .. to − 1: with h and v the lengths of
// the runs of that colour through the pixel across and down, a straight band
// t thick at any slope has 1/h² + 1/v² = 1/t².
std::vector<double> Thicknesses(const QImage& image, QRgb colour, int from, int to) {
    const auto is = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               image.pixel(x, y) == colour;
    };
    std::vector<double> t;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = from; x < to; ++x) {
            if (!is(x, y)) continue;
            int h = 1;
            while (is(x - h, y)) ++h;
            for (int k = 1; is(x + k, y); ++k) ++h;
            int v = 1;
            while (is(x, y - v)) ++v;
            for (int k = 1; is(x, y + k); ++k) ++v;
            t.push_back(1 / std::sqrt(1.0 / (h * h) + 1.0 / (v * v)));
        }
    }
    std::sort(t.begin(), t.end());
    return t;
}

}  // namespace

Q_DECLARE_METATYPE(TAmplitudes)

class TestPlot final : public QObject {
    Q_OBJECT

private slots:
    // The scale's numbers are written the way the language shown writes
    // them; French unless a case says otherwise.
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void initialCurvePassesThroughWorkedPoints() {
        const QVector<QPoint> v = CurveVertices(InitialSetting(), DesignSize());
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
        const QImage image = Render(TAmplitudes{}, DesignSize());
        for (int y : {0, 100, 241, 243, 484}) QCOMPARE(image.pixel(198, y), Red);
        for (int x : {397, 500, 602}) QCOMPARE(image.pixel(x, 242), Red);
        QCOMPARE(image.pixel(197, 100), Silver);
        QCOMPARE(image.pixel(500, 241), Silver);
    }

    void flatCurveWhenAllAmplitudesAreZero() {
        const QVector<QPoint> v = CurveVertices(TAmplitudes{}, DesignSize());
        for (const QPoint& p : v) QCOMPARE(p.y(), 242);
        const QImage image = Render(TAmplitudes{}, DesignSize());
        for (int x = 0; x < 396; ++x) QCOMPARE(image.pixel(x, 242), Black);
    }

    void cosineAloneStartsOffTheAxis() {
        TAmplitudes a;
        a[9] = 2.0;
        // 242 + 2 × 242 ÷ 8 = 302.5, rounded to the even 302.
        QCOMPARE(CurveVertices(a, DesignSize()).first(), QPoint(0, 302));
        QCOMPARE(CurveY(a, 242, 0.0), 302);
    }

    void noCurveInANarrowDrawingArea_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("axisX");
        QTest::newRow("narrower than the panel") << 150 << -28;  // (150 - 207) ÷ 2 truncates
        QTest::newRow("one pixel wide: cx = 0") << 208 << 0;
        QTest::newRow("no pixel wide") << 207 << 0;
    }
    void noCurveInANarrowDrawingArea() {
        QFETCH(int, width);
        QFETCH(int, axisX);
        const TPlotGeometry g{width, 485, 207, 512};
        QVERIFY(CurveVertices(InitialSetting(), g).isEmpty());
        const QImage image = Render(InitialSetting(), g);
        QCOMPARE(Count(image, Black), 0);
        QCOMPARE(image.pixel(width - 1, 242), Red);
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
            QVERIFY2(count == bottom - top + 1, qPrintable(where + " has a hole"));
            if (previousTop >= 0) {
                QVERIFY2(top <= previousBottom + 1 && bottom >= previousTop - 1,
                         qPrintable(where + " does not touch the column before"));
            }
            previousTop = top;
            previousBottom = bottom;
        }
    }

    void ratioTwoFollowsTheCurveAtEveryDeviceColumn_data() { AddCurveSettings(); }
    void ratioTwoFollowsTheCurveAtEveryDeviceColumn() {
        // The axes, one logical pixel wide, become blocks of 2 x 2 device
        // pixels; the curve, evaluated at every device column and two device
        // columns wide, stays within a logical pixel of the curve at ratio 1
        // and is smoother than its steps.
        QFETCH(TAmplitudes, amplitudes);
        const TPlotGeometry g = DesignSize();
        const QImage single = Render(amplitudes, g, 1);
        const QImage doubled = Render(amplitudes, g, 2);
        const int N = g.W - g.P;
        // Right of the curve, and along the vertical axis away from it.
        for (int x = N; x < g.W; ++x) {
            QCOMPARE(single.pixel(x, 242), Red);
            for (int d = 0; d < 4; ++d)
                QCOMPARE(doubled.pixel(2 * x + d % 2, 2 * 242 + d / 2), Red);
        }
        const int low = std::min(ExpectedRow(amplitudes, g, 197), ExpectedRow(amplitudes, g, 199));
        const int high = std::max(ExpectedRow(amplitudes, g, 197), ExpectedRow(amplitudes, g, 199));
        for (int y = 0; y < g.H; ++y) {
            if (y >= low - 2 && y <= high + 2) continue;
            QCOMPARE(single.pixel(198, y), Red);
            for (int d = 0; d < 4; ++d)
                QCOMPARE(doubled.pixel(2 * 198 + d % 2, 2 * y + d / 2), Red);
        }
        int halfSteps = 0;
        for (int column = 0; column < 2 * N - 1; ++column) {
            int top = -1;
            for (int row = 0; row < doubled.height() && top < 0; ++row)
                if (doubled.pixel(column, row) == Black) top = row;
            QVERIFY2(top >= 0, qPrintable(QString("device column %1 has no curve").arg(column)));
            const int expected = ExpectedRow(amplitudes, g, column / 2);
            const int nextExpected = ExpectedRow(amplitudes, g, column / 2 + 1);
            // A device column also carries the one before it.
            const int previousExpected = ExpectedRow(amplitudes, g, std::max(0, column - 1) / 2);
            QVERIFY2(top >= 2 * std::min({previousExpected, expected, nextExpected}) - 2 &&
                         top <= 2 * std::max(expected, nextExpected) + 2,
                     qPrintable(QString("device column %1 at row %2").arg(column).arg(top)));
            halfSteps += top % 2;
        }
        // Rows at odd device rows: the curve moves by device pixels, not by
        // blocks of two (a flat curve has none).
        if (amplitudes.values() != TAmplitudes{}.values()) QVERIFY(halfSteps > 0);
    }

    void sumIsAsThickAsTheHarmonicsAtEveryScale_data() {
        QTest::addColumn<TAmplitudes>("amplitudes");
        QTest::addColumn<int>("ratio");
        TAmplitudes steep;
        steep[16] = 2.0;
        steep[1] = 0.5;
        TAmplitudes all;
        for (int k = 1; k <= 16; ++k) all[k] = (k % 3) * 0.7;
        for (const int ratio : {2, 3}) {
            QTest::addRow("initial setting, scale %d", ratio) << InitialSetting() << ratio;
            QTest::addRow("steep 8F, scale %d", ratio) << steep << ratio;
            QTest::addRow("every harmonic, scale %d", ratio) << all << ratio;
        }
    }
    void sumIsAsThickAsTheHarmonicsAtEveryScale() {
        // A band one logical pixel thick everywhere: however steep, no pixel
        // of the sum is thinner than the diagonal of a ratio × ratio block,
        // and the sum is not thinner than the separate harmonics beneath it.
        QFETCH(TAmplitudes, amplitudes);
        QFETCH(int, ratio);
        const TPlotGeometry g = DesignSize();
        const int D = (g.W - g.P) * ratio;
        // Away from the ends, where the curve is cut off.
        const int from = 2 * ratio;
        const int to = D - 2 * ratio;
        TPlotOptions harmonics;
        harmonics.Harmonics = true;
        const QImage image = Render(amplitudes, g, ratio, harmonics);
        const std::vector<double> sum = Thicknesses(image, Black, from, to);
        QVERIFY(!sum.empty());
        qInfo("sum: thinnest %.2f, median %.2f device pixels", sum.front(), sum[sum.size() / 2]);
        QVERIFY2(sum.front() >= ratio / std::sqrt(2.0) - 1e-9,
                 qPrintable(QString("the sum is %1 device pixels thin").arg(sum.front())));
        // Each harmonic's own colour: the colours of many pixels other than
        // the silver, the red axes and the black sum.
        QHash<QRgb, int> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < to; ++x) ++colours[image.pixel(x, y)];
        int curves = 0;
        for (auto c = colours.cbegin(); c != colours.cend(); ++c) {
            if (c.key() == Black || c.key() == Red || c.key() == Silver || c.value() < 300)
                continue;
            const std::vector<double> harmonic = Thicknesses(image, c.key(), from, to);
            ++curves;
            QVERIFY2(sum[sum.size() / 2] >= harmonic[harmonic.size() / 2],
                     qPrintable(QString("a harmonic is %1 device pixels thick, the sum %2")
                                    .arg(harmonic[harmonic.size() / 2])
                                    .arg(sum[sum.size() / 2])));
        }
        QVERIFY(curves >= 2);
    }

    void upwardMirrorsEveryVertex_data() {
        AddCurveSettings();
        TAmplitudes cosine;
        cosine[9] = 2.0;
        QTest::newRow("cosine of F alone") << cosine;
        QTest::newRow("silence") << TAmplitudes{};
    }
    void upwardMirrorsEveryVertex() {
        QFETCH(TAmplitudes, amplitudes);
        const TPlotGeometry g = DesignSize();
        TPlotOptions upward;
        upward.Upward = true;
        const QVector<QPoint> v = CurveVertices(amplitudes, g, upward);
        QCOMPARE(v.size(), 1 + 397);
        for (int x = 0; x <= 396; ++x)
            QCOMPARE(v[1 + x], QPoint(x, 2 * 242 - ExpectedRow(amplitudes, g, x)));
        // Drawn: the same picture as the described one turned over about row
        // 242, but for the vertical axis, which is not symmetric (to the
        // outer height), and rows 0 and 484, which meet beyond the edge.
        const QImage plain = Render(amplitudes, g);
        const QImage turned = Render(amplitudes, g, 1, upward);
        for (int y = 1; y < 484; ++y)
            for (int x = 0; x < 396; ++x)
                if (x != 198 && turned.pixel(x, y) != plain.pixel(x, 484 - y))
                    QFAIL(qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
    }

    void clippedPartsRunRedAlongFullScale() {
        TAmplitudes loud;
        for (int k = 1; k <= 16; ++k) loud[k] = 2.0;
        const TPlotGeometry g = DesignSize();
        const QImage image = Render(loud, g);
        int clippedColumns = 0;
        for (int x = 0; x < 396; ++x) {
            const int row = ExpectedRow(loud, g, x);
            const bool beyond = row < 0 || row > 484;
            if (!beyond) continue;
            ++clippedColumns;
            const int line = row < 0 ? 0 : 483;
            QCOMPARE(image.pixel(x, line), qRgb(220, 0, 0));
            QCOMPARE(image.pixel(x, line + 1), qRgb(220, 0, 0));
        }
        QVERIFY(clippedColumns > 0);
        // Within full scale nothing is marked.
        QCOMPARE(Count(Render(InitialSetting(), g), qRgb(220, 0, 0)), 0);
    }

    void timeLabelsFollowTheFrequency_data() {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("places");
        // Two periods over 2·cx = 396 pixels: 4,545 ms at 440 Hz, a tick each
        // ms at 198 × 440 / 1000 = 87,12 pixels; 666,7 µs at 3000 Hz, a
        // tick each 100 µs at 59,4 pixels.
        QTest::newRow("440 Hz") << 440 << QStringList{"0", "1 ms", "2 ms", "3 ms", "4 ms"}
                                << QList<int>{0, 87, 174, 261, 348};
        QTest::newRow("3000 Hz") << 3000 << QStringList{"0",      "100 µs", "200 µs", "300 µs",
                                                        "400 µs", "500 µs", "600 µs"}
                                 << QList<int>{0, 59, 119, 178, 238, 297, 356};
        QTest::newRow("20 Hz") << 20
                               << QStringList{"0", "20 ms", "40 ms", "60 ms", "80 ms", "100 ms"}
                               << QList<int>{0, 79, 158, 238, 317, 396};
        QTest::newRow("1500 Hz") << 1500 << QStringList{"0",      "0,2 ms", "0,4 ms", "0,6 ms",
                                                        "0,8 ms", "1 ms",   "1,2 ms"}
                                 << QList<int>{0, 59, 119, 178, 238, 297, 356};
    }
    void timeLabelsFollowTheFrequency() {
        QFETCH(int, frequency);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, places);
        const QVector<TScaleMark> marks = TimeMarks(frequency, 198);
        QStringList texts;
        QList<int> at;
        for (const TScaleMark& m : marks) {
            texts << m.text;
            at << m.at;
        }
        QCOMPARE(texts, labels);
        QCOMPARE(at, places);
    }

    void amplitudeLabelsFollowTheOrientation() {
        QStringList down;
        QStringList up;
        QList<int> rows;
        for (const TScaleMark& m : AmplitudeMarks(242, false)) {
            down << m.text;
            rows << m.at;
        }
        for (const TScaleMark& m : AmplitudeMarks(242, true)) up << m.text;
        // Full scale is where the sum reaches the top row or row 2·cy.
        QCOMPARE(rows, QList<int>({0, 121, 242, 363, 484}));
        QCOMPARE(down, QStringList({"-1", "-0,5", "0", "0,5", "1"}));
        QCOMPARE(up, QStringList({"1", "0,5", "0", "-0,5", "-1"}));

        // In English, with a decimal point.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QStringList english;
        for (const TScaleMark& m : AmplitudeMarks(242, false)) english << m.text;
        QCOMPARE(english, QStringList({"-1", "-0.5", "0", "0.5", "1"}));
        QCOMPARE(TimeMarks(1500, 198).value(1).text, QString("0.2 ms"));
    }

    void viewsDrawNothingOverThePanelAndKeepTheCurve_data() {
        QTest::addColumn<int>("ratio");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("scale 2") << 2;
    }
    void viewsDrawNothingOverThePanelAndKeepTheCurve() {
        QFETCH(int, ratio);
        const TPlotGeometry g = DesignSize();
        TAmplitudes a = InitialSetting();
        a[10] = 0.5;
        TPlotOptions all;
        all.Graduations = true;
        all.Harmonics = true;
        for (const int frequency : {440, 3000, 20000}) {
            all.Frequency = frequency;
            const QImage plain = Render(a, g, ratio);
            const QImage views = Render(a, g, ratio, all);
            const int N = (g.W - g.P) * ratio;
            for (int y = 0; y < plain.height(); ++y)
                for (int x = N; x < plain.width(); ++x)
                    if (views.pixel(x, y) != plain.pixel(x, y))
                        QFAIL(qPrintable(QString("%1 Hz: pixel %2, %3 under the panel")
                                             .arg(frequency)
                                             .arg(x)
                                             .arg(y)));
            // The sum stays on top: every black pixel of the plain curve.
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < N; ++x)
                    if (plain.pixel(x, y) == Black && views.pixel(x, y) != Black)
                        QFAIL(qPrintable(QString("curve pixel %1, %2 covered").arg(x).arg(y)));
            QVERIFY(views != plain);
        }
    }

    void separateHarmonicsFollowTheirOwnTerms_data() {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<bool>("upward");
        QTest::newRow("scale 1") << 1 << false;
        QTest::newRow("scale 1, upward") << 1 << true;
        QTest::newRow("scale 2") << 2 << false;
        QTest::newRow("scale 2, upward") << 2 << true;
    }
    void separateHarmonicsFollowTheirOwnTerms() {
        // A gentle F and a steep cosine of 8F, both reaching a quarter of
        // cy: each device column of a harmonic covers its row down to the
        // next column's, one logical pixel thick; 8F lies over F, the sum
        // over both, and the rest stays as the plain drawing has it. The
        // captions stand above the highest row, out of the rows compared.
        QFETCH(int, ratio);
        QFETCH(bool, upward);
        const TPlotGeometry g = DesignSize();
        TAmplitudes a;
        a[1] = 2.0;
        a[16] = 2.0;
        TPlotOptions options;
        options.Harmonics = true;
        options.Upward = upward;
        const QImage plain = Render(a, g, ratio, {false, upward, false, 440});
        const QImage views = Render(a, g, ratio, options);
        const int cx = (g.W - g.P) / 2;
        const int cy = g.H / 2;
        const auto row = [&](int n, double sine, double cosine, int xd) {
            const double phi = 2 * (static_cast<double>(xd) / ratio - cx) * M_PI / cx;
            double y = cy + (std::sin(n * phi) * sine + std::cos(n * phi) * cosine) * cy / 8;
            if (upward) y = 2 * cy - y;
            return static_cast<int>(std::nearbyint(ratio * y - (ratio - 1) / 2.0));
        };
        const auto covers = [&](int n, double sine, double cosine, int xd, int y) {
            const int here = row(n, sine, cosine, xd);
            const int next = row(n, sine, cosine, xd + 1);
            return y >= std::min(here, next) && y < std::max(here, next) + ratio;
        };
        const int top = ratio * (cy - cy / 4) - ratio;
        QRgb first = 0;
        QRgb eighth = 0;
        for (int xd = 0; xd < (g.W - g.P) * ratio; ++xd) {
            for (int y = top; y < views.height(); ++y) {
                const QRgb before = plain.pixel(xd, y);
                const QRgb after = views.pixel(xd, y);
                const QString where = QString("device pixel %1, %2").arg(xd).arg(y);
                QRgb expected = before;
                if (before != Black && covers(8, 0, 2.0, xd, y)) {
                    if (eighth == 0) eighth = after;
                    expected = eighth;
                } else if (before != Black && covers(1, 2.0, 0, xd, y)) {
                    if (first == 0) first = after;
                    expected = first;
                }
                QVERIFY2(after == expected, qPrintable(where));
            }
        }
        for (const QRgb colour : {first, eighth})
            QVERIFY(colour != 0 && colour != Black && colour != Red && colour != Silver);
        QVERIFY(first != eighth);
    }

    void labelsKeepClearOfTheAxisAndOfTheSum_data() {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("ratio");
        for (const int frequency : {440, 500, 1500, 2500, 3000})
            for (const int ratio : {1, 2})
                QTest::addRow("%d Hz, scale %d", frequency, ratio) << frequency << ratio;
    }
    void labelsKeepClearOfTheAxisAndOfTheSum() {
        // The time labels leave two pixels of silver on either side of the
        // vertical axis (only its ticks, red, come up to it); the captions
        // of the separate harmonics leave a pixel at least around the sum's
        // curve, which would otherwise run through them.
        QFETCH(int, frequency);
        QFETCH(int, ratio);
        const TPlotGeometry g = DesignSize();
        const TAmplitudes a = InitialSetting();
        const int cx = (g.W - g.P) / 2;
        const int cy = g.H / 2;
        const QImage plain = Render(a, g, ratio);
        const QImage scales = Render(a, g, ratio, {true, false, false, frequency});
        const int textHeight = QFontMetrics(QFont()).height();
        for (int y = (cy + 4) * ratio; y < (cy + 6 + textHeight) * ratio; ++y) {
            for (int x = (cx - 2) * ratio; x < (cx + 3) * ratio; ++x) {
                if (x >= cx * ratio && x < (cx + 1) * ratio) continue;  // the axis
                const QRgb p = scales.pixel(x, y);
                QVERIFY2(p == plain.pixel(x, y) || p == Red,
                         qPrintable(QString("label at device pixel %1, %2").arg(x).arg(y)));
            }
        }
        // The harmonics' own pixels from their terms alone, as
        // separateHarmonicsFollowTheirOwnTerms has them; the rest that
        // the view adds is the captions.
        const QImage views = Render(a, g, ratio, {false, false, true, frequency});
        const auto row = [&](int n, int xd) {
            const double phi = 2 * (static_cast<double>(xd) / ratio - cx) * M_PI / cx;
            const double y = cy + std::sin(n * phi) * a[n] * cy / 8;
            return static_cast<int>(std::nearbyint(ratio * y - (ratio - 1) / 2.0));
        };
        const auto onCurve = [&](int xd, int y) {
            for (const int n : {1, 3, 5, 7}) {
                const int here = row(n, xd);
                const int next = row(n, xd + 1);
                if (y >= std::min(here, next) && y < std::max(here, next) + ratio) return true;
            }
            return false;
        };
        int captionPixels = 0;
        for (int y = 1; y + 1 < views.height(); ++y) {
            for (int x = 1; x + 1 < (g.W - g.P) * ratio; ++x) {
                if (views.pixel(x, y) == plain.pixel(x, y) || onCurve(x, y)) continue;
                ++captionPixels;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        QVERIFY2(
                            plain.pixel(x + dx, y + dy) != Black,
                            qPrintable(QString("caption at device pixel %1, %2 touches the sum")
                                           .arg(x)
                                           .arg(y)));
            }
        }
        QVERIFY(captionPixels > 20 * ratio * ratio);
    }

    void twoPeriodsLabelKeepsClearOfTheSum_data() {
        QTest::addColumn<int>("width");  // of the drawing area
        QTest::addColumn<int>("ratio");
        for (const int ratio : {1, 2}) {
            for (const int width : {396, 402, 420, 600})
                QTest::addRow("%d px, scale %d", width, ratio) << width << ratio;
        }
    }
    void twoPeriodsLabelKeepsClearOfTheSum() {
        // "2T", above the axis at the right end, leaves a pixel around the
        // sum, which comes steeply down to the axis there (the window under
        // a thin frame is 402 pixels wide).
        QFETCH(int, width);
        QFETCH(int, ratio);
        const TPlotGeometry g{width + 207, 487, 207, 512};
        const TAmplitudes a = InitialSetting();
        const int cx = width / 2;
        const int cy = g.H / 2;
        // The window's small font.
        QFont font;
        font.setPointSize(8);
        const QImage plain = Render(a, g, ratio);
        const QImage scales = Render(a, g, ratio, {true, false, false, 440}, font);
        const int textHeight = QFontMetrics(font).height();
        int twoPixels = 0;
        for (int y = (cy - 6 - textHeight) * ratio; y < (cy - 2) * ratio; ++y) {
            for (int x = (2 * cx - cx / 3) * ratio; x < width * ratio - 1; ++x) {
                const QRgb p = scales.pixel(x, y);
                if (p == plain.pixel(x, y) || p == Red) continue;
                ++twoPixels;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        QVERIFY2(plain.pixel(x + dx, y + dy) != Black,
                                 qPrintable(QString("2T at device pixel %1, %2 touches the sum")
                                                .arg(x)
                                                .arg(y)));
            }
        }
        QVERIFY(twoPixels > 10 * ratio * ratio);
    }

    void linesLeaveOutTheirLastPoint() {
        const QVector<QPoint> pixels = TCanvas::LinePixels({0, 0}, {3, 6});
        QCOMPARE(pixels.size(), 6);
        QCOMPARE(pixels.first(), QPoint(0, 0));
        QVERIFY(!pixels.contains(QPoint(3, 6)));
        QVERIFY(TCanvas::LinePixels({5, 5}, {5, 5}).isEmpty());
    }
};

QTEST_MAIN(TestPlot)
#include "test_plot.moc"
