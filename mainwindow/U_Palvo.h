#pragma once

#include <QWidget>
#include <array>

#include "BlocBtn.h"
#include "Setting.h"

class QFrame;
class QLabel;
class TCheckBox;
class TSpinEdit;
class TTrackBar;

// The main window: the drawing area on the left, Panel1 on the right with the
// sixteen amplitude sliders, the listen box "Entendre", the frequency box and
// the two rows of memory buttons.
// Lives on the user-interface thread; owns all its controls.
class TPalvos final : public QWidget {
    Q_OBJECT

public:
    static constexpr int PanelWidth = 207;

    explicit TPalvos(QWidget* parent = nullptr);
    ~TPalvos() override;

    // Controls, by their names on the form.
    QFrame* Panel1 = nullptr;
    std::array<TTrackBar*, HarmonicCount + 1> Sin{};  // Sin[1] .. Sin[8]
    std::array<TTrackBar*, HarmonicCount + 1> Cos{};  // Cos[1] .. Cos[8]
    TCheckBox* cbEntendre = nullptr;
    TBlocBtn* bbSauve = nullptr;    // ten toggles: down = memory i holds a setting
    TBlocBtn* bbRestore = nullptr;  // ten momentary buttons: bring memory i back
    TSpinEdit* Freq = nullptr;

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

    // Makes this the current setting the way a memory is restored: sliders
    // moved without their change handler, the frequency box set, one repaint,
    // one synthesis while playing.
    void ApplySetting(const TAmplitudes& amplitudes, int32_t frequency);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildPanel();
    void PlacePanel();
    void BuildSliders();
    void BuildMemoryRows();
    // A caption at `top` and below it a row of MemoryCount buttons in `mode`.
    TBlocBtn* AddMemoryRow(const char* name, const char* labelName, int top, const QString& caption,
                           TBlocBtn::TDownMode mode);
    QLabel* AddLabel(const char* name, int left, int top, const QString& caption);
    void SetTabOrder();

    bool framed_ = false;  // outer size applied once the window system's frame is known
};

// The main window of the running program.
extern TPalvos* Palvos;
