// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/WindowAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFrame>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "controls/PartAccessible.h"
#include "mainwindow/U_Palvo.h"
#include "synth/ProgramState.h"
#include "synth/Warnings.h"

namespace {

// The largest |sum| over one period, from this many phases: harmonic 8's
// crest is then missed by less than 1e-4 of its height.
constexpr int PeakPhases = 4096;

// Samples the sum of the sine terms (amplitudes[n]) and cosine terms (amplitudes[HarmonicCount +
// n]) at PeakPhases evenly spaced phases of one period and keeps the largest absolute value;
// all-zero amplitudes give 0.
double PeakOfSum(const TAmplitudes& amplitudes) {
    double peak = 0;
    for (int k = 0; k < PeakPhases; ++k) {
        // Phase k of PeakPhases, e.g. k = 1024 gives 2π·1024/4096 = π/2.
        const double theta = 2 * M_PI * k / PeakPhases;
        double sum = 0;
        for (int n = 1; n <= HarmonicCount; ++n)
            sum += amplitudes[n] * std::sin(n * theta) +
                   amplitudes[HarmonicCount + n] * std::cos(n * theta);
        peak = std::max(peak, std::abs(sum));
    }
    return peak;
}

// The drawing area, read from the setting when asked.
class DrawingAccessible final : public TPartAccessible {
public:
    explicit DrawingAccessible(TPalvos* window) : TPartAccessible(window) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return QCoreApplication::translate("DrawingArea", "Dessin de l'onde");
        if (t == QAccessible::Description) return DrawingDescription();
        return {};
    }
    QRect rect() const override { return OnScreen(static_cast<TPalvos*>(Owner())->DrawingArea()); }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
};

// The window: its widgets, then the drawing area.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(TPalvos* window) : QAccessibleWidget(window, QAccessible::Window) {}
    ~WindowAccessible() override {
        // The drawing area's interface exists only if child() was ever asked for it, so it is
        // released only then.
        if (drawing_ != 0) QAccessible::deleteAccessibleInterface(drawing_);
    }
    WindowAccessible(const WindowAccessible&) = delete;
    WindowAccessible& operator=(const WindowAccessible&) = delete;

    // The drawing area is one extra child after the widget's own, at index
    // QAccessibleWidget::childCount(); with 3 widget children it is index 3.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        // Only the index just past the widget's own children is the drawing area; the rest go to
        // the base class.
        if (index != QAccessibleWidget::childCount()) return QAccessibleWidget::child(index);
        // Made once and registered: a screen reader meets the same object.
        if (drawing_ == 0)
            drawing_ = QAccessible::registerAccessibleInterface(
                new DrawingAccessible(static_cast<TPalvos*>(widget())));
        // The stored Id is turned back into the interface on each call.
        return QAccessible::accessibleInterface(drawing_);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Mirrors child(): the drawing area's interface maps to the index just past the widget
        // children.
        if (drawing_ != 0 && child == QAccessible::accessibleInterface(drawing_))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The drawing area, even where a see-through layer lies over it.
        const auto* window = static_cast<const TPalvos*>(widget());
        // x and y are global screen coordinates, so they are mapped into the window before testing
        // the drawing area.
        if (window->DrawingArea().contains(window->mapFromGlobal(QPoint(x, y))))
            return child(QAccessibleWidget::childCount());
        return QAccessibleWidget::childAt(x, y);
    }

private:
    // 0 means the drawing area's interface has not been made yet; mutable so that the const
    // child() can create it on first use.
    mutable QAccessible::Id drawing_ = 0;
};

}  // namespace

// Gives the window its own interface, and gives the "Panel1" frame inside a TPalvos the Pane role;
// any other object gets nullptr and is left to Qt.
QAccessibleInterface* CreateWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TPalvos"))
        return new WindowAccessible(static_cast<TPalvos*>(object));
    if (className == QLatin1String("QFrame") && object->objectName() == "Panel1" &&
        qobject_cast<TPalvos*>(object->parent()) != nullptr)
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    return nullptr;
}

// The peak is divided by HarmonicCount to give the fraction of full scale, so a peak equal to
// HarmonicCount reads as 1.00 in the locale's notation.
QString DrawingDescription() {
    const QLocale locale;  // the language shown
    const TWaveSetting setting = CurrentSetting();
    QString text =
        QCoreApplication::translate(
            "DrawingArea", "Deux périodes de l'onde à %1 Hz ; crête à %2 de la pleine échelle")
            .arg(locale.toString(setting.Frequency),
                 locale.toString(PeakOfSum(setting.Amplitudes) / HarmonicCount, 'f', 2));
    if (Saturates(setting)) text += QCoreApplication::translate("DrawingArea", " ; saturation");
    return text;
}

// Only while assistive technology is active; the event names the last child, which
// WindowAccessible makes the drawing area.
void TellDrawingChanged(TPalvos* window) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
    if (face == nullptr) return;
    QAccessibleEvent told(window, QAccessible::DescriptionChanged);
    told.setChild(face->childCount() - 1);
    QAccessible::updateAccessibility(&told);
}
