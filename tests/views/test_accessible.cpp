// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAccessibleInterface>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QtTest>

#include "commands/ViewMenu.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "synth/Setting.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "views/SpectrumView.h"
#include "views/ValuesWindow.h"

// Lets QTest data columns and QFETCH carry TAmplitudes by value.
Q_DECLARE_METATYPE(TAmplitudes)

// What a screen reader meets through Qt's accessibility interfaces, the ones
// the AT-SPI bridge reads: the values and the spectrum as windows with named,
// readable parts, the frequency box as a number, the drawing area described,
// and the folding warning on the sliders themselves.
class TestAccessible final : public WindowTestCase {
    Q_OBJECT

    static QAccessibleInterface* Face(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }
    static QString Text(QAccessibleInterface* face, QAccessible::Text t = QAccessible::Name) {
        return face->text(t);
    }
    // What the text interface holds, as a screen reader reads a cell.
    static QString Read(QAccessibleInterface* face) {
        QAccessibleTextInterface* text = face->textInterface();
        // The "(no text)" marker turns a missing text interface into a failed comparison that
        // shows a value, instead of a null dereference.
        return text == nullptr ? QString("(no text)") : text->text(0, text->characterCount());
    }
    // Takes the main window's last accessible child as the drawing area.
    // drawingAreaSaysWhatItShows checks that this child's parent is the window and that it answers
    // childAt at its own centre.
    QAccessibleInterface* Drawing() const {
        QAccessibleInterface* main = Face(window);
        return main->child(main->childCount() - 1);
    }
    void Apply(const TAmplitudes& amplitudes, int32_t frequency) {
        window->ApplyState(TAppliedState({amplitudes, frequency}));
    }
    // Switches the spectrum on through a copy of the current options, so every other view option
    // stays as it was, then returns the view that setting opened.
    TSpectrumView* OpenSpectrum() {
        TViewOptions options = program.Views->Options();
        options.Spectrum = true;
        program.Views->SetOptions(options);
        return program.Views->Spectrum();
    }

private slots:
    void extraWindowsAreWindows() {
        program.Values->Open(0);
        QCOMPARE(Face(program.Values->Window())->role(), QAccessible::Window);
        QCOMPARE(Face(OpenSpectrum())->role(), QAccessible::Window);
    }

    // Cell, its name, its text at the start setting (440 Hz, sines 2, 0,
    // 0,6, 0, 0,44, 0, 0,42, 0).
    void valueCellsHaveNamesAndText_data() {
        QTest::addColumn<int>("harmonic");
        QTest::addColumn<int>("column");  // 0 frequency, 1 amplitude, 2 phase
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // 3F at 440 Hz is 1320 Hz, written with a narrow no-break space between the thousands.
        QTest::newRow("Fréquence F") << 1 << 0 << "Fréquence F"
                                     << "440 Hz";
        QTest::newRow("Fréquence 3F") << 3 << 0 << "Fréquence 3F"
                                      << "1\u202F320 Hz";
        QTest::newRow("Amplitude F") << 1 << 1 << "Amplitude F"
                                     << "2,00";
        QTest::newRow("Amplitude 7F") << 7 << 1 << "Amplitude 7F"
                                      << "0,42";
        QTest::newRow("Phase 5F") << 5 << 2 << "Phase 5F"
                                  << "0,0\u00B0";
        // Harmonic 2 has no sine and no cosine at the start setting, so its phase cell shows a
        // dash instead of an angle.
        QTest::newRow("Phase 2F, silent") << 2 << 2 << "Phase 2F"
                                          << "\u2014";
    }
    // The same string must come from the text interface and from the Value text, so either way of
    // reading gives the cell's content.
    void valueCellsHaveNamesAndText() {
        QFETCH(int, harmonic);
        QFETCH(int, column);
        QFETCH(QString, name);
        QFETCH(QString, text);
        program.Values->Open(0);
        TValuesWindow* values = program.Values->Window();
        QLabel* const cells[] = {values->FrequencyCell(harmonic), values->AmplitudeCell(harmonic),
                                 values->PhaseCell(harmonic)};
        QAccessibleInterface* face = Face(cells[column]);
        QCOMPARE(face->role(), QAccessible::StaticText);
        QCOMPARE(Text(face), name);
        QCOMPARE(Read(face), text);
        QCOMPARE(Text(face, QAccessible::Value), text);
    }

    // Position 50 gives 1.0 to both the sine and the cosine of harmonic 2, so the amplitude is √(1
    // + 1) = 1.41 and the phase is atan2(1, 1) = 45°. The cells must follow without reopening the
    // window.
    void valueCellsFollowTheSetting() {
        program.Values->Open(0);
        QAccessibleInterface* amplitude = Face(program.Values->Window()->AmplitudeCell(2));
        window->Sin[2]->SetPosition(50);
        window->Cos[2]->SetPosition(50);
        QCOMPARE(Read(amplitude), QString("1,41"));  // √2
        QCOMPARE(Read(Face(program.Values->Window()->PhaseCell(2))), QString("45,0\u00B0"));
    }

    // Harmonic, the bar's name, and its description: n × F, √(S² + C²) to two
    // decimals, atan2(C, S) in whole degrees.
    void spectrumBarsAreChildren_data() {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("harmonic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("F") << 440 << 1 << "Harmonique F"
                           << "440 Hz, amplitude 2,00, phase 0°";
        QTest::newRow("2F, silent") << 440 << 2 << "Harmonique 2F"
                                    << "880 Hz, amplitude 0,00, sans phase";
        // S = 0,3 and C = 0,4: A = 0,5, φ = atan(4/3) = 53,13°.
        QTest::newRow("4F") << 440 << 4 << "Harmonique 4F"
                            << "1\u202F760 Hz, amplitude 0,50, phase 53°";
        // The start setting leaves 8F silent, yet its description still gains the folding line. At
        // 3000 Hz, 8 × 3000 = 24000 is above 22050, while 7F at 21000 is not.
        QTest::newRow("8F folds at 3000 Hz") << 3000 << 8 << "Harmonique 8F"
                                             << "24\u202F000 Hz, amplitude 0,00, sans phase\n"
                                                "8F = 24 000 Hz, au-delà de 22 050 Hz : repliement";
        QTest::newRow("7F does not") << 3000 << 7 << "Harmonique 7F"
                                     << "21\u202F000 Hz, amplitude 0,42, phase 0°";
    }
    // Sine 0.3 and cosine 0.4 go to harmonic 4, since the cosine of harmonic n is stored at
    // HarmonicCount + n. The spectrum must show eight bars, bar n − 1 for harmonic n, returned as
    // the same object on each query, and each bar's centre must fall inside the spectrum widget.
    void spectrumBarsAreChildren() {
        QFETCH(int, frequency);
        QFETCH(int, harmonic);
        QFETCH(QString, name);
        QFETCH(QString, description);
        TSpectrumView* spectrum = OpenSpectrum();
        TAmplitudes amplitudes = Amplitudes;
        amplitudes[4] = 0.3;
        amplitudes[HarmonicCount + 4] = 0.4;
        Apply(amplitudes, frequency);
        QAccessibleInterface* face = Face(spectrum);
        QCOMPARE(face->childCount(), 8);
        QAccessibleInterface* bar = face->child(harmonic - 1);
        QVERIFY(bar != nullptr);
        QCOMPARE(Text(bar), name);
        QCOMPARE(Text(bar, QAccessible::Description), description);
        QCOMPARE(bar->parent(), face);
        QCOMPARE(face->indexOfChild(bar), harmonic - 1);
        QCOMPARE(face->child(harmonic - 1), bar);  // the same object each time
        QVERIFY(spectrum->rect().contains(spectrum->mapFromGlobal(bar->rect().center())));
    }

    // The box reports its 20 to 20000 Hz range as numbers. A value of 50000 set through the
    // accessible interface is clamped to 20000, and it reaches both the box text and the Frequency
    // setting.
    void frequencyBoxIsANumber() {
        QAccessibleInterface* box = Face(window->Freq);
        QCOMPARE(box->role(), QAccessible::SpinBox);
        QAccessibleValueInterface* value = box->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->currentValue().toInt(), 440);
        QCOMPARE(value->minimumValue().toInt(), 20);
        QCOMPARE(value->maximumValue().toInt(), 20000);
        window->Freq->SetValue(1000);
        QCOMPARE(value->currentValue().toInt(), 1000);
        // Set by a screen reader: clamped as any value given to the box.
        value->setCurrentValue(50000);
        QCOMPARE(window->Freq->Text(), QString("20000"));
        QCOMPARE(Frequency, 20000);
    }

    // The peak is the largest |Σ S sin nθ + C cos nθ| over 8, full scale.
    void drawingAreaSaysWhatItShows_data() {
        QTest::addColumn<TAmplitudes>("amplitudes");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QString>("description");
        TAmplitudes start{};
        const double sines[] = {2, 0, 0.6, 0, 0.44, 0, 0.42, 0};
        for (int n = 1; n <= 8; ++n) start[n] = sines[n - 1];
        // max |2 sin θ + 0,6 sin 3θ + 0,44 sin 5θ + 0,42 sin 7θ| = 1,907.
        QTest::newRow("start") << start << 440
                               << "Deux périodes de l'onde à 440 Hz ; crête à 0,24 de la "
                                  "pleine échelle";
        TAmplitudes sine{};
        sine[1] = 2;  // 2 sin θ: 2/8
        QTest::newRow("sine") << sine << 1000
                              << "Deux périodes de l'onde à 1\u202F000 Hz ; crête à 0,25 de la "
                                 "pleine échelle";
        TAmplitudes cosines{};
        for (int n = 1; n <= 8; ++n) cosines[8 + n] = 2;  // 16 at θ = 0: twice full scale
        // All eight cosines at 2 add up to 16 at θ = 0, and 16 / 8 = 2.00 of full scale, so the
        // description ends with the saturation note.
        QTest::newRow("saturating") << cosines << 440
                                    << "Deux périodes de l'onde à 440 Hz ; crête à 2,00 de la "
                                       "pleine échelle ; saturation";
    }
    // The drawing's accessible rectangle must equal DrawingArea mapped to screen coordinates, so a
    // screen reader's hit test at its centre lands on the drawing itself.
    void drawingAreaSaysWhatItShows() {
        QFETCH(TAmplitudes, amplitudes);
        QFETCH(int, frequency);
        QFETCH(QString, description);
        Apply(amplitudes, frequency);
        QAccessibleInterface* drawing = Drawing();
        QVERIFY(drawing != nullptr);
        QCOMPARE(drawing->role(), QAccessible::Graphic);
        QCOMPARE(Text(drawing), QString("Dessin de l'onde"));
        QCOMPARE(Text(drawing, QAccessible::Description), description);
        QCOMPARE(drawing->parent(), Face(window));
        const QRect area = window->DrawingArea();
        QCOMPARE(drawing->rect(), QRect(window->mapToGlobal(area.topLeft()), area.size()));
        QCOMPARE(Face(window)->childAt(drawing->rect().center().x(), drawing->rect().center().y()),
                 drawing);
    }

    // At 3000 Hz the folding explanation is added on a new line to the descriptions of both
    // sliders of harmonic 8 and to none of harmonic 7. Going back to 440 Hz removes it again.
    void foldingWarningReachesItsSliders() {
        const QString own =
            "Amplitude de la composante en sinus de l'harmonique 8, de 0 à 2 ; 2 en haut";
        QCOMPARE(window->Sin[8]->accessibleDescription(), own);
        window->Freq->SetValue(3000);  // 8F = 24 000 Hz, 7F = 21 000 Hz
        QCOMPARE(window->Sin[8]->accessibleDescription(),
                 own + "\n8F = 24 000 Hz, au-delà de 22 050 Hz : repliement");
        QCOMPARE(window->Cos[8]->accessibleDescription(),
                 "Amplitude de la composante en cosinus de l'harmonique 8, de 0 à 2 ; 2 en "
                 "haut\n8F = 24 000 Hz, au-delà de 22 050 Hz : repliement");
        QVERIFY(!window->Sin[7]->accessibleDescription().contains("repliement"));
        window->Freq->SetValue(440);
        QCOMPARE(window->Sin[8]->accessibleDescription(), own);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestAccessible)
#include "test_accessible.moc"
