// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one drawing of the wave at the design size (603 × 485 client area),
// and of one slider change while playing, from the change event to the return
// of its handler (repaint at once and rewrite of the samples). Runs headless:
// QT_QPA_PLATFORM=offscreen is set unless already given.
#include <benchmark/benchmark.h>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <vector>

#include "controls/Canvas.h"
#include "controls/CheckBox.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/WavePlot.h"
#include "program/ProgramWindow.h"
#include "synth/SoundService.h"

namespace {

class NullService final : public TSoundService {
public:
    bool Start(const uint8_t*, size_t) override { return true; }
    void Stop() override {}
};

TAmplitudes StartAmplitudes() {
    TAmplitudes a;
    const double sines[] = {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
    for (int n = 1; n <= 8; ++n) a[n] = sines[n - 1];
    return a;
}

// The client sizes measured: the design size, twice it, and a wide window.
// Argument pairs are width and height; the panel takes 207 of the width.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({603, 485})->Args({1206, 970})->Args({2400, 485});
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
}

TPlotGeometry GeometryOf(const benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    return {w, h, 207, h + 27};
}

// One drawing as the window paints it, into an image of the client size.
void PaintDrawingArea(benchmark::State& state, const TPlotOptions& options) {
    const TAmplitudes a = StartAmplitudes();
    const TPlotGeometry g = GeometryOf(state);
    QImage image(g.W, g.H, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(QColor(192, 192, 192));
        QPainter painter(&image);
        TCanvas canvas(painter);
        DrawWave(canvas, a, g, options);
    }
    state.counters["columns"] = g.W - g.P;
}

// The views on: graduations, upward, separate harmonics (each non-zero one).
TPlotOptions Views(bool graduations, bool upward, bool harmonics) {
    TPlotOptions options;
    options.Graduations = graduations;
    options.Upward = upward;
    options.Harmonics = harmonics;
    return options;
}

// The plain drawing, every view at once, and each view alone, to see what
// each adds to the plain drawing.
BENCHMARK_CAPTURE(PaintDrawingArea, Plain, Views(false, false, false))->Apply(Sizes);
BENCHMARK_CAPTURE(PaintDrawingArea, AllViews, Views(true, true, true))->Apply(Sizes);
BENCHMARK_CAPTURE(PaintDrawingArea, Graduations, Views(true, false, false))->Apply(Sizes);
BENCHMARK_CAPTURE(PaintDrawingArea, Upward, Views(false, true, false))->Apply(Sizes);
BENCHMARK_CAPTURE(PaintDrawingArea, Harmonics, Views(false, false, true))->Apply(Sizes);

// The floor: the plain way of drawing the same picture with QPainter: the
// fill, the two axes and one drawPolyline of the same vertices, computed
// beforehand (the curve's sums are not part of the floor).
void PaintFloor(benchmark::State& state) {
    const TPlotGeometry g = GeometryOf(state);
    const QVector<QPoint> vertices = CurveVertices(StartAmplitudes(), g);
    QImage image(g.W, g.H, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(QColor(192, 192, 192));
        QPainter painter(&image);
        painter.setPen(QColor(255, 0, 0));
        painter.drawLine(0, g.cy(), g.W, g.cy());
        painter.drawLine(g.cx(), 0, g.cx(), g.Hw);
        painter.setPen(QColor(0, 0, 0));
        painter.drawPolyline(vertices.constData(), static_cast<int>(vertices.size()));
    }
    state.counters["columns"] = g.W - g.P;
}
BENCHMARK(PaintFloor)->Apply(Sizes);

void SliderChangeWhilePlaying(benchmark::State& state) {
    NullService sound;
    SetSoundService(&sound);
    const std::unique_ptr<TPalvos> built(BuildProgramWindow().Window);
    TPalvos& window = *built;
    window.resize(603, 485);
    window.show();
    QApplication::processEvents();
    window.cbEntendre->SetChecked(true);
    TTrackBar* slider = window.Sin[2];
    int position = 0;
    for (auto _ : state) {
        position = (position + 7) % 101;
        slider->SetPosition(position);
    }
    window.close();
    SetSoundService(nullptr);
}
BENCHMARK(SliderChangeWhilePlaying)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// One arrow key press and its release on a slider while playing, as the
// window gets them: the handler runs twice (the move, then the end of the
// move at the same position). At 100 changes a second the CPU share of a
// core is this time x 100 / 1 s.
void ArrowKeyWhilePlaying(benchmark::State& state) {
    NullService sound;
    SetSoundService(&sound);
    const std::unique_ptr<TPalvos> built(BuildProgramWindow().Window);
    TPalvos& window = *built;
    window.show();
    QApplication::processEvents();
    window.cbEntendre->SetChecked(true);
    TTrackBar* slider = window.Sin[2];
    slider->setFocus();
    bool down = true;
    for (auto _ : state) {
        // Down to the bottom, then up again, so that every press moves.
        if (slider->Position() == TTrackBar::Max) down = false;
        if (slider->Position() == TTrackBar::Min) down = true;
        const Qt::Key key = down ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(slider, &press);
        QApplication::sendEvent(slider, &release);
    }
    window.close();
    SetSoundService(nullptr);
}
BENCHMARK(ArrowKeyWhilePlaying)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The repetitions of every benchmark interleaved, unless the command line
    // says otherwise: a drawing and its floor then share the machine's load,
    // and their ratio in one run holds on a busy machine.
    std::vector<char*> args(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleaved);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
