// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SpectrumView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLocale>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdlib>

#include "controls/PartAccessible.h"
#include "mainwindow/U_Palvo.h"
#include "synth/HarmonicPolar.h"
#include "synth/Warnings.h"
#include "views/WarningDisplay.h"

// Each bar's amplitude and phase come from HarmonicPolar; its hertz is computed in 64 bits and
// made positive, so frequency -440 gives harmonic 3 at 1 320 Hz, and a bar folds only when that
// value exceeds FoldLimit.
QVector<TSpectrumBar> SpectrumBars(const TAmplitudes& amplitudes, int32_t frequency) {
    QVector<TSpectrumBar> bars;
    for (int n = 1; n <= HarmonicCount; ++n) {
        TSpectrumBar bar;
        bar.harmonic = n;
        const THarmonicPolar polar = HarmonicPolar(amplitudes, n);
        bar.amplitude = polar.Amplitude;
        bar.phase = polar.Phase;
        bar.hertz = std::llabs(static_cast<int64_t>(n) * frequency);
        bar.folds = bar.hertz > FoldLimit;
        bars.append(bar);
    }
    return bars;
}

namespace {

// One bar, read from the setting when asked.
class SpectrumBarAccessible final : public TPartAccessible {
public:
    // Keeps only the harmonic number; every answer recomputes the bars from the current Amplitudes
    // and Frequency, so it follows each setting change.
    SpectrumBarAccessible(TSpectrumView* view, int harmonic)
        : TPartAccessible(view), harmonic_(harmonic) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return TSpectrumView::BarName(harmonic_);
        if (t != QAccessible::Description) return {};
        return TSpectrumView::BarDescription(SpectrumBars(Amplitudes, Frequency)[harmonic_ - 1]);
    }
    // The bar's whole column, not only the painted bar, from the view's coordinates through
    // OnScreen.
    QRect rect() const override {
        return OnScreen(static_cast<TSpectrumView*>(Owner())->BarColumn(harmonic_));
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }

private:
    int harmonic_;
};

// The spectrum is a window, and its bars are its children.
class SpectrumAccessible final : public QAccessibleWidget {
public:
    explicit SpectrumAccessible(TSpectrumView* view)
        : QAccessibleWidget(view, QAccessible::Window) {}
    // Only ids that child() has registered are nonzero, so only those are deleted.
    ~SpectrumAccessible() override {
        for (const QAccessible::Id id : bars_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    // A copy would delete the same registered ids a second time.
    SpectrumAccessible(const SpectrumAccessible&) = delete;
    SpectrumAccessible& operator=(const SpectrumAccessible&) = delete;

    int childCount() const override { return HarmonicCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= HarmonicCount) return nullptr;
        // Made once and registered, so that a screen reader meets the same
        // object each time it asks.
        QAccessible::Id& id = bars_[static_cast<size_t>(index)];
        // Zero marks a bar not yet asked for; index 0 is harmonic 1.
        if (id == 0) {
            auto* view = static_cast<TSpectrumView*>(widget());
            id = QAccessible::registerAccessibleInterface(
                new SpectrumBarAccessible(view, index + 1));
        }
        return QAccessible::accessibleInterface(id);
    }
    // A bar never registered cannot have been handed out, so it is skipped; a child not found
    // gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < HarmonicCount; ++i)
            if (bars_[static_cast<size_t>(i)] != 0 &&
                QAccessible::accessibleInterface(bars_[static_cast<size_t>(i)]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto* view = static_cast<const TSpectrumView*>(widget());
        // x and y come in screen coordinates; the pixels right of the last column, left over when
        // the width does not divide by HarmonicCount, hit no bar.
        const QPoint at = view->mapFromGlobal(QPoint(x, y));
        for (int n = 1; n <= HarmonicCount; ++n)
            if (view->BarColumn(n).contains(at)) return child(n - 1);
        return nullptr;
    }

private:
    // Mutable because the const child() fills it in; zero-initialised, meaning no bar made yet.
    mutable std::array<QAccessible::Id, HarmonicCount> bars_{};
};

QAccessibleInterface* CreateSpectrumAccessible(const QString& className, QObject* object) {
    // Returning nullptr for any other class or object lets the other installed factories answer.
    if (className != QLatin1String("TSpectrumView") || !object->isWidgetType()) return nullptr;
    return new SpectrumAccessible(static_cast<TSpectrumView*>(object));
}

}  // namespace

QString TSpectrumView::BarName(int harmonic) {
    // Harmonic 1 is "F" and harmonic 3 "3F", as in the painted captions.
    return tr("Harmonique %1").arg(harmonic == 1 ? tr("F") : tr("%1F").arg(harmonic));
}

QString TSpectrumView::BarDescription(const TSpectrumBar& bar) {
    const QLocale locale;  // the language shown
    const QString hertz = locale.toString(static_cast<qlonglong>(bar.hertz));
    const QString amplitude = locale.toString(bar.amplitude, 'f', 2);
    // With zero amplitude the phase is left out rather than read as 0°.
    QString text = bar.amplitude == 0
                       ? tr("%1 Hz, amplitude %2, sans phase").arg(hertz, amplitude)
                       : tr("%1 Hz, amplitude %2, phase %3°")
                             .arg(hertz, amplitude, locale.toString(bar.phase, 'f', 0));
    // A folding bar adds the fold explanation for the current Frequency on a second line.
    if (bar.folds) text += '\n' + QString::fromStdString(FoldExplanation(bar.harmonic, Frequency));
    return text;
}

QRect TSpectrumView::BarColumn(int harmonic) const {
    // Integer division: with eight harmonics a width of 610 gives slots of 76 pixels, and harmonic
    // 3's column starts at x = 152.
    const int slot = width() / HarmonicCount;
    return {(harmonic - 1) * slot, 0, slot, height()};
}

TSpectrumView::TSpectrumView(QWidget* parent) : QWidget(parent, Qt::Tool) {
    // A function-local static, so the factory is installed once, by the first view made.
    static const bool accessible = (QAccessible::installFactory(CreateSpectrumAccessible), true);
    Q_UNUSED(accessible);
    setObjectName("Spectre");
    setWindowTitle(tr("Spectre"));
    setAccessibleName(tr("Spectre des harmoniques"));
    // Wide enough for "17 600 Hz" under each of the eight bars.
    setMinimumSize(8 * 72, 220);
    resize(8 * 76, 260);
    setAutoFillBackground(true);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::WindowText, Qt::black);
    setPalette(silver);
    // Only a TPalvos parent is followed; with no screen reader active nothing is sent, otherwise
    // each bar is told its description changed.
    if (auto* window = qobject_cast<TPalvos*>(parent)) {
        connect(window, &TPalvos::SettingChanged, this, [this] {
            if (!QAccessible::isActive()) return;
            for (int i = 0; i < HarmonicCount; ++i) {
                QAccessibleEvent told(this, QAccessible::DescriptionChanged);
                // The child index is zero-based, the same index child() takes.
                told.setChild(i);
                QAccessible::updateAccessibility(&told);
            }
        });
    }
}

void TSpectrumView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    // Three caption lines and 8 pixels stay free under the base, and one line plus 6 pixels above
    // the tallest bar.
    const int bottom = height() - 3 * line - 8;  // the bars' base
    const int top = line + 6;                    // room for the value above the tallest
    const int slot = width() / HarmonicCount;
    // Sine and cosine both at 2 give √(2² + 2²) = 2√2, the tallest bar; an amplitude of 1,41 fills
    // half the height between base and top.
    const double fullBar = 2 * std::sqrt(2.0);  // the largest amplitude: both at 2
    const QLocale locale;                       // the language shown
    painter.setPen(QColor(255, 0, 0));
    painter.drawLine(0, bottom, width(), bottom);
    for (const TSpectrumBar& bar : SpectrumBars(Amplitudes, Frequency)) {
        const int left = (bar.harmonic - 1) * slot;
        const int barHeight =
            static_cast<int>(std::lround(bar.amplitude / fullBar * (bottom - top)));
        const QColor colour = bar.folds ? WarningColour() : QColor(0, 0, 128);
        // The bar is half a slot wide and centred: in a 76-pixel slot it covers pixels 19 to 56 of
        // it.
        painter.fillRect(left + slot / 4, bottom - barHeight, slot / 2, barHeight, colour);
        painter.setPen(bar.folds ? WarningColour() : QColor(0, 0, 0));
        const QRect column(left, 0, slot, line);
        // The value sits just above the bar's top, one line high.
        painter.drawText(column.translated(0, bottom - barHeight - line - 2), Qt::AlignCenter,
                         locale.toString(bar.amplitude, 'f', 2));
        const QString caption = bar.harmonic == 1 ? tr("F") : tr("%1F").arg(bar.harmonic);
        painter.drawText(column.translated(0, bottom + 2), Qt::AlignCenter, caption);
        painter.drawText(column.translated(0, bottom + 2 + line), Qt::AlignCenter,
                         tr("%1 Hz").arg(locale.toString(static_cast<qlonglong>(bar.hertz))));
        // The third line under the base is the phase, or a dash when the amplitude is zero.
        painter.drawText(
            column.translated(0, bottom + 2 + 2 * line), Qt::AlignCenter,
            bar.amplitude == 0 ? QString("–") : tr("%1°").arg(locale.toString(bar.phase, 'f', 0)));
    }
}
