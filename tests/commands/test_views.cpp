// SPDX-License-Identifier: GPL-3.0-or-later
// The "Affichage" menu's views and options on the real window.
#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <cmath>
#include <memory>

#include "commands/FileCommands.h"
#include "commands/ViewMenu.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "synth/WaveBuffer.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "tests/oracle/ExpectedSound.h"
#include "views/SeamNotice.h"
#include "views/SpectrumView.h"
#include "views/WarningDisplay.h"

namespace {

// Reads four bytes as a little-endian unsigned 32-bit number, so bytes 0x10 0x00 0x00 0x00 give
// 16; the last byte is widened to uint32_t before the 24-bit shift so a set top bit cannot go
// through a signed int. The tests use it on the WAV header at offset 40, where the standard header
// holds the data size in bytes.
uint32_t U32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// Drives the "Affichage" menu by triggering its entries by caption, then checks the window's plot
// options, the saved view options, the sound output's calls and images, and the seam notice.
class TestViews : public WindowTestCase {
    Q_OBJECT

    TViewControl* Views() const { return window->findChild<TViewControl*>("ViewControl"); }
    // The menu bar's "Affichage" entry with this caption.
    QAction* MenuEntry(const QString& caption) const {
        // Only menu-bar entries with a submenu are searched, and '&' is stripped from their title
        // so a mnemonic marker cannot stop the match; the first entry with exactly this caption
        // wins, and nullptr means none, which everyOptionIsOffAtFirst checks before using it.
        for (QAction* sub : window->MenuBar()->actions()) {
            if (sub->menu() == nullptr || sub->text().remove('&') != "Affichage") continue;
            for (QAction* a : sub->menu()->actions())
                if (a->text() == caption) return a;
        }
        return nullptr;
    }
    // Setting the value alone is not enough: FreqChange is then called on the box so the window
    // reacts as to an edit, and the tests can check its effects right after.
    void SetFrequency(int f) {
        window->Freq->SetValue(f);
        window->FreqChange(window->Freq);
    }

    // Grabs only the drawing-area rectangle, so the pixel comparisons ignore the panel and the
    // menu bar.
    QImage DrawingArea() const { return window->grab(window->DrawingArea()).toImage(); }
    TSeamNotice* Notice() const { return window->findChild<TSeamNotice*>("SeamNotice"); }
    QColor FrequencyColour() const {
        // The text colour of the frequency box's inner line edit, which the seam tests compare
        // with WarningColour().
        return window->Freq->findChild<QLineEdit*>()->palette().color(QPalette::Text);
    }

private slots:
    // Each listed option must exist, be checkable and start unchecked; the spectrum view is not
    // even created until it is switched on.
    void everyOptionIsOffAtFirst() {
        for (const char* caption : {"Graduations", "Courbe vers le haut", "Harmoniques séparées",
                                    "Spectre", "Boucle sans saut", "Plein écran"}) {
            QAction* a = MenuEntry(caption);
            QVERIFY2(a != nullptr, caption);
            QVERIFY(a->isCheckable());
            QVERIFY(!a->isChecked());
        }
        QVERIFY(!SeamlessLoop);
        QVERIFY(window->findChild<TSpectrumView*>() == nullptr);
    }

    // Each option change must redraw, and the three plot options are saved at once while Spectrum
    // stays off; switching them all off must give back exactly the first pixels.
    void plotOptionsRedrawAndAreKept() {
        const QImage plain = DrawingArea();
        MenuEntry("Courbe vers le haut")->trigger();
        QVERIFY(window->PlotOptions.Upward);
        QVERIFY(WaveRepainted());
        QVERIFY(DrawingArea() != plain);
        MenuEntry("Graduations")->trigger();
        MenuEntry("Harmoniques séparées")->trigger();
        const TViewOptions kept = LoadViewOptions();
        QVERIFY(kept.Upward && kept.Graduations && kept.Harmonics && !kept.Spectrum);
        // The time labels follow the frequency box.
        paints->Reset();
        // The paint counter is reset first so WaveRepainted() answers for the frequency change
        // alone.
        SetFrequency(3000);
        QVERIFY(WaveRepainted());
        // All off again: the described pixels.
        for (const char* caption : {"Courbe vers le haut", "Graduations", "Harmoniques séparées"})
            MenuEntry(caption)->trigger();
        QCOMPARE(DrawingArea(), plain);
    }

    void spectrumShowsTheBarsAndFollowsChanges() {
        MenuEntry("Spectre")->trigger();
        auto* spectrum = window->findChild<TSpectrumView*>();
        QVERIFY(spectrum != nullptr);
        QVERIFY(spectrum->isVisible());
        // The spectrum is a window of its own, which is why the main panel keeps PanelWidth.
        QVERIFY(spectrum->isWindow());
        // The main window keeps its size and layout.
        QCOMPARE(window->Panel1->geometry().width(), TPalvos::PanelWidth);
        // Closing it by its own button switches the view off.
        spectrum->close();
        QVERIFY(!MenuEntry("Spectre")->isChecked());
        QVERIFY(!LoadViewOptions().Spectrum);
    }

    void spectrumBars_data() {
        QTest::addColumn<int>("harmonic");
        QTest::addColumn<double>("sine");
        QTest::addColumn<double>("cosine");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<double>("phase");
        QTest::addColumn<bool>("folds");
        // A = √(S² + C²), φ = angle from the sine axis, worked by hand.
        QTest::newRow("sine alone") << 1 << 2.0 << 0.0 << 440 << 2.0 << 0.0 << false;
        QTest::newRow("cosine alone") << 3 << 0.0 << 0.6 << 440 << 0.6 << 90.0 << false;
        QTest::newRow("3-4-5") << 2 << 0.6 << 0.8 << 440 << 1.0 << 53.130102354 << false;
        QTest::newRow("equal") << 5 << 1.0 << 1.0 << 440 << 1.41421356237 << 45.0 << false;
        QTest::newRow("silent") << 4 << 0.0 << 0.0 << 440 << 0.0 << 0.0 << false;
        // 8 × 3000 = 24000 Hz is flagged as folding while 7 × 3000 = 21000 Hz is not, so the limit
        // lies between the two.
        QTest::newRow("8F at 3000 Hz") << 8 << 0.2 << 0.0 << 3000 << 0.2 << 0.0 << true;
        QTest::newRow("7F at 3000 Hz") << 7 << 0.2 << 0.0 << 3000 << 0.2 << 0.0 << false;
    }
    void spectrumBars() {
        QFETCH(int, harmonic);
        QFETCH(double, sine);
        QFETCH(double, cosine);
        QFETCH(int, frequency);
        QFETCH(double, amplitude);
        QFETCH(double, phase);
        QFETCH(bool, folds);
        TAmplitudes a;
        a[harmonic] = sine;
        a[8 + harmonic] = cosine;
        // There are always eight bars, bar k − 1 for harmonic k, and every bar but the chosen one
        // must have amplitude 0, so one coefficient shows in one bar only.
        const QVector<TSpectrumBar> bars = SpectrumBars(a, frequency);
        QCOMPARE(bars.size(), 8);
        const TSpectrumBar& bar = bars[harmonic - 1];
        QCOMPARE(bar.harmonic, harmonic);
        QVERIFY(std::abs(bar.amplitude - amplitude) < 1e-9);
        QVERIFY(std::abs(bar.phase - phase) < 1e-6);
        // The product is taken in qint64 so the expected hertz cannot overflow int.
        QCOMPARE(bar.hertz, qint64(harmonic) * frequency);
        QCOMPARE(bar.folds, folds);
        for (const TSpectrumBar& other : bars)
            if (other.harmonic != harmonic) QCOMPARE(other.amplitude, 0.0);
    }

    void f11PutsTheDrawingAreaOnTheWholeScreen() {
        QAction* full = MenuEntry("Plein écran");
        QCOMPARE(full->shortcut(), QKeySequence(Qt::Key_F11));
        full->trigger();
        QTRY_VERIFY(window->isFullScreen());
        // The panel whole at the right edge, the drawing area the rest.
        QCOMPARE(window->Panel1->width(), TPalvos::PanelWidth);
        // QRect::right() is inclusive, so a panel flush with the right edge ends at width − 1; its
        // height is the window's less the menu bar.
        QCOMPARE(window->Panel1->geometry().right(), window->width() - 1);
        QCOMPARE(window->Panel1->height(), window->height() - window->MenuBarHeight());
        full->trigger();
        QTRY_VERIFY(!window->isFullScreen());
    }

    // Before the option the started image has ImageSize bytes; once the option is on, the output
    // must be rewritten and started again, in that order, with the header plus 8820 samples of two
    // bytes, and the header's data size is 2 × 8820 = 17640.
    void seamlessLoopIsHeardAtOnceAndKept() {
        window->cbEntendre->SetChecked(true);
        SetFrequency(445);
        QVERIFY(Playing);
        QCOMPARE(sound.startedImage.size(), size_t(ImageSize));
        // The seam warning says what cures it.
        QVERIFY(window->Freq->toolTip().contains("Boucle sans saut"));

        sound.calls.clear();
        MenuEntry("Boucle sans saut")->trigger();
        QVERIFY(SeamlessLoop);
        QCOMPARE(sound.calls, QStringList({"rewrite", "start"}));
        QCOMPARE(sound.startedImage.size(), size_t(HeaderSize + 2 * 8820));
        QCOMPARE(U32(sound.startedImage.data() + 40), 2u * 8820);
        const std::vector<int16_t> loop = oracle::ExpectedLoop(Amplitudes.values(), 445, 8820);
        // Each little-endian 16-bit sample must equal the oracle's loop for the same amplitudes at
        // 445 Hz.
        for (int i = 0; i < 8820; ++i) {
            const uint8_t* p = sound.startedImage.data() + HeaderSize + 2 * i;
            QCOMPARE(static_cast<int16_t>(p[0] | p[1] << 8), loop[i]);
        }
        // The seam remark leaves the frequency box's tooltip once the loop no longer jumps.
        QVERIFY(!window->Freq->toolTip().contains("raccorde"));
        QVERIFY(LoadViewOptions().Seamless);

        // The export follows the option.
        QTemporaryDir folder;
        const QString path = folder.filePath("a.wav");
        TFileCommands* menu = window->findChild<TFileCommands*>();
        QSignalSpy exported(menu, &TFileCommands::SoundExported);
        QVERIFY(menu->ExportSound(path, 3));
        QTRY_COMPARE(exported.count(), 1);
        QCOMPARE(exported.first().first().toBool(), true);
        // ExportSound(path, 3) must give a 44-byte header and 3 × 4410 samples of 2 bytes: 44 +
        // 26460 = 26504 bytes. The 13230 samples run past the 8820-sample loop, hence i % 8820:
        // the last 4410 start the loop again.
        QCOMPARE(QFileInfo(path).size(), 44 + 3 * 4410 * 2);
        QFile wav(path);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        for (int i = 0; i < 3 * 4410; ++i) {
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + 44 + 2 * i;
            QCOMPARE(static_cast<int16_t>(p[0] | p[1] << 8), loop[i % 8820]);
        }

        // A new window starts with the kept option.
        CloseWindow();
        // The option must come back from the saved view options in a new window, both as the menu
        // check and as SeamlessLoop.
        OpenWindow(true);
        QVERIFY(MenuEntry("Boucle sans saut")->isChecked());
        QVERIFY(SeamlessLoop);
    }
    void seamNoticeWhileTheJumpingLoopIsHeard_data() {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("seamless");
        QTest::addColumn<bool>("accepted");  // the sound output takes the sound
        QTest::addColumn<bool>("shown");
        // The notice is shown only when the sound is heard and accepted, the seamless loop is off
        // and the frequency is off the 10 Hz grid: 262 and 19999 show it, 440 does not.
        QTest::newRow("middle C, playing") << 262 << true << false << true << true;
        QTest::newRow("on the 10 Hz grid") << 440 << true << false << true << false;
        QTest::newRow("silent") << 262 << false << false << true << false;
        QTest::newRow("seamless loop") << 262 << true << true << true << false;
        QTest::newRow("sound refused") << 262 << true << false << false << false;
        QTest::newRow("20 000 Hz less one") << 19999 << true << false << true << true;
    }
    void seamNoticeWhileTheJumpingLoopIsHeard() {
        QFETCH(int, frequency);
        QFETCH(bool, ticked);
        QFETCH(bool, seamless);
        QFETCH(bool, accepted);
        QFETCH(bool, shown);
        // The pixels, panel geometry, description and colour are taken before any change so each
        // can be checked for being unchanged afterwards.
        const QImage plain = DrawingArea();
        const QRect panel = window->Panel1->geometry();
        const QString description = window->Freq->accessibleDescription();
        const QColor colour = FrequencyColour();
        if (seamless) MenuEntry("Boucle sans saut")->trigger();
        sound.accept = accepted;
        SetFrequency(frequency);
        window->cbEntendre->SetChecked(ticked);
        TSeamNotice* notice = Notice();
        QVERIFY(notice != nullptr);
        QCOMPARE(notice->isVisible(), shown);
        QCOMPARE(FrequencyColour() == colour, !shown);
        // The panel stays where it is described.
        QCOMPARE(window->Panel1->geometry(), panel);
        if (!shown) {
            QCOMPARE(window->Freq->accessibleDescription(), description);
            return;
        }
        // 19999 is written with a narrow no-break space, U+202F, as the thousands separator.
        const QString grouped = frequency == 262 ? "262" : "19\u202F999";
        const QString text = QString("La boucle saute 10 fois par seconde à %1 Hz").arg(grouped);
        QCOMPARE(notice->Message(), text);
        QCOMPARE(FrequencyColour(), WarningColour());
        // The message is added after a newline to the box's own description, on both the spin box
        // and its inner line edit.
        QCOMPARE(window->Freq->accessibleDescription(), description + "\n" + text);
        QCOMPARE(window->Freq->findChild<QLineEdit*>()->accessibleDescription(),
                 description + "\n" + text);
        // Inside the drawing area, in its bottom left quarter, clear of the
        // vertical axis and of the panel, wholly shown.
        const QRect area = window->DrawingArea();
        const QRect at = notice->geometry();
        QVERIFY(area.contains(at));
        // The notice must end 20 px left of the drawing area's middle and start below its middle,
        // and be at least as tall as heightForWidth asks, so no text is cut.
        QVERIFY(at.right() < area.left() + area.width() / 2 - 20);
        QVERIFY(at.top() > area.top() + area.height() / 2);
        QVERIFY(!at.intersects(panel));
        QVERIFY(at.height() >= notice->heightForWidth(at.width()));
        // A picture of the drawing leaves it out.
        QCOMPARE(program.Files->Picture(), plain);
        QVERIFY(notice->isVisible());
        // Gone with the sound, leaving the drawing's pixels as they were.
        window->cbEntendre->SetChecked(false);
        QVERIFY(!notice->isVisible());
        QCOMPARE(FrequencyColour(), colour);
        QCOMPARE(window->Freq->accessibleDescription(), description);
        QCOMPARE(DrawingArea(), plain);
    }

    void seamNoticeFollowsTheFrequencyAndTheSize() {
        window->cbEntendre->SetChecked(true);
        SetFrequency(262);
        TSeamNotice* notice = Notice();
        QVERIFY(notice->isVisible());
        SetFrequency(263);
        QCOMPARE(notice->Message(), QString("La boucle saute 10 fois par seconde à 263 Hz"));
        QVERIFY(window->Freq->accessibleDescription().endsWith(notice->Message()));
        SetFrequency(270);
        QVERIFY(!notice->isVisible());
        SetFrequency(262);
        QVERIFY(notice->isVisible());
        // A wider window: still in the corner of the drawing area.
        window->resize(window->width() + 300, window->height());
        // After a resize the notice sits 4 px from the drawing area's bottom and left edges; QTRY
        // waits for the new layout.
        QTRY_COMPARE(notice->geometry().bottom(), window->DrawingArea().bottom() - 4);
        QCOMPARE(notice->geometry().left(), 4);
        // A drawing area with no room for it: the box's colour and
        // description still tell, nothing covers the panel.
        window->resize(window->minimumWidth(), window->height());
        // At the minimum width the notice hides while the box keeps the warning colour.
        QTRY_VERIFY(!notice->isVisible());
        QCOMPARE(FrequencyColour(), WarningColour());
    }

    void seamNoticeCuresTheLoopInOneUndoableStep() {
        window->cbEntendre->SetChecked(true);
        SetFrequency(262);
        TSeamNotice* notice = Notice();
        QVERIFY(notice->isVisible());
        QUndoStack* stack = window->Steps()->Stack();
        const int steps = stack->count();
        sound.calls.clear();
        // One click on the cure button must turn the option on, save it, restart the sound with
        // the 262 Hz seamless loop and push exactly one undo step.
        QTest::mouseClick(notice->CureButton(), Qt::LeftButton);
        QVERIFY(SeamlessLoop);
        QVERIFY(MenuEntry("Boucle sans saut")->isChecked());
        QVERIFY(LoadViewOptions().Seamless);
        // Heard at once: the longer loop started anew.
        QCOMPARE(sound.calls, QStringList({"rewrite", "start"}));
        QCOMPARE(U32(sound.startedImage.data() + 40),
                 2u * static_cast<uint32_t>(oracle::ExpectedLoopLength(262)));
        QVERIFY(!notice->isVisible());
        QVERIFY(FrequencyColour() != WarningColour());
        QCOMPARE(stack->count(), steps + 1);
        QCOMPARE(stack->undoText(), QString("boucle sans saut"));

        // Undone, the jumping loop and its notice come back; redone, gone.
        stack->undo();
        QVERIFY(!SeamlessLoop);
        QVERIFY(!LoadViewOptions().Seamless);
        QVERIFY(notice->isVisible());
        stack->redo();
        QVERIFY(SeamlessLoop);
        QVERIFY(!notice->isVisible());
        // Undo gives back only the loop: a view switched on since stays.
        MenuEntry("Graduations")->trigger();
        stack->undo();
        QVERIFY(!SeamlessLoop);
        QVERIFY(window->PlotOptions.Graduations);
    }

    void lessonViewAndOriginalView() {
        MenuEntry("Spectre")->trigger();
        QVERIFY(LoadViewOptions().Spectrum);
        // The lesson view switches on the three plot options and the seamless loop but leaves
        // Spectrum as it was.
        MenuEntry("Vue de cours")->trigger();
        TViewOptions kept = LoadViewOptions();
        QVERIFY(kept.Graduations && kept.Upward && kept.Harmonics && kept.Seamless);
        QVERIFY(kept.Spectrum);  // left as it was
        for (const char* caption :
             {"Graduations", "Courbe vers le haut", "Harmoniques séparées", "Boucle sans saut"})
            QVERIFY2(MenuEntry(caption)->isChecked(), caption);
        QVERIFY(SeamlessLoop);
        QVERIFY(window->PlotOptions.Graduations && window->PlotOptions.Upward &&
                window->PlotOptions.Harmonics);

        // The original view switches all five options off, spectrum included; its window hides,
        // which QTRY waits for.
        MenuEntry("Vue d'origine")->trigger();
        kept = LoadViewOptions();
        QVERIFY(!kept.Graduations && !kept.Upward && !kept.Harmonics && !kept.Seamless &&
                !kept.Spectrum);
        for (const char* caption : {"Graduations", "Courbe vers le haut", "Harmoniques séparées",
                                    "Spectre", "Boucle sans saut"})
            QVERIFY2(!MenuEntry(caption)->isChecked(), caption);
        QVERIFY(!SeamlessLoop);
        QTRY_VERIFY(!Views()->Spectrum()->isVisible());
    }
};

// QTEST_MAIN rather than the GUI-less form, since the widgets need a QApplication.
QTEST_MAIN(TestViews)
#include "test_views.moc"
