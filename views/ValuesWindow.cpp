// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ValuesWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <cmath>

#include "controls/TrackBar.h"
#include "controls/ValueCell.h"
#include "mainwindow/U_Palvo.h"
#include "synth/HarmonicPolar.h"
#include "synth/MessageText.h"
#include "views/WarningDisplay.h"
#include "views/WindowPlace.h"

namespace {

QString HarmonicCaption(int n) {
    return n == 1 ? QStringLiteral("F") : QStringLiteral("%1F").arg(n);
}

// Screen readers see a window of its own, not a filler.
QAccessibleInterface* CreateValuesAccessible(const QString& className, QObject* object) {
    // Any other class, or a non-widget, returns nullptr so that other factories answer.
    if (className != QLatin1String("TValuesWindow") || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

// Qt::Window with the main window as parent: a top-level window of its own that the main window
// still owns.
TValuesWindow::TValuesWindow(TPalvos* owner) : QWidget(owner, Qt::Window), owner_(owner) {
    // Installed once, by the first window made.
    static const bool accessible = (QAccessible::installFactory(CreateValuesAccessible), true);
    Q_UNUSED(accessible);
    setObjectName("ValuesWindow");
    setWindowTitle(tr("Valeurs des amplitudes"));
    setAccessibleName(windowTitle());
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);
    grid->setContentsMargins(6, 6, 6, 6);
    const QString headers[] = {tr("Harmonique"), tr("Fréquence"), tr("Sinus"),
                               tr("Cosinus"),    tr("Amplitude"), tr("Phase")};
    for (int column = 0; column < 6; ++column) {
        auto* header = new QLabel(headers[column], this);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        // The caption column is left-aligned and the five value columns right-aligned.
        grid->addWidget(header, 0, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    const auto readOnly = [this](const QString& accessibleName) {
        return new TValueCell(accessibleName, this);
    };
    // Grid row n holds harmonic n, row 0 the headers; the sine box gets tag n and the cosine box
    // HarmonicCount + n, the same indices ShowSetting reads from Amplitudes.
    for (int n = 1; n <= HarmonicCount; ++n) {
        const QString caption = HarmonicCaption(n);
        TRow& row = rows_[n - 1];
        auto* name = new QLabel(caption, this);
        name->setAccessibleName(tr("Harmonique %1").arg(caption));
        row.frequency = readOnly(tr("Fréquence %1").arg(caption));
        row.sine = AddAmplitudeBox(n, tr("Sinus %1").arg(caption));
        row.cosine = AddAmplitudeBox(HarmonicCount + n, tr("Cosinus %1").arg(caption));
        row.amplitude = readOnly(tr("Amplitude %1").arg(caption));
        row.phase = readOnly(tr("Phase %1").arg(caption));
        QWidget* const cells[] = {name,       row.frequency, row.sine,
                                  row.cosine, row.amplitude, row.phase};
        for (int column = 0; column < 6; ++column) grid->addWidget(cells[column], n, column);
    }
    // Tab goes along the rows: sine then cosine of F, then of 2F, and so on.
    for (int k = 1; k < HarmonicCount; ++k) {
        setTabOrder(rows_[k - 1].sine, rows_[k - 1].cosine);
        setTabOrder(rows_[k - 1].cosine, rows_[k].sine);
    }
    setTabOrder(rows_[HarmonicCount - 1].sine, rows_[HarmonicCount - 1].cosine);

    // Under the last harmonic's row, across all six columns; hidden until a text is refused.
    refusal_ = new QLabel(this);
    refusal_->setObjectName("Refusal");
    refusal_->setTextFormat(Qt::PlainText);  // it quotes what was typed
    refusal_->setWordWrap(true);
    QPalette warning = refusal_->palette();
    warning.setColor(QPalette::WindowText, WarningColour());
    refusal_->setPalette(warning);
    refusal_->hide();
    grid->addWidget(refusal_, HarmonicCount + 1, 0, 1, 6);

    // Fills every cell at once, before the first change.
    connect(owner_, &TPalvos::SettingChanged, this, &TValuesWindow::ShowSetting);
    ShowSetting();
}

// Both boxes of every row are blocked, so nothing they emit while being destroyed reaches
// TypeAmplitude.
TValuesWindow::~TValuesWindow() {
    for (const TRow& row : rows_) {
        row.sine->blockSignals(true);
        row.cosine->blockSignals(true);
    }
}

QDoubleSpinBox* TValuesWindow::AddAmplitudeBox(int tag, const QString& accessibleName) {
    auto* box = new TDecimalBox(this);
    box->setDecimals(2);
    // The slider's Max end gives the box's minimum and its Min end the maximum; the step is the
    // amplitude at the position one in from Max.
    box->setRange(SliderToAmplitude(TTrackBar::Max), SliderToAmplitude(TTrackBar::Min));
    box->setSingleStep(SliderToAmplitude(TTrackBar::Max - 1));
    // Typing "0,66" must not pass through 0 and 0,6 on its way: the value is
    // taken when the typing is done.
    box->setKeyboardTracking(false);
    box->setAccessibleName(accessibleName);
    box->setToolTip(accessibleName);
    // The tag captured per box tells TypeAmplitude which amplitude was typed.
    connect(box, &QDoubleSpinBox::valueChanged, this,
            [this, tag](double value) { TypeAmplitude(tag, value); });
    connect(box, &TDecimalBox::Refused, this,
            [this, box](const QString& text, TDecimalBox::TRefusal why) {
                ShowRefusal(box, text, why);
            });
    return box;
}

void TValuesWindow::TypeAmplitude(int tag, double value) {
    // The slider's change path as when the user moves it; a typed value that
    // leaves the thumb where it is still goes that way, as a key press that
    // does not move the thumb would.
    owner_->MoveSlider(tag, AmplitudeToSlider(value));
    ShowSetting();  // the nearest position's value, even when nothing moved
}

void TValuesWindow::ShowRefusal(QDoubleSpinBox* box, const QString& text,
                                TDecimalBox::TRefusal why) {
    const QLocale locale;  // the language shown
    const QString typed = QString::fromStdString(Quoted(text.toStdString()));
    const QString kept = locale.toString(box->value(), 'f', box->decimals());
    // A non-number names the box and its kept value; an out-of-range text also gives the box's
    // range, all in the shown language's number format.
    const QString message =
        why == TDecimalBox::rfNotANumber
            ? tr("%1 n'est pas un nombre : %2 reste à %3.").arg(typed, box->accessibleName(), kept)
            : tr("%1 n'est pas entre %2 et %3 : %4 reste à %5.")
                  .arg(typed, locale.toString(box->minimum()), locale.toString(box->maximum()),
                       box->accessibleName(), kept);
    // Clears the previously refused box's description first, so at most one box tells of a
    // refusal.
    HideRefusal();
    refusal_->setText(message);
    refusal_->show();
    // Screen readers hear the refusal as the box's description.
    box->setAccessibleDescription(message);
    refusedBox_ = box;
    QApplication::beep();
}

void TValuesWindow::HideRefusal() {
    // A box's description is cleared only if a refusal was shown on it.
    if (refusedBox_ != nullptr) refusedBox_->setAccessibleDescription(QString());
    refusedBox_ = nullptr;
    refusal_->hide();
    refusal_->clear();
}

void TValuesWindow::ShowSetting() {
    // Any setting change ends a shown refusal, including the change a typed value itself causes.
    HideRefusal();
    const QLocale locale;  // the language shown
    for (int n = 1; n <= HarmonicCount; ++n) {
        const TRow& row = rows_[n - 1];
        const double sine = Amplitudes[n];
        const double cosine = Amplitudes[HarmonicCount + n];
        for (const auto& [box, value] :
             {std::pair{row.sine, sine}, std::pair{row.cosine, cosine}}) {
            // Blocked so that showing the value emits no valueChanged and does not call
            // TypeAmplitude, which would move the slider again.
            const QSignalBlocker quiet(box);
            box->setValue(value);
        }
        row.frequency->SetText(
            tr("%1 Hz").arg(locale.toString(static_cast<qint64>(n) * Frequency)));
        const THarmonicPolar polar = HarmonicPolar(Amplitudes, n);
        row.amplitude->SetText(locale.toString(polar.Amplitude, 'f', 2));
        // Zero amplitude shows an em dash instead of a phase; otherwise the phase has one decimal.
        row.phase->SetText(polar.Amplitude == 0.0
                               ? QStringLiteral("\u2014")
                               : tr("%1\u00B0").arg(locale.toString(polar.Phase, 'f', 1)));
    }
}

void TValuesWindow::FocusCell(int n, bool cosine) {
    // n is not checked here; Open only calls this for 1..HarmonicCount.
    QDoubleSpinBox* box = cosine ? CosineBox(n) : SineBox(n);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// Child of the owner, so it lives as long as the main window.
TValuesOpener::TValuesOpener(TPalvos* owner) : QObject(owner), owner_(owner) {
    setObjectName("ValuesOpener");
    connect(owner_, &TPalvos::ValuesRequested, this, &TValuesOpener::Open);
}

void TValuesOpener::Open(int harmonic, bool cosine) {
    // window_ is a QPointer: once the window is deleted it reads null, and a new window with a new
    // TWindowPlace is made.
    if (window_ == nullptr) {
        window_ = new TValuesWindow(owner_);
        // Sized to its contents before its TWindowPlace is made.
        window_->adjustSize();
        place_ = new TWindowPlace(window_, owner_, TWindowPlace::ValuesKey);
    }
    place_->Show();
    window_->raise();
    window_->activateWindow();
    // A harmonic outside 1..HarmonicCount, such as 0, only shows the window.
    if (harmonic >= 1 && harmonic <= HarmonicCount) window_->FocusCell(harmonic, cosine);
}
