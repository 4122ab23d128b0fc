// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/U_Palvo.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "blocbtn/BlocBtn.h"
#include "controls/Canvas.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/FrameFit.h"
#include "mainwindow/ScreenFit.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/UndoSteps.h"
#include "mainwindow/WavePlot.h"
#include "mainwindow/WindowAccessible.h"
#include "mainwindow/WindowFont.h"
#include "synth/MemorySlots.h"
#include "synth/SoundService.h"
#include "synth/Synthesis.h"
#include "synth/WaveBuffer.h"

TPalvos* Palvos = nullptr;

QString TPalvos::NoSoundText() {
    return tr("Pas de son : aucune sortie audio disponible");
}

namespace {

struct SliderPlace {
    const char* name;
    int tag;
    int left;
    int top;
    int position;
};

// In tab order: the sine row from F to 8F, then the cosine row.
constexpr SliderPlace SliderPlaces[] = {
    {"Sin1", 1, 8, 28, 0},       {"Sin2", 2, 32, 28, 100},    {"Sin3", 3, 56, 28, 70},
    {"Sin4", 4, 80, 28, 100},    {"Sin5", 5, 104, 28, 78},    {"Sin6", 6, 128, 28, 100},
    {"Sin7", 7, 152, 28, 79},    {"Sin8", 8, 176, 28, 100},   {"Cos1", 9, 8, 208, 100},
    {"Cos2", 10, 32, 208, 100},  {"Cos3", 11, 56, 208, 100},  {"Cos4", 12, 80, 208, 100},
    {"Cos5", 13, 104, 208, 100}, {"Cos6", 14, 128, 208, 100}, {"Cos7", 15, 152, 208, 100},
    {"Cos8", 16, 173, 208, 100},
};

struct LabelPlace {
    const char* name;
    int left;
    int top;
    const char* caption;
};

constexpr LabelPlace LabelPlaces[] = {
    {"label0", 16, 178, "F"},
    {"Label1", 40, 178, "2F"},
    {"Label2", 64, 178, "3F"},
    {"Label3", 88, 178, "4F"},
    {"Label4", 112, 178, "5F"},
    {"Label5", 136, 178, "6F"},
    {"Label14", 160, 178, "7F"},
    {"Label15", 184, 178, "8F"},
    {"Label12", 56, 192, QT_TRANSLATE_NOOP("TPalvos", "Amplitude Sin(N x F)")},
    {"Label6", 16, 356, "F"},
    {"Label7", 40, 356, "2F"},
    {"Label8", 64, 356, "3F"},
    {"Label9", 88, 356, "4F"},
    {"Label10", 112, 356, "5F"},
    {"Label11", 136, 356, "6F"},
    {"Label17", 160, 356, "7F"},
    {"Label16", 178, 356, "8F"},
    {"Label13", 56, 370, QT_TRANSLATE_NOOP("TPalvos", "Amplitude Cos(N x F)")},
};

// The design's outer rectangle, without a menu bar.
constexpr QRect DesignRect(215, 154, 611, 512);
const QColor Silver(192, 192, 192);

// Silver faces with black text and a white edit field, whatever the desktop's
// colour scheme: a dark scheme's light text would not read on silver. Only the
// selection colours stay the desktop's.
QPalette SilverPalette(const QPalette& desktop) {
    const QPalette silver(Silver);
    QPalette palette = desktop;
    constexpr QPalette::ColorRole Roles[] = {
        QPalette::WindowText,    QPalette::Button,         QPalette::Light,
        QPalette::Midlight,      QPalette::Dark,           QPalette::Mid,
        QPalette::Text,          QPalette::BrightText,     QPalette::ButtonText,
        QPalette::Base,          QPalette::Window,         QPalette::Shadow,
        QPalette::AlternateBase, QPalette::PlaceholderText};
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const QPalette::ColorRole role : Roles)
            palette.setBrush(group, role, silver.brush(group, role));
    return palette;
}

}  // namespace

TPalvos::TPalvos(QWidget* parent) : QWidget(parent) {
    static const bool accessible = (QAccessible::installFactory(CreateWindowAccessible), true);
    Q_UNUSED(accessible);
    setObjectName("Palvos");
    setWindowTitle("Palvos");
    setPalette(SilverPalette(palette()));
    setAutoFillBackground(true);
    setFont(WindowFont());
    // Drawn inside the window on every desktop, so that its height is known
    // and the client area below it keeps the design's pixels.
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("MenuBar");
    menuBar_->setNativeMenuBar(false);
    // Without a frame the whole outer rectangle is the window; with one,
    // frameFit_ shrinks the window so that the frame keeps the outer size.
    move(DesignRect.topLeft());
    resize(DesignRect.size());
    steps_ = new TUndoSteps(this, [this](const TProgramState& state) {
        ApplyState(TAppliedState(state.Setting, state.Memories));
    });

    BuildPanel();
    BuildSliders();
    cbEntendre = new TCheckBox(tr("Entendre"), Panel1);
    cbEntendre->setObjectName("cbEntendre");
    // At least as wide as its caption needs, so no font or style clips it.
    cbEntendre->setGeometry(8, 4, std::max(73, cbEntendre->sizeHint().width()), 17);
    connect(cbEntendre, &TCheckBox::Click, this, &TPalvos::cbEntendreClick);
    entendrePalette_ = cbEntendre->palette();
    soundRetry_ = new QTimer(this);
    soundRetry_->setInterval(SoundRetryMs);
    connect(soundRetry_, &QTimer::timeout, this, &TPalvos::RetrySound);

    BuildMemoryRows();

    Freq = new TSpinEdit(Panel1);
    Freq->setObjectName("Freq");
    Freq->setGeometry(144, 2, 57, 22);
    Freq->SetMinValue(20);
    Freq->SetMaxValue(20000);
    Freq->SetValue(440);
    const QLocale locale;
    const QString range =
        tr("en Hz, %1 à %2")
            .arg(locale.toString(Freq->MinValue()), locale.toString(Freq->MaxValue()));
    Freq->setToolTip(tr("Fréquence fondamentale %1").arg(range));
    Freq->SetAccessibleText(tr("Fréquence"), tr("Fréquence fondamentale %1").arg(range));
    findChild<QLabel*>("Label20")->setBuddy(Freq);
    connect(Freq, &TSpinEdit::Change, this, &TPalvos::FreqChange);
    steps_->WatchRun(Freq);
    for (QWidget* part : Freq->findChildren<QWidget*>()) steps_->WatchRun(part);

    SetTabOrder();
    connect(this, &TPalvos::SettingChanged, this, [this] { TellDrawingChanged(this); });
    frameFit_ =
        new TFrameFit(this, [this](const QMargins& frame) { return FittedOuterRect(frame); });
    FormCreate();
}

void TPalvos::MenusAdded() {
    menuBarHeight_ = menuBar_->sizeHint().height();
    setMinimumSize(MinimumClientSize());
    // Shown where it fits from the start: a window manager may not follow a
    // move made while it is still taking the window on.
    frameFit_->Put(QMargins());
    PlacePanel();
}

QRect TPalvos::OuterRect() const {
    return DesignRect.adjusted(0, 0, 0, menuBarHeight_ + barHeight_);
}

QRect TPalvos::DrawingArea() const {
    return QRect(0, menuBarHeight_, std::max(0, width() - Panel1->width()),
                 std::max(0, height() - menuBarHeight_ - barHeight_));
}

void TPalvos::AddBar(QWidget* bar) {
    bar->setParent(this);
    bars_ << bar;
    bar->installEventFilter(this);
    BarsChanged();
}

void TPalvos::BarsChanged() {
    int shown = 0;
    for (const QWidget* bar : bars_)
        if (bar != nullptr && bar->isVisibleTo(this)) shown += bar->sizeHint().height();
    const int grown = shown - barHeight_;
    if (grown == 0) return;
    barHeight_ = shown;
    // The smallest size first, so that a window shrinking with its bar may.
    setMinimumSize(MinimumClientSize());
    // A full screen or maximized window keeps its size: its client area gives
    // the bar its room.
    if (!isFullScreen() && !isMaximized()) {
        resize(width(), height() + grown);
        // Kept inside the screen when it grew past its bottom.
        if (isVisible() && grown > 0) {
            const QRect frame = frameGeometry();
            const QRect fitted = FitOuterRect(frame, screen()->availableGeometry(), frame.size());
            if (fitted.topLeft() != frame.topLeft()) move(fitted.topLeft());
        }
    }
    PlacePanel();
    update();
}

TPalvos::~TPalvos() {
    if (Palvos == this) Palvos = nullptr;
}

void TPalvos::BuildPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    // Its own silver background: the axes the window draws behind it stay hidden.
    Panel1->setAutoFillBackground(true);
    Panel1->setAccessibleName(tr("Réglages"));
    PlacePanel();
    // The first eight captions name the sine sliders' harmonics, the nine
    // after the row's title the cosine sliders'.
    constexpr int CosineCaptionsFrom = HarmonicCount + 1;
    for (int i = 0; i < int(std::size(LabelPlaces)); ++i) {
        const LabelPlace& l = LabelPlaces[i];
        QLabel* label = AddLabel(l.name, l.left, l.top, tr(l.caption));
        if (i < HarmonicCount) HarmonicCaptions[i][0] = label;
        if (i >= CosineCaptionsFrom && i < CosineCaptionsFrom + HarmonicCount)
            HarmonicCaptions[i - CosineCaptionsFrom][1] = label;
    }
    // Right-justified against the frequency box: a font wider than the
    // design's grows the label to the left instead of clipping "Freq.".
    QLabel* freqLabel = AddLabel("Label20", 110, 7, tr("Freq."));
    const int width = std::max(24, freqLabel->sizeHint().width());
    freqLabel->setGeometry(110 + 24 - width, 7, width, 13);
    freqLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QLabel* TPalvos::AddLabel(const char* name, int left, int top, const QString& caption) {
    auto* label = new QLabel(caption, Panel1);
    label->setObjectName(name);
    label->adjustSize();
    label->setGeometry(left, top, label->width(), 13);
    return label;
}

void TPalvos::BuildSliders() {
    for (const SliderPlace& s : SliderPlaces) {
        auto* bar = new TTrackBar(Panel1);
        bar->setObjectName(s.name);
        bar->SetTag(s.tag);
        bar->setGeometry(s.left, s.top, 17, 150);
        bar->SetPosition(s.position);
        const bool isSin = s.tag <= HarmonicCount;
        const int n = isSin ? s.tag : s.tag - HarmonicCount;
        const QString kind = isSin ? "Sin" : "Cos";
        const QString multiple = n == 1 ? QString("F") : QString("%1 x F").arg(n);
        const QString component = QString("%1(%2)").arg(kind, multiple);
        bar->SetLevel(component, SliderToAmplitude(TTrackBar::Min),
                      SliderToAmplitude(TTrackBar::Max));
        bar->setAccessibleName(tr("Amplitude %1").arg(component));
        bar->setAccessibleDescription(
            (isSin ? tr("Amplitude de la composante en sinus de l'harmonique %1, de 0 à 2 ; "
                        "2 en haut")
                   : tr("Amplitude de la composante en cosinus de l'harmonique %1, de 0 à 2 ; "
                        "2 en haut"))
                .arg(n));
        (isSin ? Sin : Cos)[n] = bar;
        connect(bar, &TTrackBar::Change, this, &TPalvos::AmplitudeChange);
        steps_->WatchRun(bar);
        bar->installEventFilter(this);  // a double click asks for the values
    }
}

void TPalvos::SetTabOrder() {
    QWidget* previous = nullptr;
    for (const SliderPlace& s : SliderPlaces) {
        QWidget* bar = Panel1->findChild<TTrackBar*>(s.name);
        if (previous != nullptr) setTabOrder(previous, bar);
        previous = bar;
    }
    setTabOrder(previous, cbEntendre);
    setTabOrder(cbEntendre, Freq);
}

QSize TPalvos::MinimumClientSize() const {
    int bottom = 0;
    for (const QWidget* child : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    return {PanelWidth, MenuBarHeight() + bottom + Panel1->frameWidth() + barHeight_};
}

void TPalvos::BuildMemoryRows() {
    bbSauve =
        AddMemoryRow("bbSauve", "Label18", 400, tr("Mémorise réglages  :"), TBlocBtn::dmMulti);
    connect(bbSauve, &TBlocBtn::OnClick, this, &TPalvos::bbSauveClick);
    bbRestore =
        AddMemoryRow("bbRestore", "Label19", 440, tr("Retrouve réglages :"), TBlocBtn::dmNone);
    connect(bbRestore, &TBlocBtn::OnClick, this, &TPalvos::bbRestoreClick);

    // The keys click the buttons, so that they take the mouse's path: down
    // modes, then the handlers. The speed buttons themselves take no focus.
    for (int i = 0; i < MemoryCount; ++i) {
        bbSauve->Buttons(i)->setAccessibleName(tr("Mémorise %1").arg(i));
        bbRestore->Buttons(i)->setAccessibleName(tr("Retrouve %1").arg(i));
        connect(new QShortcut(SaveShortcut(i), this), &QShortcut::activated, bbSauve->Buttons(i),
                &TSpeedButton::click);
        connect(new QShortcut(RestoreShortcut(i), this), &QShortcut::activated,
                bbRestore->Buttons(i), &TSpeedButton::click);
    }
    ShowMemoryTips();
}

void TPalvos::ShowMemoryTips() {
    for (int i = 0; i < MemoryCount; ++i) {
        bbSauve->Buttons(i)->setToolTip(SaveTip(i, MemorySlots[i].Used));
        bbRestore->Buttons(i)->setToolTip(RestoreTip(i, MemorySlots[i].Used));
        bbRestore->Buttons(i)->SetMarked(MemorySlots[i].Used);
    }
}

TBlocBtn* TPalvos::AddMemoryRow(const char* name, const char* labelName, int top,
                                const QString& caption, TBlocBtn::TDownMode mode) {
    AddLabel(labelName, 8, top, caption);
    auto* row = new TBlocBtn(Panel1);
    row->setObjectName(name);
    row->SetBounds(8, top + 16, 193, 20);
    row->SetBtnNumber(MemoryCount);
    row->SetAutosize(false);
    row->SetBtnDownMode(mode);
    return row;
}

void TPalvos::FormCreate() {
    Playing = false;
    Restoring = false;
    PrepareWaveBuffer();
    std::array<int, HarmonicCount> sinPositions{};
    std::array<int, HarmonicCount> cosPositions{};
    for (int n = 1; n <= HarmonicCount; ++n) {
        const QChar digit(48 + n);
        sinPositions[n - 1] = findChild<TTrackBar*>(QString("Sin") + digit)->Position();
        cosPositions[n - 1] = findChild<TTrackBar*>(QString("Cos") + digit)->Position();
    }
    LoadAmplitudes(sinPositions, cosPositions);
}

void TPalvos::AmplitudeChange(TTrackBar* sender) {
    if (Restoring) return;
    // Named as the slider's level is: "Sin(3 x F)".
    const TUndoStep step(steps_, sender->LevelCaption(), sender->Tag());
    const double before = Amplitudes[sender->Tag()];
    SetAmplitude(sender->Tag(), sender->Position());
    // An arrow key's release calls again at the same position: nothing to redo.
    if (Amplitudes[sender->Tag()] == before) return;
    RepaintWave();
    if (Playing) SynthesizeAndPlay();
    emit SettingChanged();
}

void TPalvos::FreqChange(TSpinEdit* sender) {
    const TUndoStep step(steps_, tr("fréquence"), TUndoSteps::FrequencyKey);
    Frequency = sender->Value();
    if (Playing) SynthesizeAndPlay();
    // A whole state being applied repaints and tells once it is over.
    if (Restoring) return;
    // The time scale's labels follow the frequency; the wave itself does not.
    if (PlotOptions.Graduations) RepaintWave();
    emit SettingChanged();
}

void TPalvos::MoveSlider(int tag, int position) {
    TTrackBar* bar = tag <= HarmonicCount ? Sin[tag] : Cos[tag - HarmonicCount];
    if (position != bar->Position())
        bar->SetPosition(position);
    else
        AmplitudeChange(bar);
}

void TPalvos::cbEntendreClick(TCheckBox* sender) {
    if (sender->Checked()) {
        SynthesizeAndPlay();
        soundRetry_->start();
    } else {
        StopSound();
        Playing = false;
        soundRetry_->stop();
    }
    ShowSoundState();
}

void TPalvos::RetrySound() {
    if (!cbEntendre->Checked() || WaveBuffer == nullptr) {
        soundRetry_->stop();
        return;
    }
    KeepSoundGoing();
    ShowSoundState();
}

void TPalvos::ShowSoundState() {
    // Started but not yet answered by the output counts as silent too.
    const bool pending = SoundPending();
    const bool silent = cbEntendre->Checked() && (!Playing || pending);
    const TSoundService* service = CurrentSoundService();
    const bool lost = service != nullptr && service->Lost();
    emit SilenceShown(!silent ? slNone : lost ? slLost : pending ? slWaiting : slRefused);
    QPalette palette = entendrePalette_;
    if (silent) {
        palette.setColor(QPalette::WindowText, Qt::red);
        palette.setColor(QPalette::ButtonText, Qt::red);
    }
    cbEntendre->setPalette(palette);
    cbEntendre->setToolTip(silent ? NoSoundText() : QString());
    cbEntendre->setAccessibleDescription(silent ? NoSoundText() : QString());
}

void TPalvos::FormCloseQuery(bool& canClose) {
    if (Playing) StopSound();
    ReleaseWaveBuffer();
    soundRetry_->stop();
    canClose = true;
}

void TPalvos::FormResize() {
    repaint();
}

void TPalvos::RepaintWave() {
    // Only the wave changes; the panel and its controls would look the same.
    repaint(DrawingArea());
}

void TPalvos::Paint() {
    // The client area below the menu bar is drawn as if it were the whole
    // window: same size, same outer height, same pixels.
    QPainter painter(this);
    painter.translate(0, menuBarHeight_);
    TCanvas canvas(painter);
    TPlotGeometry g;
    g.W = width();
    g.H = height() - menuBarHeight_ - barHeight_;
    g.P = Panel1->width();
    g.Hw = frameGeometry().height() - menuBarHeight_ - barHeight_;
    TPlotOptions options = PlotOptions;
    options.Frequency = Frequency;
    options.Paper = paper_;
    // Over the silver the window's background has already filled in.
    if (paper_) painter.fillRect(0, 0, g.W - g.P, g.H, Qt::white);
    DrawWave(canvas, Amplitudes, g, options);
}

void TPalvos::RenderDrawing(QPainter& painter, bool paper) {
    paper_ = paper;
    render(&painter, QPoint(), QRegion(DrawingArea()),
           QWidget::DrawWindowBackground | QWidget::DrawChildren);
    paper_ = false;
}

void TPalvos::paintEvent(QPaintEvent*) {
    Paint();
}

void TPalvos::PlacePanel() {
    // Panel1 stays at the right edge, 207 wide, as tall as the client area;
    // the menu bar spans the window above both, the bars shown below.
    menuBar_->setGeometry(0, 0, width(), menuBarHeight_);
    const int clientBottom = std::max(menuBarHeight_, height() - barHeight_);
    Panel1->setGeometry(width() - PanelWidth, menuBarHeight_, PanelWidth,
                        clientBottom - menuBarHeight_);
    int top = clientBottom;
    for (QWidget* bar : bars_) {
        if (bar == nullptr || !bar->isVisibleTo(this)) continue;
        const int h = bar->sizeHint().height();
        bar->setGeometry(0, top, width(), h);
        top += h;
    }
}

void TPalvos::resizeEvent(QResizeEvent*) {
    PlacePanel();
    FormResize();
}

void TPalvos::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

QRect TPalvos::FittedOuterRect(const QMargins& margins) const {
    // The design's place and size where the screen has room for them.
    return FitOuterRect(OuterRect(), screen()->availableGeometry(), minimumSize().grownBy(margins));
}

void TPalvos::bbSauveClick() {
    // The click has already toggled the button: down means memorize.
    const int i = bbSauve->BtnIndex();
    const bool down = bbSauve->Buttons(i)->Down();
    const TUndoStep step(steps_,
                         down ? tr("mémoire %1 remplie").arg(i) : tr("mémoire %1 vidée").arg(i));
    // Released: the values stay, but are ignored.
    if (down)
        MemorySlots[i] = MemoryHolding(CurrentSetting());
    else
        MemorySlots[i].Used = false;
    ShowMemoryTips();
}

void TPalvos::bbRestoreClick() {
    const int i = bbRestore->BtnIndex();
    const TMemorySlot& slot = MemorySlots[i];
    if (!slot.Used) return;
    const TUndoStep step(steps_, tr("mémoire %1 rappelée").arg(i));
    ApplyState(TAppliedState(SettingOf(slot)));
}

void TPalvos::ApplyState(const TAppliedState& state) {
    if (state.Memories) {
        MemorySlots = *state.Memories;
        // Going down or up by SetDown fires no click, so the save handler
        // does not overwrite the memories just set.
        for (int i = 0; i < MemoryCount; ++i) bbSauve->Buttons(i)->SetDown(MemorySlots[i].Used);
        ShowMemoryTips();
    }
    const int32_t frequency = state.Setting.Frequency;
    // The sliders follow the restored amplitudes without AmplitudeChange
    // turning their positions back into (rounded) amplitudes.
    Restoring = true;
    Amplitudes = state.Setting.Amplitudes;
    for (int n = 1; n <= HarmonicCount; ++n) Sin[n]->SetPosition(AmplitudeToSlider(Amplitudes[n]));
    for (int n = 1; n <= HarmonicCount; ++n)
        Cos[n]->SetPosition(AmplitudeToSlider(Amplitudes[HarmonicCount + n]));
    // The box clamps for its text; if that changes, FreqChange reads it back.
    Frequency = frequency;
    if (state.FrequencyAsTyped) {
        Freq->SetText(QString::number(frequency));
    } else {
        Freq->SetValue(frequency);
    }
    Restoring = false;

    RepaintWave();
    if (Playing) SynthesizeAndPlay();
    emit SettingChanged();
}

bool TPalvos::eventFilter(QObject* watched, QEvent* event) {
    if (bars_.contains(qobject_cast<QWidget*>(watched))) {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            BarsChanged();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::MouseButtonDblClick ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    const int tag = static_cast<TTrackBar*>(watched)->Tag();
    const bool cosine = tag > HarmonicCount;
    emit ValuesRequested(cosine ? tag - HarmonicCount : tag, cosine);
    // The second click opens the values and does not move the thumb again.
    return true;
}
