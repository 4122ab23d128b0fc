// SPDX-License-Identifier: GPL-3.0-or-later
#include "WavePlot.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStaticText>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "VectorState.h"

namespace {

// sin(n·φ) and cos(n·φ), n = 1..8, at one point where the curve is evaluated.
struct Phases {
    double sin[HarmonicCount];
    double cos[HarmonicCount];
};

void FillPhases(Phases& p, double phi) {
    for (int n = 1; n <= HarmonicCount; ++n) {
        p.sin[n - 1] = std::sin(n * phi);
        p.cos[n - 1] = std::cos(n * phi);
    }
}

// The phases of every point for one drawing size. They depend on the size
// only, so a repaint at the same size (every slider change) reuses them.
struct PhaseTable {
    int cx = 0;
    int points = -1;
    double ratio = 0;
    std::vector<Phases> at;
};

// At ratio 1: the pen's start, then the columns 0 .. N.
const std::vector<Phases>& LogicalPhases(int cx, int N) {
    static PhaseTable table;
    if (table.cx != cx || table.points != N + 2) {
        table.at.resize(static_cast<size_t>(N) + 2);
        FillPhases(table.at[0], -6.283185307179586);
        for (int x = 0; x <= N; ++x)
            FillPhases(table.at[x + 1], static_cast<double>(2 * (x - cx)) * M_PI / cx);
        table.cx = cx;
        table.points = N + 2;
    }
    return table.at;
}

// At ratio r: the device columns 0 .. D, each at its own logical position.
const std::vector<Phases>& DevicePhases(int cx, int D, double r) {
    static PhaseTable table;
    if (table.cx != cx || table.points != D + 1 || table.ratio != r) {
        table.at.resize(static_cast<size_t>(D) + 1);
        for (int xd = 0; xd <= D; ++xd) FillPhases(table.at[xd], 2 * (xd / r - cx) * M_PI / cx);
        table.cx = cx;
        table.points = D + 1;
        table.ratio = r;
    }
    return table.at;
}

// The unrounded curve position: cy plus each harmonic scaled by cy ÷ 8, added
// in the order n = 1..8, as CurveY forms it.
double Sum(const TAmplitudes& amplitudes, int cy, const Phases& p) {
    double a = cy;
    for (int n = 1; n <= HarmonicCount; ++n) {
        a = a + (p.sin[n - 1] * amplitudes[n] + p.cos[n - 1] * amplitudes[HarmonicCount + n]) * cy /
                    HarmonicCount;
    }
    return a;
}

// Harmonic n alone around the axis, at the scale it has in the sum.
double Term(const TAmplitudes& amplitudes, int cy, const Phases& p, int n) {
    return cy + (p.sin[n - 1] * amplitudes[n] + p.cos[n - 1] * amplitudes[HarmonicCount + n]) * cy /
                    HarmonicCount;
}

int Rounded(double a, int cy, bool upward) {
    const int y = static_cast<int>(RoundHalfEven(a));
    return upward ? 2 * cy - y : y;
}

QString Tr(const char* text) {
    return QCoreApplication::translate("TWavePlot", text);
}

// A label laid out once for a font and kept with its width: a repaint only
// places it again (QStaticText keeps its layout while the painter's font and
// transform stay the same).
struct Label {
    QStaticText text;
    QFont font;
    int width = 0;
};

Label& LaidOut(QPainter& painter, const QString& text) {
    static QHash<QString, Label> laidOut;
    auto found = laidOut.find(text);
    if (found == laidOut.end()) {
        if (laidOut.size() > 256) laidOut.clear();
        found = laidOut.insert(text, Label{QStaticText(text), QFont(), -1});
        found->text.setTextFormat(Qt::PlainText);
    }
    if (found->width < 0 || found->font != painter.font()) {
        found->font = painter.font();
        found->text.prepare(QTransform(), found->font);
        found->width = static_cast<int>(std::ceil(found->text.size().width()));
    }
    return *found;
}

// The width of a label in the painter's font.
int LabelWidth(QPainter& painter, const QString& text) {
    return LaidOut(painter, text).width;
}

void DrawLabel(QPainter& painter, int left, int top, const QString& text) {
    painter.drawStaticText(left, top, LaidOut(painter, text).text);
}

// The rectangles that cover a curve `thick` device pixels thick through
// `rows` (one per device column), each column reaching from its row to the
// next one's so that it stays unbroken whatever the slope. A column that
// steps by one row is the union of the level runs on either side, which
// overlap there; so a gentle slope takes one rectangle per row it crosses
// instead of one per column. Only a steeper column is a rectangle of its own.
// `runs` is the caller's, so that its storage serves every curve of a drawing.
void CurveRuns(const std::vector<int>& rows, int thick, std::vector<QRect>& runs) {
    runs.clear();
    if (rows.size() < 2) return;
    const int columns = static_cast<int>(rows.size()) - 1;
    runs.reserve(rows.size());
    int start = 0;  // first column of the level run on rows[start]
    const auto level = [&](int from, int to, int row) {
        if (from <= to) runs.emplace_back(from, row, to - from + 1, thick);
    };
    for (int x = 0; x < columns; ++x) {
        const int a = rows[x];
        const int b = rows[x + 1];
        if (a == b) continue;
        if (std::abs(b - a) == 1) {
            level(start, x, a);
            start = x;
            continue;
        }
        level(start, x - 1, a);
        const int top = std::min(a, b);
        runs.emplace_back(x, top, 1, std::max(a, b) + thick - top);
        start = x + 1;
    }
    level(start, columns - 1, rows[columns]);
}

// The device row of the top of a line one logical pixel thick at logical
// height a, at ratio r: the logical pixel's own rows at r = 1.
int DeviceRow(double a, double r) {
    return static_cast<int>(RoundHalfEven(r * a - (r - 1) / 2));
}

// Fills rectangles given in device pixels, whatever the painter's scale.
void FillDevice(QPainter& painter, const std::vector<QRect>& rects, const QColor& colour,
                double r) {
    painter.save();
    if (r != 1.0) painter.scale(1 / r, 1 / r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRects(rects.data(), static_cast<int>(rects.size()));
    painter.restore();
}

// Light colours of harmonics 1..8, far from the black sum and the red axes.
const QColor HarmonicColours[HarmonicCount] = {
    {110, 160, 255}, {90, 200, 120},  {240, 160, 60}, {200, 120, 230},
    {60, 200, 210},  {230, 130, 170}, {170, 170, 60}, {140, 140, 220},
};

const QColor AxisRed(255, 0, 0);
const QColor ClipRed(220, 0, 0);

// The scales' marks for the last drawing's frequency, width and orientation:
// a repaint at the same ones (every slider change) formats no number again.
struct Scales {
    int32_t frequency = 0;
    int cx = -1;
    int cy = -1;
    bool upward = false;
    QVector<TScaleMark> time;
    QVector<TScaleMark> amplitude;
};

const Scales& ScalesFor(int32_t frequency, int cx, int cy, bool upward) {
    static Scales kept;
    if (kept.frequency != frequency || kept.cx != cx) {
        kept.time = TimeMarks(frequency, cx);
        kept.frequency = frequency;
        kept.cx = cx;
    }
    if (kept.cy != cy || kept.upward != upward) {
        kept.amplitude = AmplitudeMarks(cy, upward);
        kept.cy = cy;
        kept.upward = upward;
    }
    return kept;
}

void DrawGraduations(QPainter& painter, const TPlotGeometry& g, const TPlotOptions& options) {
    const int cx = g.cx();
    const int cy = g.cy();
    const int N = g.W - g.P;
    painter.save();
    painter.setClipRect(0, 0, std::max(0, N), g.H);
    const QPen tick(AxisRed, 1, Qt::SolidLine, Qt::SquareCap);
    const QPen text(QColor(40, 40, 40));
    const QFontMetrics metrics = painter.fontMetrics();
    const int textHeight = metrics.height();
    const Scales& scales = ScalesFor(options.Frequency, cx, cy, options.Upward);
    for (const TScaleMark& m : scales.time) {
        painter.setPen(tick);
        painter.drawLine(m.at, cy - 3, m.at, cy + 3);
        painter.setPen(text);
        const int width = LabelWidth(painter, m.text);
        // Kept inside the drawing area: the last label ends at its edge.
        const int left = std::clamp(m.at - width / 2, 1, std::max(1, N - width - 1));
        DrawLabel(painter, left, cy + 5, m.text);
    }
    painter.setPen(text);
    // "T" right of the vertical axis, clear of the amplitude labels on its
    // left; "2T" left of its mark, at the drawing area's edge.
    const QString period = Tr("T");
    const QString twoPeriods = Tr("2T");
    const int periodWidth = LabelWidth(painter, period);
    DrawLabel(painter, std::clamp(cx + 3, 1, std::max(1, N - periodWidth - 1)), cy - 4 - textHeight,
              period);
    const int twoWidth = LabelWidth(painter, twoPeriods);
    DrawLabel(painter, std::clamp(2 * cx - twoWidth - 3, 1, std::max(1, N - twoWidth - 1)),
              cy - 4 - textHeight, twoPeriods);
    for (const TScaleMark& m : scales.amplitude) {
        painter.setPen(tick);
        painter.drawLine(cx - 3, m.at, cx + 3, m.at);
        painter.setPen(text);
        const int width = LabelWidth(painter, m.text);
        const int top = std::clamp(m.at - textHeight / 2, 0, std::max(0, g.H - textHeight));
        DrawLabel(painter, cx - 6 - width, top, m.text);
    }
    painter.restore();
}

// The thin curves' pixels, written straight into an image of the rows they
// cross: a steep harmonic covers a few rows in nearly every column, which as
// rectangles would cost one fill each. Each column reaches from its row to the
// next one's, `thick` device pixels further down, as CurveRuns covers it; a
// later harmonic lies over an earlier one. The painter places the image once.
class HarmonicLayer {
public:
    HarmonicLayer(int columns, int lowest) : columns_(columns), lowest_(lowest) {}

    void Add(const std::vector<int>& rows, int thick, QRgb colour) {
        curves_.push_back({colour, {}});
        Curve& c = curves_.back();
        c.spans.resize(static_cast<size_t>(columns_));
        for (int x = 0; x < columns_; ++x) {
            const int top = std::max(0, std::min(rows[x], rows[x + 1]));
            const int bottom = std::min(lowest_, std::max(rows[x], rows[x + 1]) + thick - 1);
            c.spans[x] = {top, bottom};
            if (top <= bottom) {
                top_ = std::min(top_, top);
                bottom_ = std::max(bottom_, bottom);
            }
        }
    }

    void Draw(QPainter& painter, double r) {
        if (top_ > bottom_ || columns_ <= 0) return;
        QImage band(columns_, bottom_ - top_ + 1, QImage::Format_ARGB32_Premultiplied);
        band.fill(Qt::transparent);
        const auto stride = static_cast<size_t>(band.bytesPerLine() / 4);
        auto* bits = reinterpret_cast<QRgb*>(band.bits());
        for (const Curve& c : curves_) {
            for (int x = 0; x < columns_; ++x) {
                QRgb* pixel = bits + static_cast<size_t>(c.spans[x].first - top_) * stride + x;
                for (int y = c.spans[x].first; y <= c.spans[x].second; ++y, pixel += stride)
                    *pixel = c.colour;
            }
        }
        painter.save();
        if (r != 1.0) painter.scale(1 / r, 1 / r);
        painter.drawImage(0, top_, band);
        painter.restore();
    }

private:
    struct Curve {
        QRgb colour;
        std::vector<std::pair<int, int>> spans;  // rows covered, per column
    };
    int columns_;
    int lowest_;  // the last device row that can show
    int top_ = INT_MAX;
    int bottom_ = INT_MIN;
    std::vector<Curve> curves_;
};

void DrawHarmonics(QPainter& painter, const TAmplitudes& amplitudes, const TPlotGeometry& g,
                   const TPlotOptions& options, double ratio) {
    const int cx = g.cx();
    const int cy = g.cy();
    const int N = g.W - g.P;
    const int D = static_cast<int>(std::lround(N * ratio));
    const int thick = std::max(1, static_cast<int>(std::lround(ratio)));
    const std::vector<Phases>& phases = DevicePhases(cx, D, ratio);
    const QFontMetrics metrics = painter.fontMetrics();
    std::vector<int> rows(static_cast<size_t>(D) + 1);
    HarmonicLayer layer(D, static_cast<int>(std::ceil(std::max(g.H, g.Hw) * ratio)) - 1);
    struct Caption {
        int left;
        int top;
        QString text;
        QColor colour;
    };
    std::vector<Caption> captions;
    for (int n = 1; n <= HarmonicCount; ++n) {
        if (amplitudes[n] == 0 && amplitudes[HarmonicCount + n] == 0) continue;
        int highest = INT_MAX;
        for (int xd = 0; xd <= D; ++xd) {
            double a = Term(amplitudes, cy, phases[xd], n);
            if (options.Upward) a = 2 * cy - a;
            rows[xd] = DeviceRow(a, ratio);
            highest = std::min(highest, rows[xd]);
        }
        // Of its peaks, the one nearest a place of its own along the axis,
        // so that the captions of several harmonics stand apart.
        const int target = D * n / (HarmonicCount + 1);
        int peak = 0;
        for (int xd = 0; xd <= D; ++xd) {
            if (rows[xd] > highest + thick) continue;
            if (std::abs(xd - target) < std::abs(peak - target) || rows[peak] > highest + thick)
                peak = xd;
        }
        layer.Add(rows, thick, HarmonicColours[n - 1].rgb());
        // Its caption just above its highest point, inside the drawing area.
        const QString caption = n == 1 ? Tr("F") : QString::number(n) + Tr("F");
        const int width = LabelWidth(painter, caption);
        const int left =
            std::clamp(static_cast<int>(peak / ratio) - width / 2, 1, std::max(1, N - width - 1));
        const int top = std::max(0, static_cast<int>(rows[peak] / ratio) - metrics.height() - 1);
        captions.push_back({left, top, caption, HarmonicColours[n - 1].darker(170)});
    }
    layer.Draw(painter, ratio);
    for (const Caption& c : captions) {
        painter.setPen(c.colour);
        DrawLabel(painter, c.left, c.top, c.text);
    }
}

// The columns where the sum is beyond full scale, as red runs two pixels
// thick along the full-scale row the curve leaves by: row 0 or row 2·cy.
// `sums` as CurveSums gives them: the pen's start first, then columns 0 .. N.
void DrawClipping(TCanvas& canvas, const std::vector<double>& sums, int cy, bool upward) {
    QVector<QRect> runs;
    for (int x = 0; x + 2 < static_cast<int>(sums.size()); ++x) {
        const double a = sums[x + 1];
        if (a >= 0 && a <= 2 * cy) continue;
        const bool top = (a < 0) != upward;
        const int row = top ? 0 : 2 * cy - 1;
        if (!runs.isEmpty() && runs.last().top() == row && runs.last().right() == x - 1) {
            runs.last().setRight(x);
        } else {
            runs.append(QRect(x, row, 1, 2));
        }
    }
    if (runs.isEmpty()) return;
    canvas.SetPenColor(ClipRed);
    canvas.FillRects(runs);
}

// The unrounded curve at the pen's start, then at the columns 0 .. N; empty
// when no curve is drawn.
std::vector<double> CurveSums(const TAmplitudes& amplitudes, const TPlotGeometry& g) {
    std::vector<double> sums;
    const int N = g.W - g.P;
    const int cx = g.cx();
    // With cx = 0 the phase would divide by zero: no curve.
    if (N < 0 || cx == 0) return sums;
    ClearUpperVectorState();
    const std::vector<Phases>& phases = LogicalPhases(cx, N);
    sums.resize(phases.size());
    for (size_t k = 0; k < phases.size(); ++k) sums[k] = Sum(amplitudes, g.cy(), phases[k]);
    return sums;
}

QVector<QPoint> Vertices(const std::vector<double>& sums, int cy, bool upward) {
    QVector<QPoint> vertices;
    if (sums.empty()) return vertices;
    vertices.reserve(static_cast<int>(sums.size()));
    vertices.append(QPoint(0, Rounded(sums[0], cy, upward)));
    for (size_t k = 1; k < sums.size(); ++k)
        vertices.append(QPoint(static_cast<int>(k) - 1, Rounded(sums[k], cy, upward)));
    return vertices;
}

}  // namespace

int CurveY(const TAmplitudes& amplitudes, int cy, double phi) {
    // Each harmonic is scaled by cy ÷ 8 before it is added to the running sum.
    double a = cy;
    for (int n = 1; n <= HarmonicCount; ++n) {
        a = a + (std::sin(n * phi) * amplitudes[n] +
                 std::cos(n * phi) * amplitudes[HarmonicCount + n]) *
                    cy / HarmonicCount;
    }
    return static_cast<int>(RoundHalfEven(a));
}

QVector<QPoint> CurveVertices(const TAmplitudes& amplitudes, const TPlotGeometry& g,
                              const TPlotOptions& options) {
    return Vertices(CurveSums(amplitudes, g), g.cy(), options.Upward);
}

void DrawWave(TCanvas& canvas, const TAmplitudes& amplitudes, const TPlotGeometry& g,
              const TPlotOptions& options) {
    const int cx = g.cx();
    const int cy = g.cy();
    const int N = g.W - g.P;
    canvas.SetPenColor(AxisRed);
    canvas.MoveTo(0, cy);
    canvas.LineTo(g.W, cy);
    canvas.MoveTo(cx, 0);
    canvas.LineTo(cx, g.Hw);
    if (N < 0 || cx == 0) return;

    const double ratio = canvas.Ratio();
    if (options.Graduations || options.Harmonics) canvas.Flush();
    // The scales over the harmonics, so that their labels stay readable.
    if (options.Harmonics) DrawHarmonics(canvas.Painter(), amplitudes, g, options, ratio);
    if (options.Graduations) DrawGraduations(canvas.Painter(), g, options);

    const std::vector<double> sums = CurveSums(amplitudes, g);
    canvas.SetPenColor(QColor(0, 0, 0));
    if (ratio == 1.0) {
        const QVector<QPoint> vertices = Vertices(sums, cy, options.Upward);
        canvas.MoveTo(vertices[0].x(), vertices[0].y());
        for (int k = 1; k < vertices.size(); ++k) canvas.LineTo(vertices[k].x(), vertices[k].y());
    } else {
        // Every device column from its own phase: a smooth curve rather than
        // steps of r device pixels, one logical pixel thick, each column
        // reaching the next so that it stays unbroken.
        const int D = static_cast<int>(std::lround(N * ratio));
        const int thick = std::max(1, static_cast<int>(std::lround(ratio)));
        const std::vector<Phases>& device = DevicePhases(cx, D, ratio);
        std::vector<int> rows(static_cast<size_t>(D) + 1);
        for (int xd = 0; xd <= D; ++xd) {
            double a = Sum(amplitudes, cy, device[xd]);
            if (options.Upward) a = 2 * cy - a;
            rows[xd] = DeviceRow(a, ratio);
        }
        canvas.Flush();
        std::vector<QRect> runs;
        CurveRuns(rows, thick, runs);
        FillDevice(canvas.Painter(), runs, QColor(0, 0, 0), ratio);
    }
    DrawClipping(canvas, sums, cy, options.Upward);
}

QVector<TScaleMark> TimeMarks(int32_t frequency, int cx) {
    QVector<TScaleMark> marks;
    if (frequency <= 0 || cx <= 0) return marks;
    // Two periods in the unit: microseconds below 1 ms, else milliseconds.
    const double twoPeriods = 2.0 / frequency;  // seconds
    const bool micro = twoPeriods < 1e-3;
    const double unit = micro ? 1e-6 : 1e-3;
    const double span = twoPeriods / unit;
    // The finest round step that gives at most 8 ticks.
    double step = 1;
    while (span / step < 2) step /= 10;
    for (;;) {
        if (span / step <= 8) break;
        if (span / (2 * step) <= 8) {
            step *= 2;
            break;
        }
        if (span / (5 * step) <= 8) {
            step *= 5;
            break;
        }
        step *= 10;
    }
    const QLocale locale;  // the language shown
    const QString unitText = micro ? Tr("%1 µs") : Tr("%1 ms");
    for (int k = 0; k * step <= span * (1 + 1e-9); ++k) {
        const double value = k * step;
        const int at = static_cast<int>(std::lround(value * unit * frequency * cx));
        const QString number = locale.toString(value, 'g', 6);
        marks.append({at, k == 0 ? QString("0") : unitText.arg(number)});
    }
    return marks;
}

QVector<TScaleMark> AmplitudeMarks(int cy, bool upward) {
    const QLocale locale;  // the language shown
    QVector<TScaleMark> marks;
    for (int k = -2; k <= 2; ++k) {
        const double value = (upward ? -k : k) / 2.0;
        marks.append({cy + k * cy / 2, locale.toString(value, 'g', 3)});
    }
    return marks;
}
