// SPDX-License-Identifier: GPL-3.0-or-later
// The "Affichage" menu's views and options on the real window.
#include <QAction>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "commands/FileCommands.h"
#include "commands/ViewMenu.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "mainwindow/U_Palvo.h"
#include "synth/WaveBuffer.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "tests/oracle/ExpectedSound.h"
#include "views/SpectrumView.h"

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

class TestViews : public WindowTestCase {
    Q_OBJECT

    TViewControl* Views() const { return window->findChild<TViewControl*>("ViewControl"); }
    // The menu bar's "Affichage" entry with this caption.
    QAction* MenuEntry(const QString& caption) const {
        for (QAction* sub : window->MenuBar()->actions()) {
            if (sub->menu() == nullptr || sub->text().remove('&') != "Affichage") continue;
            for (QAction* a : sub->menu()->actions())
                if (a->text() == caption) return a;
        }
        return nullptr;
    }
    void SetFrequency(int f) {
        window->Freq->SetValue(f);
        window->FreqChange(window->Freq);
    }

    QImage DrawingArea() const { return window->grab(window->DrawingArea()).toImage(); }

private slots:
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
        const QVector<TSpectrumBar> bars = SpectrumBars(a, frequency);
        QCOMPARE(bars.size(), 8);
        const TSpectrumBar& bar = bars[harmonic - 1];
        QCOMPARE(bar.harmonic, harmonic);
        QVERIFY(std::abs(bar.amplitude - amplitude) < 1e-9);
        QVERIFY(std::abs(bar.phase - phase) < 1e-6);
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
        QCOMPARE(window->Panel1->geometry().right(), window->width() - 1);
        QCOMPARE(window->Panel1->height(), window->height() - window->MenuBarHeight());
        full->trigger();
        QTRY_VERIFY(!window->isFullScreen());
    }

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
        for (int i = 0; i < 8820; ++i) {
            const uint8_t* p = sound.startedImage.data() + HeaderSize + 2 * i;
            QCOMPARE(static_cast<int16_t>(p[0] | p[1] << 8), loop[i]);
        }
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
        OpenWindow(true);
        QVERIFY(MenuEntry("Boucle sans saut")->isChecked());
        QVERIFY(SeamlessLoop);
    }
};

QTEST_MAIN(TestViews)
#include "test_views.moc"
