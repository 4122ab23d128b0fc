// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <cstring>

#include "blocbtn/BlocBtn.h"
#include "blocbtn/SpeedButton.h"
#include "commands/ExportJob.h"
#include "commands/FileCommands.h"
#include "controls/Canvas.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "files/SafeFile.h"
#include "files/WaveFile.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/WavePlot.h"
#include "synth/MemorySlots.h"
#include "tests/mainwindow/MessageCatcher.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "views/SaturationLayer.h"
#include "views/WarningDisplay.h"

using Positions = std::array<int, 16>;  // sliders Sin1..Sin8, Cos1..Cos8
// Registering Positions lets it be used as a QTest data column.
Q_DECLARE_METATYPE(Positions)

namespace {

// Everything a command could change, compared whole: every bit of the
// amplitudes, the frequency, the sliders, the box, the memories and the
// save row's buttons.
struct WindowState {
    // Raw bit patterns make the comparison exact: 0.0 and −0.0 differ, and 0.1 + 0.2 differs from
    // 0.3.
    std::array<uint64_t, 16> amplitudeBits{};
    int32_t frequency = 0;
    Positions sliders{};
    int box = 0;
    // A copy of MemorySlots, taken whole.
    std::array<TMemorySlot, MemoryCount> memories{};
    std::array<bool, MemoryCount> saveDown{};

    // Used slots are compared bit for bit, amplitudes with memcmp and frequencies exactly. For
    // unused slots only the Used flag counts, so stale contents of an empty slot are ignored.
    bool operator==(const WindowState& o) const {
        bool same = amplitudeBits == o.amplitudeBits && frequency == o.frequency &&
                    sliders == o.sliders && box == o.box && saveDown == o.saveDown;
        for (int i = 0; i < MemoryCount; ++i) {
            const TMemorySlot& a = memories[i];
            const TMemorySlot& b = o.memories[i];
            same =
                same && a.Used == b.Used &&
                (!a.Used || (std::memcmp(a.SinAmp.data(), b.SinAmp.data(), sizeof a.SinAmp) == 0 &&
                             std::memcmp(a.CosAmp.data(), b.CosAmp.data(), sizeof a.CosAmp) == 0 &&
                             a.FreqValue == b.FreqValue));
        }
        return same;
    }
};

// Copies everything into a WindowState at this moment, so two snapshots can be compared later.
WindowState StateOf(const TPalvos* window) {
    WindowState s;
    // Amplitudes runs from 1 to 16, and its eight bytes per double go to indexes 0 to 15.
    for (int tag = 1; tag <= 16; ++tag) std::memcpy(&s.amplitudeBits[tag - 1], &Amplitudes[tag], 8);
    s.frequency = Frequency;
    for (int n = 1; n <= 8; ++n) {
        s.sliders[n - 1] = window->Sin[n]->Position();
        // Sin n goes to index n − 1 and Cos n to 7 + n, so the cosines fill 8 to 15.
        s.sliders[7 + n] = window->Cos[n]->Position();
    }
    s.box = window->Freq->Value();
    s.memories = MemorySlots;
    // Whether each save button is down, read from bbSauve for every memory.
    for (int i = 0; i < MemoryCount; ++i) s.saveDown[i] = window->bbSauve->Buttons(i)->Down();
    return s;
}

// The message box that comes up within `waitMs`, checked, its text kept and
// closed; for a message shown when work on a worker ends.
struct LateMessage {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};
// Unlike a zero-delay timer, a 10 ms poll catches a box that appears at an unknown time, such as
// when a worker finishes. qWaitFor keeps the event loop running until the poll stops itself or
// waitMs runs out.
LateMessage CatchLateMessage(int waitMs = 5000) {
    LateMessage message;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message.text = box->text();
            message.format = box->textFormat();
            box->accept();
            poll.stop();
        }
    });
    poll.start();
    // On a timeout the text becomes "(none)", so the caller's comparison fails and shows that no
    // box came.
    if (!QTest::qWaitFor([&] { return !poll.isActive(); }, waitMs)) message.text = "(none)";
    return message;
}

const QRgb Red = qRgb(255, 0, 0);  // the axes, the mark and its limits

}  // namespace

class TestTeaching final : public WindowTestCase {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;

    // The file commands object. Its own Menu() is the drawing area's context menu.
    TFileCommands* Menu() const { return window->findChild<TFileCommands*>(); }
    TSaturationLayer* Layer() const { return window->findChild<TSaturationLayer*>(); }
    // Finds a caption label by object name inside Panel1. It returns null if the name is absent.
    QLabel* Caption(const char* name) const { return window->Panel1->findChild<QLabel*>(name); }
    QString Path(const QString& name) const { return folder->filePath(name); }
    // Each synthesis shows as one "rewrite" in the recorded sound calls.
    int Rewrites() const { return sound.calls.count("rewrite"); }

    // Searches the context menu's entries and one level of submenus. It returns the first action
    // whose text matches exactly, or null.
    QAction* Command(const QString& caption) const {
        for (QAction* a : Menu()->Menu()->actions()) {
            if (a->text() == caption) return a;
            if (a->menu()) {
                for (QAction* b : a->menu()->actions())
                    if (b->text() == caption) return b;
            }
        }
        return nullptr;
    }

    QImage DrawingArea() const {
        return window->grab(window->DrawingArea()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Pixels of the red mark's text (smoothed, so red-dominant rather than
    // pure red) in the top left corner, below the dashed top line.
    int RedInCorner() const {
        const QImage image = DrawingArea();
        int red = 0;
        for (int y = 2; y < 20; ++y) {
            for (int x = 2; x < 80; ++x) {
                const QRgb p = image.pixel(x, y);
                // A pixel counts when its red exceeds both green and blue by more than 60.
                // Smoothed text edges pass, and grey ground does not. Rows from 2 keep the dashed
                // line on row 0 out of the count.
                red += qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60;
            }
        }
        return red;
    }

    // The dashed full-scale line along the top row: red and background
    // alternating.
    bool DashedTopLine() const {
        const QImage image = DrawingArea();
        int red = 0;
        // Counts exact red pixels on row 0.
        for (int x = 0; x < image.width(); ++x) red += image.pixel(x, 0) == Red;
        // A dashed line lies between a quarter and three quarters of the width, 101 to 299 for a
        // width of 400. A solid line, or none, fails.
        return red > image.width() / 4 && red < image.width() * 3 / 4;
    }

    void SetUp() override { folder = std::make_unique<QTemporaryDir>(); }

private slots:

    void contextMenuOnTheDrawingAreaOnly() {
        const struct {
            const char* caption;
            QKeySequence keys;
        } commands[] = {
            {"Ouvrir un réglage…", QKeySequence("Ctrl+O")},
            // Ctrl+S is the menu bar's: it saves into the file in use.
            {"Enregistrer le réglage…", QKeySequence()},
            {"Exporter le son (WAV)…", QKeySequence("Ctrl+E")},
            {"Exporter l'image…", QKeySequence("Ctrl+Shift+E")},
            {"Copier l'image", QKeySequence("Ctrl+C")},
        };
        // Each command needs its shortcut, and it must be one of the window's own actions so that
        // the shortcut works while the menu is closed.
        for (const auto& c : commands) {
            QAction* action = Command(c.caption);
            QVERIFY2(action, c.caption);
            QCOMPARE(action->shortcut(), c.keys);
            QVERIFY(window->actions().contains(action));  // works without the menu open
        }
        const QStringList presets{"Silence",      "Sinus",    "Carré",
                                  "Dent de scie", "Triangle", "Réglage de départ"};
        for (const QString& p : presets) QVERIFY2(Command(p), qPrintable(p));

        // A click near the right edge falls on the panel, not the plot, and opens no menu.
        QContextMenuEvent onPanel(QContextMenuEvent::Mouse, QPoint(window->width() - 50, 100),
                                  window->mapToGlobal(QPoint(window->width() - 50, 100)));
        QApplication::sendEvent(window, &onPanel);
        QVERIFY(!Menu()->Menu()->isVisible());
        QContextMenuEvent onPlot(QContextMenuEvent::Mouse, QPoint(100, 100),
                                 window->mapToGlobal(QPoint(100, 100)));
        QApplication::sendEvent(window, &onPlot);
        QVERIFY(Menu()->Menu()->isVisible());
        // Hidden so that the open menu does not carry into the next test.
        Menu()->Menu()->hide();
    }

    void presetMovesSlidersAndSynthesizesOnce_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Positions>("sliders");  // position = 100 - 50 × amplitude
        QTest::addColumn<int>("frequency");      // after applying at 523 Hz
        // Syntheses: one, and one more from the frequency box's own change
        // handler when the preset sets another frequency, as a memory
        // restore does.
        QTest::addColumn<int>("rewrites");
        // Positions follow 100 − 50 × amplitude. For example, the square's 67 is amplitude 0.66,
        // and the triangle's first cosine at 0 is 2.
        QTest::newRow("silence") << "Silence" << Positions{100, 100, 100, 100, 100, 100, 100, 100,
                                                           100, 100, 100, 100, 100, 100, 100, 100}
                                 << 523 << 1;
        QTest::newRow("sine") << "Sinus" << Positions{0,   100, 100, 100, 100, 100, 100, 100,
                                                      100, 100, 100, 100, 100, 100, 100, 100}
                              << 523 << 1;
        QTest::newRow("square") << "Carré" << Positions{0,   100, 67,  100, 80,  100, 86,  100,
                                                        100, 100, 100, 100, 100, 100, 100, 100}
                                << 523 << 1;
        QTest::newRow("sawtooth") << "Dent de scie"
                                  << Positions{0,   50,  67,  75,  80,  83,  86,  88,
                                               100, 100, 100, 100, 100, 100, 100, 100}
                                  << 523 << 1;
        QTest::newRow("triangle") << "Triangle" << Positions{100, 100, 100, 100, 100, 100, 100, 100,
                                                             0,   100, 89,  100, 96,  100, 98,  100}
                                  << 523 << 1;
        // The start setting sets 440 Hz, away from the 523 set before, so it counts two rewrites.
        QTest::newRow("start") << "Réglage de départ"
                               << Positions{0,   100, 70,  100, 78,  100, 79,  100,
                                            100, 100, 100, 100, 100, 100, 100, 100}
                               << 440 << 2;
    }

    void presetMovesSlidersAndSynthesizesOnce() {
        QFETCH(QString, caption);
        QFETCH(Positions, sliders);
        QFETCH(int, frequency);
        QFETCH(int, rewrites);
        // At 523 Hz, every preset except the start setting keeps the frequency.
        window->Freq->SetValue(523);
        // 60 is in no preset's row, so each preset has to move all eight cosines.
        for (int n = 1; n <= 8; ++n) window->Cos[n]->SetPosition(60);  // away from every preset
        // The sound is on, so a change must show as a rewrite of the sound, with no new start.
        window->cbEntendre->SetChecked(true);
        // The records are cleared after the setup, so only the preset's own calls and paints are
        // counted.
        sound.calls.clear();
        paints->Reset();

        Command(caption)->trigger();
        QCOMPARE(StateOf(window).sliders, sliders);
        for (int n = 1; n <= 8; ++n) {
            // Each amplitude is recovered from its slider position exactly, such as (100 − 67) /
            // 50 = 0.66.
            QCOMPARE(Amplitudes[n], (100 - sliders[n - 1]) / 50.0);
            QCOMPARE(Amplitudes[8 + n], (100 - sliders[7 + n]) / 50.0);
        }
        QCOMPARE(Frequency, frequency);
        QCOMPARE(window->Freq->Value(), frequency);
        QCOMPARE(Rewrites(), rewrites);
        QVERIFY(!sound.calls.contains("start"));
        QVERIFY(WaveRepainted());
    }

    void warnings_data() {
        // All sixteen at 0 puts every amplitude at 2, so the sum exceeds full scale.
        QTest::addColumn<int>("allAt");  // slider position of all sixteen; -1: the start setting
        QTest::addColumn<int>("frequency");
        QTest::addColumn<bool>("saturates");
        QTest::addColumn<QString>("eighthTip");  // tooltip of both 8F captions
        QTest::addColumn<bool>("seventhFolds");
        QTest::addColumn<QString>("frequencyTip");
        // The box's own tooltip; a loop that does not join adds a line to it.
        const QString seamless = QString("Fréquence fondamentale en Hz, 20 à 20\u202F000");
        QTest::newRow("start") << -1 << 440 << false << "" << false << seamless;
        QTest::newRow("all at 2.0") << 0 << 440 << true << "" << false << seamless;
        // 8 × 3000 = 24 000 Hz, above 22 050. 7F = 21 000 is still below it.
        QTest::newRow("3000 Hz") << -1 << 3000 << false
                                 << "8F = 24 000 Hz, au-delà de 22 050 Hz : repliement" << false
                                 << seamless;
        // 445 × 0.1 = 44.5 periods, so the 0.1 s loop ends halfway through a period.
        QTest::newRow("445 Hz") << -1 << 445 << false << "" << false
                                << seamless +
                                       "\n445 Hz n'est pas un multiple de 10 Hz : la boucle de "
                                       "0,1 s ne se raccorde pas (un clic dix fois par seconde)"
                                       "\n« Boucle sans saut » (menu Affichage) la raccorde sans "
                                       "saut.";
        // 7 × 3200 = 22 400 Hz, also above 22 050, so the 7F caption gets a tooltip too.
        QTest::newRow("3200 Hz") << -1 << 3200 << false
                                 << "8F = 25 600 Hz, au-delà de 22 050 Hz : repliement" << true
                                 << seamless;
    }

    void warnings() {
        QFETCH(int, allAt);
        QFETCH(int, frequency);
        QFETCH(bool, saturates);
        QFETCH(QString, eighthTip);
        QFETCH(bool, seventhFolds);
        QFETCH(QString, frequencyTip);
        // −1 leaves the sliders where the test starts them.
        if (allAt >= 0) {
            for (int n = 1; n <= 8; ++n) {
                window->Sin[n]->SetPosition(allAt);
                window->Cos[n]->SetPosition(allAt);
            }
        }
        window->Freq->SetValue(frequency);
        // Lets queued updates of the warnings and the repaint run before the checks.
        QCoreApplication::processEvents();

        QCOMPARE(Layer()->Saturating(), saturates);
        // More than 20 red pixels in the corner means the saturation mark's text is drawn.
        QCOMPARE(RedInCorner() > 20, saturates);
        QCOMPARE(DashedTopLine(), saturates);
        const QColor normal = window->Panel1->palette().color(QPalette::WindowText);
        // Both 8F captions, sine and cosine, carry the same tooltip and colour.
        for (const char* name : {"Label15", "Label16"}) {
            QCOMPARE(Caption(name)->toolTip(), eighthTip);
            // A dark orange, not the grey of a disabled caption.
            QCOMPARE(Caption(name)->palette().color(QPalette::WindowText),
                     eighthTip.isEmpty() ? normal : QColor(160, 64, 0));
        }
        // Label14 is a 7F caption, with a tooltip only when 7F is above the limit as well.
        QCOMPARE(Caption("Label14")->toolTip().isEmpty(), !seventhFolds);
        // label0 never gets a tooltip.
        QCOMPARE(Caption("label0")->toolTip(), QString());
        QCOMPARE(window->Freq->toolTip(), frequencyTip);

        // Back to the start setting: every mark gone.
        Command("Réglage de départ")->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!Layer()->Saturating());
        QCOMPARE(RedInCorner(), 0);
        QCOMPARE(Caption("Label15")->toolTip(), QString());
        QCOMPARE(window->Freq->toolTip(),
                 QString("Fréquence fondamentale en Hz, 20 à 20\u202F000"));
    }

    void memoryRestoreUpdatesTheWarnings() {
        // All cosines at 2 saturate, and 3000 Hz puts 8F above the limit. Both are saved in memory
        // 5.
        for (int n = 1; n <= 8; ++n) window->Cos[n]->SetPosition(0);
        window->Freq->SetValue(3000);
        QTest::mouseClick(window->bbSauve->Buttons(5), Qt::LeftButton);
        Command("Réglage de départ")->trigger();
        QVERIFY(!Layer()->Saturating());
        // A restore must update the warnings as the sliders do, from the restored setting.
        QTest::mouseClick(window->bbRestore->Buttons(5), Qt::LeftButton);
        QVERIFY(Layer()->Saturating());
        QCOMPARE(Caption("Label15")->toolTip(),
                 QString("8F = 24 000 Hz, au-delà de 22 050 Hz : repliement"));
    }

    void ordinarySettingsKeepTheirPixels() {
        // The drawing area on screen is the plot alone: the warning layer
        // adds nothing while the sum stays within full scale.
        TPlotGeometry g;
        g.W = window->width();
        g.H = window->height() - window->MenuBarHeight();
        g.P = TPalvos::PanelWidth;
        g.Hw = window->frameGeometry().height() - window->MenuBarHeight();
        QImage expected(g.W - g.P, g.H, QImage::Format_RGB32);
        expected.fill(QColor(192, 192, 192));
        {
            QPainter painter(&expected);
            TCanvas canvas(painter);
            DrawWave(canvas, Amplitudes, g);
        }
        // If the warning layer draws nothing, the area matches pixel for pixel.
        QCOMPARE(DrawingArea(), expected);
        // 3000 Hz puts 8F above the limit. This is shown only on the captions, not in the drawing.
        window->Freq->SetValue(3000);  // folding shows on the captions only
        QCOMPARE(DrawingArea(), expected);
    }

    void saveAndOpenBringEverythingBack() {
        // A setting off the slider grid (as a file may hold) and memories,
        // one of them at 5 Hz.
        TSettingFile file;
        for (int tag = 1; tag <= 16; ++tag)
            file.Current.Amplitudes[tag] = (tag % 6) / 3.0 + 1e-9 * tag;
        file.Current.Frequency = 523;
        file.HasMemories = true;
        file.Memories[1] = file.Current;
        // 5 Hz is below the box's range of 20 to 20 000, yet the memory keeps it.
        file.Memories[1]->Frequency = 5;
        file.Memories[8] = TWaveSetting{};
        // 0.1 + 0.2 is not exactly 0.3. Only a bit-exact round trip keeps it.
        file.Memories[8]->Amplitudes[16] = 0.1 + 0.2;
        std::string error;
        const QString first = Path("first.palvos");
        QVERIFY(WriteSettingFile(first.toStdString(), file, error));
        QVERIFY(Menu()->OpenSetting(first));
        const WindowState opened = StateOf(window);
        QCOMPARE(Frequency, 523);
        // Filled memories show their save button down, and empty ones do not.
        QVERIFY(window->bbSauve->Buttons(1)->Down());
        QVERIFY(window->bbSauve->Buttons(8)->Down());
        QVERIFY(!window->bbSauve->Buttons(0)->Down());
        QCOMPARE(MemorySlots[1].FreqValue, 5);
        QCOMPARE(Amplitudes[3], file.Current.Amplitudes[3]);

        const QString second = Path("second.palvos");
        QVERIFY(Menu()->SaveSetting(second));
        // Change everything, then open what was saved.
        Command("Silence")->trigger();
        window->Freq->SetValue(880);
        QTest::mouseClick(window->bbSauve->Buttons(1), Qt::LeftButton);  // empties memory 1
        QTest::mouseClick(window->bbSauve->Buttons(4), Qt::LeftButton);  // fills memory 4
        // The state must differ first, or the check after opening would prove nothing.
        QVERIFY(!(StateOf(window) == opened));
        QVERIFY(Menu()->OpenSetting(second));
        QVERIFY(StateOf(window) == opened);
    }

    void badFileChangesNothing() {
        // The cosine and memory 2 differ from the start, so a partial load would show.
        window->Cos[3]->SetPosition(20);
        QTest::mouseClick(window->bbSauve->Buttons(2), Qt::LeftButton);
        window->cbEntendre->SetChecked(true);
        sound.calls.clear();
        paints->Reset();
        const WindowState before = StateOf(window);

        const QString bad = Path("bad.palvos");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // "sine" holds only seven amplitudes, one short.
        f.write(
            R"({"format": "palvos", "version": 1, "frequency": 440, "sine": [0, 0, 0, 0, 0, 0, 0], "cosine": [0, 0, 0, 0, 0, 0, 0, 0]})");
        f.close();
        MessageCatcher message;
        QVERIFY(!Menu()->OpenSetting(bad));
        QCOMPARE(
            message.text,
            "« " + bad + " » n'est pas un réglage lisible : « sine » a 7 amplitudes au lieu de 8.");
        // The file is refused before anything is applied. The state, sound and picture are all
        // untouched.
        QVERIFY(StateOf(window) == before);
        QVERIFY(sound.calls.isEmpty());
        QVERIFY(!WaveRepainted());
    }

    void failedExportsShowTheirMessageAndLeaveNoFile() {
        // The "absent" folder is never created, so every write into it fails.
        const QString absent = Path("absent/x");
        for (const char* suffix : {".palvos", ".png"}) {
            MessageCatcher message;
            const QString path = absent + suffix;
            // The setting and the picture are written at once, and their message comes during the
            // call.
            const bool ok =
                path.endsWith(".palvos") ? Menu()->SaveSetting(path) : Menu()->ExportPicture(path);
            QVERIFY(!ok);
            QCOMPARE(message.text, "Impossible d'écrire « " + path +
                                       " » : le fichier ou son dossier n'existe pas.");
        }
        // The sound is written on a worker: the message comes when it ends.
        QSignalSpy exported(Menu(), &TFileCommands::SoundExported);
        // The sound export only starts here and returns true. Its failure is reported later.
        QVERIFY(Menu()->ExportSound(absent + ".wav", 50));
        const LateMessage late = CatchLateMessage();
        QCOMPARE(late.text, "Impossible d'écrire « " + absent +
                                ".wav » : le fichier ou son dossier n'existe pas.");
        // SoundExported fires once, carrying false for the failure.
        QTRY_COMPARE(exported.count(), 1);
        QCOMPARE(exported.at(0).at(0).toBool(), false);
        // A failed export creates no folder.
        QVERIFY(!QDir(Path("absent")).exists());
    }

    void exportsAndCopy() {
        QSignalSpy exported(Menu(), &TFileCommands::SoundExported);
        QVERIFY(Menu()->ExportSound(Path("a.wav"), 3));
        QTRY_COMPARE(exported.count(), 1);
        QCOMPARE(exported.at(0).at(0).toBool(), true);
        // A 44-byte header and then 3 × 4410 two-byte samples.
        QCOMPARE(QFileInfo(Path("a.wav")).size(), 44 + 3 * 4410 * 2);

        QVERIFY(Menu()->ExportPicture(Path("a.png")));
        const QImage png(Path("a.png"));
        QCOMPARE(png.size(), window->DrawingArea().size());
        // The PNG holds the screen's own pixels.
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), DrawingArea());

        QVERIFY(Menu()->ExportPicture(Path("a.svg")));
        QFile svg(Path("a.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray text = svg.readAll();
        QVERIFY(text.contains("<svg"));
        // The viewBox is in logical pixels: the window's width minus the panel, by its height
        // minus the menu bar.
        QVERIFY(text.contains(QString("viewBox=\"0 0 %1 %2\"")
                                  .arg(window->width() - TPalvos::PanelWidth)
                                  .arg(window->height() - window->MenuBarHeight())
                                  .toUtf8()));

        QApplication::clipboard()->clear();
        // Ctrl+C on the window copies the drawing area as an image.
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 DrawingArea());
        // Only the three exported files remain, with no hidden or temporary file left behind.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"a.png", "a.svg", "a.wav"}));
    }

    // The export writes on a worker from a copy of the setting: the window
    // goes on meanwhile; a dialog appears only for long work and cancels it.
    void soundExportLeavesTheWindowFree() {
        QSignalSpy exported(Menu(), &TFileCommands::SoundExported);
        // Short: done before the dialog would show.
        QVERIFY(Menu()->ExportSound(Path("short.wav"), 1));
        QTRY_COMPARE(exported.count(), 1);
        QVERIFY(window->findChildren<QProgressDialog*>().isEmpty());

        // Long: the write is held at its start, as a slow disk would.
        TSafeFile::SetStepHook([](TSafeFile::TStep step) {
            if (step == TSafeFile::TStep::stOpened) QThread::msleep(1500);
        });
        // The hook is removed even when a check fails, so later tests write at full speed.
        const auto unhook = qScopeGuard([] { TSafeFile::SetStepHook(nullptr); });
        // The loop of the setting before the slider moves, to compare with what gets written.
        const std::vector<int16_t> loopBefore = ExportLoop({Amplitudes, Frequency});
        QElapsedTimer clock;
        clock.start();
        QVERIFY(Menu()->ExportSound(Path("held.wav"), 20));
        // Returning within 200 ms shows that the call hands the write to the worker and does not
        // wait.
        QVERIFY(clock.elapsed() < 200);  // the call does not wait for the write
        // The window works while the export runs: a slider moves the wave.
        paints->painted = QRegion();
        window->Sin[3]->SetPosition(40);
        QVERIFY(WaveRepainted());
        QTRY_VERIFY(Menu()->Export() && Menu()->Export()->Dialog() &&
                    Menu()->Export()->Dialog()->isVisible());
        const QPointer<QProgressDialog> dialog = Menu()->Export()->Dialog();
        // The dialog must not appear before ShowAfterMs has passed since the call.
        QVERIFY(clock.elapsed() >= TExportJob::ShowAfterMs);
        QCOMPARE(dialog->labelText(), QString("Exportation du son…"));
        QVERIFY(dialog->findChild<QPushButton*>());
        QCOMPARE(dialog->findChild<QPushButton*>()->text(), QString("Annuler"));
        QTRY_COMPARE(exported.count(), 2);
        QCOMPARE(exported.at(1).at(0).toBool(), true);
        // The QPointer becomes null if the dialog was deleted. Either deleted or hidden is
        // accepted.
        QVERIFY(dialog.isNull() || !dialog->isVisible());  // gone with the export
        // What was written is the setting at the start, not the moved slider's.
        const QByteArray held = [&] {
            QFile f(Path("held.wav"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QCOMPARE(held.size(), 44 + 20 * 4410 * 2);
        // The first loop written equals the one computed before the slider moved, so the worker
        // used the copy taken at the start.
        QCOMPARE(QByteArray(held.constData() + 44, 4410 * 2),
                 QByteArray(reinterpret_cast<const char*>(loopBefore.data()), 4410 * 2));

        // Cancelled from the dialog: no file, no temporary file.
        QVERIFY(Menu()->ExportSound(Path("cancelled.wav"), 6000));
        QTRY_VERIFY(Menu()->Export() && Menu()->Export()->Dialog() &&
                    Menu()->Export()->Dialog()->isVisible());
        QTest::mouseClick(Menu()->Export()->Dialog()->findChild<QPushButton*>(), Qt::LeftButton);
        QTRY_COMPARE(exported.count(), 3);
        QCOMPARE(exported.at(2).at(0).toBool(), false);
        // Cancelling shows no message box.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);  // no message for a cancel
        // Neither the cancelled file nor its temporary file is left behind.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"held.wav", "short.wav"}));
    }

    // An opened file's frequency is what is heard, shown and saved, even
    // outside the box's range; its memories keep theirs.
    void openedFrequencyIsKept_data() {
        QTest::addColumn<int>("boxBefore");
        QTest::addColumn<int>("frequency");
        // The values include 0, both int extremes and values on either side of the box's range.
        const int frequencies[] = {5, 19, 0, -2147483647 - 1, 20001, 44100, 2147483647, 440};
        for (const int f : frequencies) QTest::addRow("%d Hz", f) << 440 << f;
        // The box already sits at 20, the lowest value it allows.
        QTest::addRow("7 Hz over a box at 20") << 20 << 7;
        QTest::addRow("20000 Hz over a box at 20000") << 20000 << 20000;
    }

    void openedFrequencyIsKept() {
        QFETCH(int, boxBefore);
        QFETCH(int, frequency);
        // The box is set first, so the opened value must replace what it showed.
        window->Freq->SetValue(boxBefore);
        window->cbEntendre->SetChecked(true);
        TSettingFile file;
        file.Current.Frequency = frequency;
        file.Current.Amplitudes[1] = 1.0;
        file.HasMemories = true;
        file.Memories[2] = TWaveSetting{};
        file.Memories[2]->Frequency = 3;
        std::string error;
        const QString path = Path("f.palvos");
        QVERIFY(WriteSettingFile(path.toStdString(), file, error));
        sound.calls.clear();
        QVERIFY(Menu()->OpenSetting(path));
        QCOMPARE(Frequency, frequency);
        // The box shows the opened number as it is, even outside its range.
        QCOMPARE(window->Freq->Text(), QString::number(frequency));
        QCOMPARE(window->Freq->Value(), frequency);
        // Either call is accepted, depending on whether the frequency can be played.
        QVERIFY(sound.calls.contains("rewrite") || sound.calls.contains("start"));
        QCOMPARE(MemorySlots[2].FreqValue, 3);
        QVERIFY(Menu()->SaveSetting(Path("saved.palvos")));
        TSettingFile saved;
        QVERIFY(ReadSettingFile(Path("saved.palvos").toStdString(), saved, error));
        // Saving writes back the opened frequency, not one clamped by the box.
        QCOMPARE(saved.Current.Frequency, frequency);
        QCOMPARE(saved.Memories[2]->Frequency, 3);
        // The sound is turned off again for the tests that follow.
        window->cbEntendre->SetChecked(false);
    }

    // A message quoting a file's key shows it as text: no markup is read,
    // and an image source naming a FIFO is never opened.
    void messagesAreNeverMarkup() {
        const QString fifo = Path("fifo");
        // Opening a FIFO for reading blocks until a writer opens it. If the message loaded the
        // image source, the test would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The quotes are escaped for JSON, because the key is written inside a JSON string below.
        const QString keys[] = {"<h1 style=\\\"color:red\\\">rouge</h1>",
                                "<img src=\\\"" + fifo + "\\\">"};
        for (const QString& key : keys) {
            QFile f(Path("markup.palvos"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(("{\"format\": \"palvos\", \"version\": 1, \"frequency\": 440, "
                     "\"sine\": [0, 0, 0, 0, 0, 0, 0, 0], \"cosine\": [0, 0, 0, 0, 0, 0, 0, 0], "
                     "\"" +
                     key + "\": 1}")
                        .toUtf8());
            f.close();
            QString text;
            Qt::TextFormat format = Qt::AutoText;
            // The zero-delay timer runs inside the error box's modal loop, reads its text and
            // format, and closes it.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    text = box->text();
                    format = box->textFormat();
                    box->accept();
                }
            });
            QVERIFY(!Menu()->OpenSetting(Path("markup.palvos")));
            // The message is shown as plain text whatever the key holds.
            QCOMPARE(format, Qt::PlainText);
            QString shownKey = key;
            // The escaping is undone, so the comparison uses the key as the file's reader sees it.
            shownKey.replace("\\\"", "\"");
            QVERIFY2(text.contains("« " + shownKey + " »"), qPrintable(text));
        }
    }

    void copyShortcutLeavesTheFrequencyBoxItsOwn() {
        // In the frequency box Ctrl+C copies its text, as in any text box.
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* edit = window->Freq->findChild<QLineEdit*>();
        QVERIFY(edit);
        window->Freq->setFocus();
        edit->selectAll();
        QApplication::clipboard()->clear();
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        // The box's own text, the window's start frequency, is copied.
        QCOMPARE(QApplication::clipboard()->text(), QString("440"));
        // No image on the clipboard shows that the window's copy-image shortcut did not fire.
        QVERIFY(QApplication::clipboard()->image().isNull());
    }
};

QTEST_MAIN(TestTeaching)
#include "test_teaching.moc"
