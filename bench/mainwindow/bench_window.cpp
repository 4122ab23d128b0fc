// Time of one drawing of the wave at the design size (603 × 485 client area),
// and of one slider change while playing, from the change event to the return
// of its handler (repaint at once and rewrite of the samples). Runs headless:
// QT_QPA_PLATFORM=offscreen is set unless already given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "Canvas.h"
#include "CheckBox.h"
#include "SoundService.h"
#include "TrackBar.h"
#include "U_Palvo.h"
#include "WavePlot.h"

namespace {

class NullService final : public SoundService {
public:
    bool Start(const uint8_t*, size_t) override { return true; }
    void Stop() override {}
};

void PaintDrawingArea(benchmark::State& state) {
    TAmplitudes a;
    const double sines[] = {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
    for (int n = 1; n <= 8; ++n) a[n] = sines[n - 1];
    const TPlotGeometry g{603, 485, 207, 512};
    QImage image(603, 485, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(QColor(192, 192, 192));
        QPainter painter(&image);
        TCanvas canvas(painter);
        DrawWave(canvas, a, g);
    }
}
BENCHMARK(PaintDrawingArea)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void SliderChangeWhilePlaying(benchmark::State& state) {
    NullService sound;
    SetSoundService(&sound);
    TPalvos window;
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
