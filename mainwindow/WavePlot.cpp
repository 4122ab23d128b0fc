// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/WavePlot.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStaticText>
#include <QTransform>
#include <QVarLengthArray>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "controls/Canvas.h"
#include "mainwindow/CurveSpans.h"
#include "synth/VectorState.h"

namespace {

// sin(n·φ) and cos(n·φ), n = 1..8, at every point where the curve is
// evaluated, harmonic by harmonic (sin[n − 1][k]), so that a pass along the
// curve reads one harmonic's values one after another. They depend on the
// size only, so a repaint at the same size (every slider change) reuses them.
struct PhaseTable {
    int cx = 0;
    int points = -1;
    double ratio = 0;
    std::vector<double> sin[HarmonicCount];
    std::vector<double> cos[HarmonicCount];
};

// Fills `points` points, point k at the phase phi(k).
template <typename Phi>
void FillPhases(PhaseTable& table, int points, Phi phi) {
    for (int n = 0; n < HarmonicCount; ++n) {
        table.sin[n].resize(static_cast<size_t>(points));
        table.cos[n].resize(static_cast<size_t>(points));
    }
    for (int k = 0; k < points; ++k) {
        const double p = phi(k);
        for (int n = 1; n <= HarmonicCount; ++n) {
            table.sin[n - 1][k] = std::sin(n * p);
            table.cos[n - 1][k] = std::cos(n * p);
        }
    }
    table.points = points;
}

// At ratio 1: the pen's start, then the columns 0 .. N.
const PhaseTable& LogicalPhases(int cx, int N) {
    static PhaseTable table;
    if (table.cx != cx || table.points != N + 2) {
        FillPhases(table, N + 2, [cx](int k) {
            return k == 0 ? -6.283185307179586 : static_cast<double>(2 * (k - 1 - cx)) * M_PI / cx;
        });
        table.cx = cx;
    }
    return table;
}

// At ratio r: the device columns 0 .. D, each at its own logical position.
const PhaseTable& DevicePhases(int cx, int D, double r) {
    static PhaseTable table;
    if (table.cx != cx || table.points != D + 1 || table.ratio != r) {
        FillPhases(table, D + 1, [cx, r](int xd) { return 2 * (xd / r - cx) * M_PI / cx; });
        table.cx = cx;
        table.ratio = r;
    }
    return table;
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

// Runs body(k) for k = 0 .. count − 1: first over a multiple of four,
// which the compiler may do several at a time (the same operations on each,
// so the same results), then over the rest.
template <typename Body>
void ForEachPoint(int count, Body body) {
    const int most = count & ~3;
    for (int k = 0; k < most; ++k) body(k);
    for (int k = most; k < count; ++k) body(k);
}

// Adds to the sums at `a` one harmonic scaled by cy ÷ 8, its sine and cosine
// at `s` and `c`, at `count` points. Not inlined: inlined, its pointers would
// lose the __restrict that lets the compiler do several points at once.
[[gnu::noinline]] void AddHarmonic(double* __restrict a, const double* __restrict s,
                                   const double* __restrict c, int count, double sine,
                                   double cosine, int cy) {
    const double middle = cy;
    ForEachPoint(count, [&](int k) {
        a[k] = a[k] + (s[k] * sine + c[k] * cosine) * middle / HarmonicCount;
    });
}

// The least of `count` rows, four at a time.
int Least(const int* rows, int count) {
    int a = INT_MAX;
    int b = INT_MAX;
    int c = INT_MAX;
    int d = INT_MAX;
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        a = std::min(a, rows[k]);
        b = std::min(b, rows[k + 1]);
        c = std::min(c, rows[k + 2]);
        d = std::min(d, rows[k + 3]);
    }
    for (; k < count; ++k) a = std::min(a, rows[k]);
    return std::min(std::min(a, b), std::min(c, d));
}

// The rows of a harmonic alone at `count` device columns, its sine and
// cosine there at `s` and `c`: DeviceRow of cy plus the harmonic scaled as
// in the sum, mirrored with `upward`.
template <bool upward>
void TermRows(int* __restrict rows, const double* __restrict s, const double* __restrict c,
              int count, double sine, double cosine, int cy, double r) {
    // Far from any row a window has, the rows go through RoundHalfEven one by one.
    const double bound =
        r * (3.0 * std::abs(cy) + (std::abs(sine) + std::abs(cosine)) * std::abs(cy)) + r + 16;
    if (!(bound < 1073741824.0)) {
        for (int xd = 0; xd < count; ++xd) {
            double a = cy + (s[xd] * sine + c[xd] * cosine) * cy / HarmonicCount;
            if (upward) a = 2 * cy - a;
            rows[xd] = DeviceRow(a, r);
        }
        return;
    }
    constexpr double shift = 6755399441055744.0;  // as RoundHalfEven
    const double middle = cy;
    const double twice = 2 * cy;
    const double half = (r - 1) / 2;
    ForEachPoint(count, [&](int xd) {
        double a = middle + (s[xd] * sine + c[xd] * cosine) * middle / HarmonicCount;
        if (upward) a = twice - a;
        rows[xd] = static_cast<int>(((r * a - half) + shift) - shift);
    });
}

// The separate harmonics' device rows, one array per non-zero harmonic, as
// one pass along the curve gives them with the sums.
struct HarmonicRows {
    int* rows[HarmonicCount] = {};  // null for a harmonic not drawn
    int highest[HarmonicCount] = {};
    int first = 0;  // the table's point of device column 0
};

// The unrounded curve position at every point of `t` into `sums`: cy plus
// each harmonic scaled by cy ÷ 8, added in the order n = 1..8, as CurveY
// forms it; with `harmonics`, also the rows of each harmonic it asks for,
// from the same values while they are at hand.
void Evaluate(const TAmplitudes& amplitudes, int cy, const PhaseTable& t, std::vector<double>& sums,
              HarmonicRows* harmonics = nullptr, bool upward = false, double r = 1) {
    const int points = t.points;
    sums.assign(static_cast<size_t>(points), static_cast<double>(cy));
    for (int n = 1; n <= HarmonicCount; ++n) {
        const double sine = amplitudes[n];
        const double cosine = amplitudes[HarmonicCount + n];
        const double* s = t.sin[n - 1].data();
        const double* c = t.cos[n - 1].data();
        AddHarmonic(sums.data(), s, c, points, sine, cosine, cy);
        if (harmonics == nullptr || harmonics->rows[n - 1] == nullptr) continue;
        const int first = harmonics->first;
        int* rows = harmonics->rows[n - 1];
        const int count = points - first;
        if (upward)
            TermRows<true>(rows, s + first, c + first, count, sine, cosine, cy, r);
        else
            TermRows<false>(rows, s + first, c + first, count, sine, cosine, cy, r);
        harmonics->highest[n - 1] = Least(rows, count);
    }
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
const QColor AxisGrey(150, 150, 150);  // on paper: behind the black curve, never mistaken for it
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

// Where a time label `width` wide starts: centred under its tick at `at`,
// unless it would come within two pixels of the vertical axis at cx; then
// beside the axis on its tick's side (the right one for a tick on the axis),
// or on the other side if that one is taken by a neighbour, whose edges are
// `previousRight` and `nextLeft`; centred if both are taken.
int TimeLabelLeft(int at, int width, int cx, int previousRight, int nextLeft) {
    const int centred = at - width / 2;
    if (centred + width < cx - 2 || centred > cx + 2) return centred;
    const int leftOfAxis = cx - 3 - width;
    const int rightOfAxis = cx + 4;
    const bool leftFree = leftOfAxis >= previousRight + 4;
    const bool rightFree = rightOfAxis + width + 4 <= nextLeft;
    if (at < cx && leftFree) return leftOfAxis;
    if (rightFree) return rightOfAxis;
    if (leftFree) return leftOfAxis;
    return centred;
}

// Where the sum's curve runs, column by column: the rows between its
// vertices on either side of each logical column, one pixel wider each way
// (at a higher ratio the curve is within a pixel of them).
class SumBand {
public:
    // `vertices` as Vertices gives them: the pen's start, then columns 0 .. N.
    explicit SumBand(const QVector<QPoint>& vertices) {
        const int columns = static_cast<int>(vertices.size()) - 2;
        for (int x = 0; x < columns; ++x) {
            const int a = vertices[x + 1].y();
            const int b = vertices[x + 2].y();
            int lo = std::min(a, b);
            int hi = std::max(a, b);
            if (x == 0) {
                lo = std::min(lo, vertices[0].y());
                hi = std::max(hi, vertices[0].y());
            }
            spans_.emplace_back(lo - 1, hi + 1);
        }
    }

    // The curve crosses the rectangle: columns left .. left + width − 1,
    // rows top .. top + height − 1.
    bool Crosses(int left, int width, int top, int height) const {
        const int from = std::max(0, left);
        const int to = std::min(static_cast<int>(spans_.size()), left + width);
        for (int x = from; x < to; ++x)
            if (spans_[x].second >= top && spans_[x].first < top + height) return true;
        return false;
    }

private:
    std::vector<std::pair<int, int>> spans_;
};

void DrawGraduations(QPainter& painter, const TPlotGeometry& g, const TPlotOptions& options,
                     const SumBand& sum) {
    const int cx = g.cx();
    const int cy = g.cy();
    const int N = g.W - g.P;
    painter.save();
    painter.setClipRect(0, 0, std::max(0, N), g.H);
    static const QPen redTick(AxisRed, 1, Qt::SolidLine, Qt::SquareCap);
    static const QPen greyTick(AxisGrey, 1, Qt::SolidLine, Qt::SquareCap);
    const QPen& tick = options.Paper ? greyTick : redTick;
    static const QPen text(QColor(40, 40, 40));
    const QFontMetrics metrics = painter.fontMetrics();
    const int textHeight = metrics.height();
    const Scales& scales = ScalesFor(options.Frequency, cx, cy, options.Upward);
    // Each scale's ticks at once, then its labels: a tick never reaches its
    // neighbour's label (the time labels stand below the ticks, the
    // amplitude labels left of them), so the order between them is free.
    QVarLengthArray<QLine, 16> ticks;
    for (const TScaleMark& m : scales.time) ticks.append(QLine(m.at, cy - 3, m.at, cy + 3));
    painter.setPen(tick);
    painter.drawLines(ticks.constData(), static_cast<int>(ticks.size()));
    painter.setPen(text);
    int previousRight = INT_MIN;  // the last label's right edge
    for (int k = 0; k < scales.time.size(); ++k) {
        const TScaleMark& m = scales.time[k];
        const int width = LabelWidth(painter, m.text);
        const int nextLeft =
            k + 1 < scales.time.size()
                ? scales.time[k + 1].at - LabelWidth(painter, scales.time[k + 1].text) / 2
                : INT_MAX;
        int left = TimeLabelLeft(m.at, width, cx, previousRight, nextLeft);
        // Kept inside the drawing area: the last label ends at its edge.
        left = std::clamp(left, 1, std::max(1, N - width - 1));
        DrawLabel(painter, left, cy + 5, m.text);
        previousRight = left + width;
    }
    // "T" right of the vertical axis, clear of the amplitude labels on its
    // left; "2T" left of its mark, at the drawing area's edge.
    const QString period = Tr("T");
    const QString twoPeriods = Tr("2T");
    const int periodWidth = LabelWidth(painter, period);
    DrawLabel(painter, std::clamp(cx + 3, 1, std::max(1, N - periodWidth - 1)), cy - 4 - textHeight,
              period);
    // Moved left, by up to an eighth of a period, where the sum would cross
    // it (the sum is drawn over the labels).
    const int twoWidth = LabelWidth(painter, twoPeriods);
    const int twoTop = cy - 4 - textHeight;
    int twoLeft = std::clamp(2 * cx - twoWidth - 3, 1, std::max(1, N - twoWidth - 1));
    for (int left = twoLeft; left >= std::max(1, twoLeft - cx / 8); --left) {
        if (!sum.Crosses(left - 1, twoWidth + 2, twoTop, textHeight)) {
            twoLeft = left;
            break;
        }
    }
    DrawLabel(painter, twoLeft, twoTop, twoPeriods);
    ticks.clear();
    for (const TScaleMark& m : scales.amplitude) ticks.append(QLine(cx - 3, m.at, cx + 3, m.at));
    painter.setPen(tick);
    painter.drawLines(ticks.constData(), static_cast<int>(ticks.size()));
    painter.setPen(text);
    for (const TScaleMark& m : scales.amplitude) {
        const int width = LabelWidth(painter, m.text);
        const int top = std::clamp(m.at - textHeight / 2, 0, std::max(0, g.H - textHeight));
        DrawLabel(painter, cx - 6 - width, top, m.text);
    }
    painter.restore();
}

// The rows of the harmonics to draw, in storage kept between drawings: a
// harmonic is drawn unless both its amplitudes are zero.
HarmonicRows RowsToDraw(const TAmplitudes& amplitudes, int D, int first) {
    static std::vector<int> storage;
    const auto stride = static_cast<size_t>(D) + 1;
    storage.resize(stride * HarmonicCount);
    HarmonicRows rows;
    rows.first = first;
    for (int n = 1; n <= HarmonicCount; ++n) {
        if (amplitudes[n] != 0 || amplitudes[HarmonicCount + n] != 0)
            rows.rows[n - 1] = storage.data() + stride * static_cast<size_t>(n - 1);
    }
    return rows;
}

static_assert(TCurveSpans::MostCurves >= HarmonicCount, "one curve for each harmonic");

// The harmonics' captions, "F", "2F" … "8F" in the language shown, each with
// a pen of a darker shade of its curve's colour; made again only when the
// language changes.
struct Captions {
    QString unit;
    QString text[HarmonicCount];
    QPen pen[HarmonicCount];
};

const Captions& CaptionsShown() {
    static Captions kept;
    const QString unit = Tr("F");
    if (kept.text[0].isEmpty() || unit != kept.unit) {
        kept.unit = unit;
        for (int n = 1; n <= HarmonicCount; ++n) {
            kept.text[n - 1] = n == 1 ? unit : QString::number(n) + unit;
            kept.pen[n - 1] = QPen(HarmonicColours[n - 1].darker(170));
        }
    }
    return kept;
}

void DrawHarmonics(QPainter& painter, const HarmonicRows& harmonics, const TPlotGeometry& g,
                   double ratio, const QVector<QPoint>& sum) {
    const int N = g.W - g.P;
    const int D = static_cast<int>(std::lround(N * ratio));
    const int thick = std::max(1, static_cast<int>(std::lround(ratio)));
    const int textHeight = painter.fontMetrics().height();
    const Captions& shown = CaptionsShown();
    const SumBand band(sum);
    TCurveSpans layer(D, static_cast<int>(std::ceil(std::max(g.H, g.Hw) * ratio)) - 1, thick);
    struct Caption {
        int n;
        int left;
        int top;
    };
    Caption captions[HarmonicCount];
    int count = 0;
    for (int n = 1; n <= HarmonicCount; ++n) {
        const int* rows = harmonics.rows[n - 1];
        if (rows == nullptr) continue;
        layer.Add(rows, HarmonicColours[n - 1].rgb());
        // Its caption just above a highest point, inside the drawing area.
        const int width = LabelWidth(painter, shown.text[n - 1]);
        const auto at = [&](int xd) {
            const int left =
                std::clamp(static_cast<int>(xd / ratio) - width / 2, 1, std::max(1, N - width - 1));
            const int top = std::max(0, static_cast<int>(rows[xd] / ratio) - textHeight - 1);
            return Caption{n, left, top};
        };
        // Of its peaks, the one nearest a place of its own along the axis,
        // so that the captions of several harmonics stand apart, and whose
        // caption the sum does not cross: the first found going out from
        // that place, the left one first. If the sum crosses them all (or
        // the first many), the nearest.
        const int highest = harmonics.highest[n - 1];
        const int target = D * n / (HarmonicCount + 1);
        const auto isPeak = [&](int xd) {
            return xd >= 0 && xd <= D && rows[xd] <= highest + thick;
        };
        // A pixel of silver left all round between it and the sum, two at the sides.
        const auto clearOfSum = [&](const Caption& c) {
            return !band.Crosses(c.left - 2, width + 4, c.top - 1, textHeight + 2);
        };
        int nearest = -1;
        int chosen = -1;
        constexpr int MostTried = 64;  // peaks tried before the nearest is taken as it is
        int tried = 0;
        for (int d = 0; d <= std::max(target, D - target) && chosen < 0 && tried < MostTried; ++d) {
            for (const int xd : {target - d, target + d}) {
                if (!isPeak(xd) || chosen >= 0) continue;
                if (nearest < 0) nearest = xd;
                if (clearOfSum(at(xd))) chosen = xd;
                ++tried;
            }
        }
        captions[count++] = at(chosen >= 0 ? chosen : nearest);
    }
    layer.Draw(painter, ratio);
    for (int k = 0; k < count; ++k) {
        painter.setPen(shown.pen[captions[k].n - 1]);
        DrawLabel(painter, captions[k].left, captions[k].top, shown.text[captions[k].n - 1]);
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
// when no curve is drawn. With `harmonics`, also their rows at ratio 1.
std::vector<double> CurveSums(const TAmplitudes& amplitudes, const TPlotGeometry& g,
                              HarmonicRows* harmonics = nullptr, bool upward = false) {
    std::vector<double> sums;
    const int N = g.W - g.P;
    const int cx = g.cx();
    // With cx = 0 the phase would divide by zero: no curve.
    if (N < 0 || cx == 0) return sums;
    ClearUpperVectorState();
    Evaluate(amplitudes, g.cy(), LogicalPhases(cx, N), sums, harmonics, upward);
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
    canvas.SetPenColor(options.Paper ? AxisGrey : AxisRed);
    canvas.MoveTo(0, cy);
    canvas.LineTo(g.W, cy);
    canvas.MoveTo(cx, 0);
    canvas.LineTo(cx, g.Hw);
    if (N < 0 || cx == 0) return;

    const double ratio = canvas.Ratio();
    const int D = static_cast<int>(std::lround(N * ratio));
    // The separate harmonics' rows come with the sums that go through their
    // values: at ratio 1 the logical ones (device column x is point x + 1),
    // else those at every device column.
    HarmonicRows harmonics;
    if (options.Harmonics) harmonics = RowsToDraw(amplitudes, D, ratio == 1.0 ? 1 : 0);
    const std::vector<double> sums = CurveSums(
        amplitudes, g, ratio == 1.0 && options.Harmonics ? &harmonics : nullptr, options.Upward);
    std::vector<double> device;
    if (ratio != 1.0) {
        Evaluate(amplitudes, cy, DevicePhases(cx, D, ratio), device,
                 options.Harmonics ? &harmonics : nullptr, options.Upward, ratio);
    }

    const QVector<QPoint> vertices = Vertices(sums, cy, options.Upward);
    if (options.Graduations || options.Harmonics) canvas.Flush();
    // The scales over the harmonics, so that their labels stay readable.
    if (options.Harmonics) DrawHarmonics(canvas.Painter(), harmonics, g, ratio, vertices);
    if (options.Graduations) DrawGraduations(canvas.Painter(), g, options, SumBand(vertices));

    canvas.SetPenColor(QColor(0, 0, 0));
    if (ratio == 1.0) {
        canvas.MoveTo(vertices[0].x(), vertices[0].y());
        for (int k = 1; k < vertices.size(); ++k) canvas.LineTo(vertices[k].x(), vertices[k].y());
    } else {
        // Every device column from its own phase: a smooth curve rather than
        // steps of r device pixels, one logical pixel thick, each column
        // reaching the next so that it stays unbroken.
        const int thick = std::max(1, static_cast<int>(std::lround(ratio)));
        std::vector<int> rows(static_cast<size_t>(D) + 1);
        for (int xd = 0; xd <= D; ++xd) {
            double a = device[xd];
            if (options.Upward) a = 2 * cy - a;
            rows[xd] = DeviceRow(a, ratio);
        }
        canvas.Flush();
        std::vector<QRect> runs;
        CurveRuns(rows, thick, runs);
        // As wide as it is high: a steep stretch, one column per device
        // column, would otherwise be one device pixel thin, thinner than the
        // separate harmonics drawn under it.
        // Kept within the columns of the curve at ratio 1.
        const int spread = (thick - 1) / 2;
        for (QRect& run : runs) {
            run.setLeft(std::max(0, run.left() - spread));
            run.setRight(std::min(D - 1, run.right() + thick - 1 - spread));
        }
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
