// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

#include <optional>

#include "blocbtn/BlocBtn.h"
#include "mainwindow/WavePlot.h"
#include "synth/ProgramState.h"
#include "synth/Setting.h"

class QFrame;
class QLabel;
class QMenuBar;
class QTimer;
class TBlocBtn;
class TCheckBox;
class TFrameFit;
class TSpinEdit;
class TTrackBar;
class TUndoSteps;

// A whole state made current at once (a restore, a preset, an opened file, the
// reopened session, an undo or a redo).
struct TAppliedState {
    TAppliedState() = default;
    explicit TAppliedState(const TWaveSetting& setting,
                           const std::optional<TMemories>& memories = std::nullopt,
                           bool frequencyAsTyped = false)
        : Setting(setting), Memories(memories), FrequencyAsTyped(frequencyAsTyped) {}

    TWaveSetting Setting;
    // The memories to hold; none: they stay as they are.
    std::optional<TMemories> Memories;
    // The frequency box shows the very frequency, as if typed, and the
    // frequency stays that value even outside the box's range (an opened
    // file's); otherwise the box clamps it to its range.
    bool FrequencyAsTyped = false;
};

// Why "Entendre" is silent while ticked, as the window last showed it.
enum TSilence {
    slNone,     // not ticked, or playing
    slWaiting,  // started, the sound server has not answered yet
    slRefused,  // the output refused the sound
    slLost,     // the output went away while playing
};

// The main window: the menu bar on top; below it the client area, with the
// drawing area on the left and Panel1 on the right with the sixteen amplitude
// sliders, the listen box "Entendre", the frequency box and the two rows of
// memory buttons; below the client area, while one is shown, a bar across
// the window (AddBar). The client area keeps its design size: the window is
// as much taller as the menu bar and the bar shown are high. The menus,
// views and commands are built beside the window (program/ProgramWindow.h),
// which only tells of its changes by its signals. Lives on the user-interface
// thread; owns all its controls.
class TPalvos final : public QWidget {
    Q_OBJECT

public:
    static constexpr int PanelWidth = 207;
    // While "Entendre" is ticked, the sound is checked and, when silent,
    // started again this often (milliseconds).
    static constexpr int SoundRetryMs = 1000;
    // Shown by "Entendre" while it is ticked and nothing plays.
    static QString NoSoundText();

    explicit TPalvos(QWidget* parent = nullptr);
    ~TPalvos() override;

    // The outer rectangle (frame included) the window is given at start, in
    // pixels: the design's 611 x 512 with the heights of the menu bar and of
    // the bar shown added.
    QRect OuterRect() const;
    // The menu bar's height in pixels (0 until MenusAdded); fixed then.
    int MenuBarHeight() const { return menuBarHeight_; }
    // The bar itself: a new menu is one MenuBar()->addMenu(...) away, before
    // MenusAdded.
    QMenuBar* MenuBar() const { return menuBar_; }
    // Once the bar holds its menus: fixes its height, the smallest size, and
    // the window's place and size on the screen. Called once, before the
    // first show.
    void MenusAdded();
    // Below the menu bar, left of the panel, above the bar: where the wave is drawn.
    QRect DrawingArea() const;
    // Takes `bar` (owned from then on) to show below the client area, across
    // the window: while the bar is visible (its own show() and hide()), the
    // window is as much taller and the client area keeps its size. Bars
    // shown together are stacked in the order they were added.
    void AddBar(QWidget* bar);
    // The height of the bars shown, in pixels; 0 when none is.
    int BarHeight() const { return barHeight_; }
    // The steps that undo and redo take back and replay.
    TUndoSteps* Steps() const { return steps_; }

    // Controls, by their names on the form.
    QFrame* Panel1 = nullptr;
    std::array<TTrackBar*, HarmonicCount + 1> Sin{};  // Sin[1] .. Sin[8]
    std::array<TTrackBar*, HarmonicCount + 1> Cos{};  // Cos[1] .. Cos[8]
    TCheckBox* cbEntendre = nullptr;
    TBlocBtn* bbSauve = nullptr;    // ten toggles: down = memory i holds a setting
    TBlocBtn* bbRestore = nullptr;  // ten momentary buttons: bring memory i back
    TSpinEdit* Freq = nullptr;
    // The captions of harmonic n (above its sine and its cosine slider): row n - 1.
    std::array<std::array<QLabel*, 2>, HarmonicCount> HarmonicCaptions{};

    // What the "Affichage" menu adds to the plot (its Frequency is taken
    // from the current setting at each paint); all off by default.
    TPlotOptions PlotOptions;

    // Handlers.
    void FormCreate();
    void AmplitudeChange(TTrackBar* sender);
    void FreqChange(TSpinEdit* sender);
    void cbEntendreClick(TCheckBox* sender);
    void FormCloseQuery(bool& canClose);
    void FormResize();
    void Paint();
    // Each memory row's handler reads the clicked index from its own row.
    void bbSauveClick();
    void bbRestoreClick();

    // Repaints the drawing area at once.
    void RepaintWave();
    // Paints the drawing area as it is now, with its layers (the saturation
    // mark) and the chosen views, into `painter` from its origin, in logical
    // pixels at the painter's device pixel ratio. With `paper`, for print: on
    // white, the axes and scales grey, the curve black.
    void RenderDrawing(QPainter& painter, bool paper);

    // Makes a whole state current, the way a memory is restored: the memories
    // (if given) with the save buttons' down states and the memory tips, then
    // the sliders moved without their change handler, the frequency box set,
    // one repaint, one synthesis while playing; SettingChanged last.
    void ApplyState(const TAppliedState& state);
    // Moves the slider with this Tag (1..16) to `position` as the user would:
    // through its change handler even when its thumb is already there, so
    // that the amplitude becomes the position's own.
    void MoveSlider(int tag, int position);
    // Shows on "Entendre" whether a ticked box really plays: while ticked
    // and silent, its caption is red and its tooltip and accessible
    // description say there is no sound.
    void ShowSoundState();
    // The retry timer's tick: notices a lost output, starts again when silent.
    void RetrySound();
    // The memory buttons' tooltips and the marks of the full memories'
    // restore buttons, after the memories' state.
    void ShowMemoryTips();

    // The smallest client area that shows the panel whole.
    QSize MinimumClientSize() const;

signals:
    // The current setting changed (a slider, the frequency, a whole state),
    // after the window's own work: drawn, heard and kept.
    void SettingChanged();
    // A double click on the slider of harmonic 1..8 (its cosine one when
    // `cosine`) asks for the values window with that slider's cell focused.
    void ValuesRequested(int harmonic, bool cosine);
    // "Entendre" is shown silent for this reason (slNone: it is not); told
    // at each check while it stays silent.
    void SilenceShown(TSilence silence);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanel();
    void PlacePanel();
    // Follows a bar shown or hidden: the window grows or shrinks by its height.
    void BarsChanged();
    void BuildSliders();
    void BuildMemoryRows();
    // A caption at `top` and below it a row of MemoryCount buttons in `mode`.
    TBlocBtn* AddMemoryRow(const char* name, const char* labelName, int top, const QString& caption,
                           TBlocBtn::TDownMode mode);
    QLabel* AddLabel(const char* name, int left, int top, const QString& caption);
    void SetTabOrder();

    // The outer rectangle fitted to the screen, for a frame of `margins`.
    QRect FittedOuterRect(const QMargins& margins) const;

    QMenuBar* menuBar_ = nullptr;
    int menuBarHeight_ = 0;
    QList<QPointer<QWidget>> bars_;  // AddBar's, in the order added
    int barHeight_ = 0;              // of those shown
    TUndoSteps* steps_ = nullptr;
    QTimer* soundRetry_ = nullptr;  // runs while "Entendre" is ticked
    QPalette entendrePalette_;      // the caption's colours while all is well
    bool paper_ = false;            // RenderDrawing for print is under way
    // Keeps the outer rectangle (frame included) at its design place and size
    // while the window manager's frame settles after the first show.
    TFrameFit* frameFit_ = nullptr;
};

// The main window of the running program.
extern TPalvos* Palvos;
