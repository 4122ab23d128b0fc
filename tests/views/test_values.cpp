// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QScreen>
#include <QtTest>
#include <cmath>

#include "commands/FileCommands.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "synth/MemorySlots.h"
#include "synth/WaveBuffer.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "tests/oracle/ExpectedSound.h"
#include "views/ValuesWindow.h"

// The values window: typed amplitudes take the sliders' path, and the table
// follows every change of the setting.
class TestValues final : public WindowTestCase {
    Q_OBJECT

    TValuesOpener* Opener() const { return window->findChild<TValuesOpener*>("ValuesOpener"); }

    // Asks the opener, found among the main window's children by its object name, to open the
    // window, then reads the window back from the opener; called twice, it returns the same
    // window, so each test may call it freely.
    TValuesWindow* Open(int harmonic = 0) {
        Opener()->Open(harmonic);
        return Opener()->Window();
    }

    // Types `text` over the box's whole text and ends it with Enter.
    static void Type(QDoubleSpinBox* box, const QString& text) {
        // Focus first so the key clicks reach this box; selectAll makes the typed text replace the
        // old value instead of joining it. Enter ends the typing, which is when the amplitude is
        // taken.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The name that assistive tools read through Qt's accessibility interface, not the widget's
    // object name.
    static QString AccessibleName(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }

    // Reads each 16-bit sample after the header low byte first, so bytes 0xFF 0xFF give 65535,
    // which int16_t turns into -1. Each sample is compared with the oracle's buffer for these
    // amplitudes and this frequency.
    void CheckBufferHolds(const oracle::Amplitudes& amplitudes, int frequency) {
        const oracle::Buffer expected = oracle::ExpectedBuffer(amplitudes, frequency);
        for (int i = 0; i < oracle::BufferLength; ++i) {
            const uint8_t* p = WaveBuffer + HeaderSize + 2 * i;
            QCOMPARE(int16_t(p[0] | p[1] << 8), expected[i]);
        }
    }

private slots:
    void opensOnceNonModalWithTheStartSetting() {
        QVERIFY(Opener()->Window() == nullptr);  // made at the first request only
        TValuesWindow* values = Open();
        QVERIFY(values != nullptr);
        QVERIFY(values->isVisible());
        QVERIFY(!values->isModal());
        QVERIFY(values->isWindow());
        QCOMPARE(values->windowTitle(), QString("Valeurs des amplitudes"));
        QCOMPARE(Open(), values);  // asked again: the same window
        // The start setting's sine amplitudes for harmonics 1 to 8; every cosine starts at zero,
        // so each amplitude cell shows the same number as its sine box.
        const char* sines[] = {"2,00", "0,00", "0,60", "0,00", "0,44", "0,00", "0,42", "0,00"};
        // Harmonic n sounds at n × 440 Hz; from 1 320 Hz on, the French format puts a narrow
        // no-break space (U+202F) between the thousands.
        const char* hertz[] = {"440 Hz",        "880 Hz",        "1\u202F320 Hz", "1\u202F760 Hz",
                               "2\u202F200 Hz", "2\u202F640 Hz", "3\u202F080 Hz", "3\u202F520 Hz"};
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(values->SineBox(n)->text(), QString(sines[n - 1]));
            QCOMPARE(values->CosineBox(n)->text(), QString("0,00"));
            QCOMPARE(values->FrequencyCell(n)->text(), QString(hertz[n - 1]));
            QCOMPARE(values->AmplitudeCell(n)->text(), QString(sines[n - 1]));
            // A pure sine stands on the sine axis; a silent harmonic has no phase.
            QCOMPARE(values->PhaseCell(n)->text(),
                     QString(sines[n - 1] == QString("0,00") ? "\u2014" : "0,0\u00B0"));
        }
    }

    void opensClearOfThePanel() {
        // On a 1024 x 768 screen there is no room beside the window: the
        // values go over the drawing area and leave the sliders in view.
        TValuesWindow* values = Open();
        // Panel1's rectangle in screen coordinates, so it can be compared with the values window's
        // frame, which is also in screen coordinates.
        const QRect panel(window->Panel1->mapToGlobal(QPoint(0, 0)), window->Panel1->size());
        QVERIFY2(!values->frameGeometry().intersects(panel),
                 qPrintable(QString("values %1,%2 %3x%4")
                                .arg(values->x())
                                .arg(values->y())
                                .arg(values->width())
                                .arg(values->height())));
        // The whole frame also fits the screen's available area, not only its left part.
        QVERIFY(window->screen()->availableGeometry().contains(values->frameGeometry()));
    }

    void boxesTakeTwoToZeroInStepsOfTwoHundredths() {
        TValuesWindow* values = Open();
        for (QDoubleSpinBox* box : {values->SineBox(4), values->CosineBox(8)}) {
            QCOMPARE(box->minimum(), 0.0);
            QCOMPARE(box->maximum(), 2.0);
            // One step of 0,02 matches one slider position: amplitude (100 - p) / 50 over
            // positions 0 to 100.
            QCOMPARE(box->singleStep(), 0.02);
            QCOMPARE(box->decimals(), 2);
            QVERIFY(!box->isReadOnly());
        }
    }

    void everyCellHasItsAccessibleName() {
        TValuesWindow* values = Open();
        // Harmonic n is captioned "nF", except the fundamental, which is plain "F".
        const char* captions[] = {"F", "2F", "3F", "4F", "5F", "6F", "7F", "8F"};
        for (int n = 1; n <= 8; ++n) {
            const QString c = captions[n - 1];
            QCOMPARE(AccessibleName(values->SineBox(n)), "Sinus " + c);
            QCOMPARE(AccessibleName(values->CosineBox(n)), "Cosinus " + c);
            QCOMPARE(AccessibleName(values->FrequencyCell(n)), "Fréquence " + c);
            QCOMPARE(AccessibleName(values->AmplitudeCell(n)), "Amplitude " + c);
            QCOMPARE(AccessibleName(values->PhaseCell(n)), "Phase " + c);
        }
    }

    // Typed text, the slider it moves, the slider's nearest position, and the
    // amplitude then in use and shown.
    void typedAmplitudeMovesItsSliderToTheNearestPosition_data() {
        QTest::addColumn<bool>("cosine");
        QTest::addColumn<int>("harmonic");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<QString>("shown");
        // Position p = 100 - round(50 a): 0,66 gives 33, so p = 67; 1,5 gives 75, so p = 25.
        QTest::newRow("0,66 in Sinus 3F") << false << 3 << "0,66" << 67 << 0.66 << "0,66";
        QTest::newRow("1,5 in Cosinus 2F") << true << 2 << "1,5" << 25 << 1.5 << "1,50";
        // 0,61 is half way between 0,60 and 0,62: the even position, 0,60.
        QTest::newRow("half way rounds to even") << false << 6 << "0,61" << 70 << 0.6 << "0,60";
        // 0,63 × 50 = 31,5 rounds to the even 32, so p = 68 and the box shows 0,64.
        QTest::newRow("and 0,63 to the even 0,64") << true << 7 << "0,63" << 68 << 0.64 << "0,64";
        // The ends of the range: 2 gives round(100) = 100, so position 0; 0 gives position 100.
        QTest::newRow("2 at the top") << true << 8 << "2" << 0 << 2.0 << "2,00";
        QTest::newRow("0 at the bottom") << false << 1 << "0" << 100 << 0.0 << "0,00";
    }
    void typedAmplitudeMovesItsSliderToTheNearestPosition() {
        QFETCH(bool, cosine);
        QFETCH(int, harmonic);
        QFETCH(QString, typed);
        QFETCH(int, position);
        QFETCH(double, amplitude);
        QFETCH(QString, shown);
        TValuesWindow* values = Open();
        QDoubleSpinBox* box = cosine ? values->CosineBox(harmonic) : values->SineBox(harmonic);
        TTrackBar* bar = cosine ? window->Cos[harmonic] : window->Sin[harmonic];
        QSignalSpy moves(bar, &TTrackBar::Change);
        // Cleared just before typing, so WaveRepainted reports only a repaint that this typing
        // caused.
        paints->Reset();
        Type(box, typed);
        QCOMPARE(bar->Position(), position);
        // Indexed by the slider's own Tag, so the check follows whichever slider was picked.
        QCOMPARE(Amplitudes[bar->Tag()], amplitude);
        QCOMPARE(box->text(), shown);
        // At least one Change; the exact count is not pinned down.
        QVERIFY(moves.count() >= 1);
        QVERIFY(WaveRepainted());
    }

    void typedAmplitudeIsHeardAsThatSliderMove() {
        // Checking the box starts playing, which Playing confirms; the sound calls are cleared
        // after opening, so only the typing's calls remain.
        window->cbEntendre->SetChecked(true);
        QVERIFY(Playing);
        TValuesWindow* values = Open();
        sound.calls.clear();
        Type(values->SineBox(3), "0,66");
        // The slider's own path while playing: one rewrite of the looping buffer.
        QCOMPARE(sound.calls, QStringList({"rewrite"}));
        oracle::Amplitudes expected = oracle::StartSetting();
        // The oracle counts harmonics from 0, so index 2 is harmonic 3.
        expected[2] = 0.66;
        CheckBufferHolds(expected, 440);
        // Unchecked again so that playing stops before the test ends.
        window->cbEntendre->SetChecked(false);
    }

    void typingInProgressChangesNothing() {
        // The amplitude is taken when the typing ends, not at each digit.
        TValuesWindow* values = Open();
        QDoubleSpinBox* box = values->SineBox(3);
        box->setFocus();
        box->selectAll();
        // No Enter yet: "1,2" sits in the box while the slider keeps 70, that is 0,60.
        QTest::keyClicks(box, "1,2");
        QCOMPARE(window->Sin[3]->Position(), 70);
        QCOMPARE(Amplitudes[3], 0.6);
        QTest::keyClick(box, Qt::Key_Return);
        // After Enter, 1,2 gives 100 - 60 = 40.
        QCOMPARE(window->Sin[3]->Position(), 40);
    }

    void arrowStepMovesTheSliderOnePosition() {
        TValuesWindow* values = Open();
        // From 0,00, one step up gives 0,02, so the slider moves from position 100 to 99.
        QTest::keyClick(values->CosineBox(5), Qt::Key_Up);
        QCOMPARE(window->Cos[5]->Position(), 99);
        // Cosines follow the eight sines in Amplitudes, so cosine 5 is at index 13.
        QCOMPARE(Amplitudes[8 + 5], 0.02);
    }

    void sliderMoveShowsAtOnce() {
        TValuesWindow* values = Open();
        window->Sin[5]->SetPosition(50);  // 1,00
        QCOMPARE(values->SineBox(5)->text(), QString("1,00"));
        QCOMPARE(values->AmplitudeCell(5)->text(), QString("1,00"));
        // Sine 1 and cosine 1 give an amplitude of √(1² + 1²) and a phase of 45°.
        window->Cos[5]->SetPosition(50);
        QCOMPARE(values->CosineBox(5)->text(), QString("1,00"));
        QCOMPARE(values->AmplitudeCell(5)->text(), QString("1,41"));  // √2
        QCOMPARE(values->PhaseCell(5)->text(), QString("45,0\u00B0"));
        window->Sin[5]->SetPosition(100);
        QCOMPARE(values->PhaseCell(5)->text(), QString("90,0\u00B0"));  // a pure cosine
        // A key press on the slider takes the same road.
        window->Sin[2]->setFocus();
        // Sine 2 starts at 0,00; one key step up shows 0,02 in its box.
        QTest::keyClick(window->Sin[2], Qt::Key_Up);
        QCOMPARE(values->SineBox(2)->text(), QString("0,02"));
    }

    void frequencyChangeShowsAtOnce() {
        TValuesWindow* values = Open();
        // Harmonic n follows n × the fundamental: 1 000 and 8 000 Hz.
        window->Freq->SetValue(1000);
        QCOMPARE(values->FrequencyCell(1)->text(), QString("1\u202F000 Hz"));
        QCOMPARE(values->FrequencyCell(8)->text(), QString("8\u202F000 Hz"));
    }

    void restoreAndAppliedSettingShowAtOnce() {
        TValuesWindow* values = Open();
        // Stores the current setting, still the start one, in memory 2 before anything changes.
        QTest::mouseClick(window->bbSauve->Buttons(2), Qt::LeftButton);  // memory 2: the start
        window->Sin[1]->SetPosition(100);
        window->Freq->SetValue(100);
        QCOMPARE(values->SineBox(1)->text(), QString("0,00"));
        // Restoring memory 2 brings back sine 1 at 2,00 and 440 Hz, so harmonic 2 shows 880 Hz
        // again.
        QTest::mouseClick(window->bbRestore->Buttons(2), Qt::LeftButton);
        QCOMPARE(values->SineBox(1)->text(), QString("2,00"));
        QCOMPARE(values->FrequencyCell(2)->text(), QString("880 Hz"));

        // A setting off the sliders' steps (as a file may hold), where no
        // slider need move at all: 0,3 and 0,4 for harmonic 4.
        TAmplitudes amplitudes = Amplitudes;
        // Index 4 is sine 4 and index 8 + 4 is cosine 4.
        amplitudes[4] = 0.3;
        amplitudes[8 + 4] = 0.4;
        // A fundamental of 250 Hz puts harmonic 4 at 1 000 Hz.
        window->ApplyState(TAppliedState({amplitudes, 250}));
        QCOMPARE(values->SineBox(4)->text(), QString("0,30"));
        QCOMPARE(values->CosineBox(4)->text(), QString("0,40"));
        // √(0,3² + 0,4²) = 0,5.
        QCOMPARE(values->AmplitudeCell(4)->text(), QString("0,50"));
        // atan(4/3) = 53,130...°
        QCOMPARE(values->PhaseCell(4)->text(), QString("53,1\u00B0"));
        QCOMPARE(values->FrequencyCell(4)->text(), QString("1\u202F000 Hz"));
    }

    void presetShowsAtOnce() {
        TValuesWindow* values = Open();
        auto* menu = window->findChild<TFileCommands*>();
        QVERIFY(menu);
        for (int preset = 0; preset < 3; ++preset) {
            menu->ApplyPreset(preset);
            for (int n = 1; n <= 8; ++n) {
                // The boxes hold two decimals, so each is compared with its amplitude rounded to
                // hundredths, e.g. 0,437 gives 0,44.
                QCOMPARE(values->SineBox(n)->value(), std::round(Amplitudes[n] * 100) / 100);
                QCOMPARE(values->CosineBox(n)->value(), std::round(Amplitudes[8 + n] * 100) / 100);
            }
        }
    }

    void doubleClickOnASliderOpensWithItsCellFocused_data() {
        QTest::addColumn<bool>("cosine");
        QTest::addColumn<int>("harmonic");
        QTest::addColumn<int>("twin");  // a slider of the same row at the same position
        // Each twin starts at its slider's position, so the two can be compared after the clicks.
        QTest::newRow("Sin2") << false << 2 << 4;
        QTest::newRow("Cos7") << true << 7 << 6;
    }
    void doubleClickOnASliderOpensWithItsCellFocused() {
        QFETCH(bool, cosine);
        QFETCH(int, harmonic);
        QFETCH(int, twin);
        const auto& row = cosine ? window->Cos : window->Sin;
        TTrackBar* bar = row[harmonic];
        // Precondition: without equal starting positions, the final comparison would prove
        // nothing.
        QCOMPARE(row[twin]->Position(), bar->Position());
        QSignalSpy asked(window, &TPalvos::ValuesRequested);
        // A point in the middle of the slider's width, 20 pixels down from its top.
        const QPoint channel(bar->width() / 2, 20);
        // As a user's double click arrives: a click, then the second press
        // as a double click, then its release.
        QTest::mouseClick(bar, Qt::LeftButton, {}, channel);
        QTest::mouseDClick(bar, Qt::LeftButton, {}, channel);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, channel);
        // One plain click on the twin; if the double click acted as exactly one click, both
        // sliders end at the same position.
        QTest::mouseClick(row[twin], Qt::LeftButton, {}, channel);
        // The press, the double click and the release together make one request, carrying the
        // harmonic as its first argument.
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).toInt(), harmonic);
        TValuesWindow* values = Opener()->Window();
        QVERIFY(values && values->isVisible());
        QDoubleSpinBox* box = cosine ? values->CosineBox(harmonic) : values->SineBox(harmonic);
        // The box of the double-clicked slider has the window's focus.
        QCOMPARE(values->focusWidget(), box);
        // The second click opens the window and does no more: as one click.
        QCOMPARE(bar->Position(), row[twin]->Position());
    }

    void closedWindowOpensAgain() {
        TValuesWindow* values = Open();
        // Closing hides the window; it is kept, since the next Open returns the same object.
        values->close();
        QVERIFY(!values->isVisible());
        // The change made while the window is hidden must show once it opens again.
        window->Sin[8]->SetPosition(0);  // while it is closed
        QCOMPARE(Open(8), values);
        QVERIFY(values->isVisible());
        QCOMPARE(values->SineBox(8)->text(), QString("2,00"));
        // Opening for harmonic 8 puts the focus on that harmonic's sine box.
        QCOMPARE(values->focusWidget(), values->SineBox(8));
    }
};

// Builds the application and runs each private slot as a test, data slots first; the moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestValues)
#include "test_values.moc"
