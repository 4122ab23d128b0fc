// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a Wayland compositor (run-on-weston starts weston's headless
// one): the real program shows its window, whose curve is read back from the
// compositor's own screenshot, and quits on a signal as on a desktop; the
// window built as the program builds it opens each menu of its menu bar, the
// values window and the spectrum, none of which Qt warns about.
#include <signal.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "commands/ViewMenu.h"
#include "mainwindow/U_Palvo.h"
#include "program/ProgramWindow.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "views/SpectrumView.h"
#include "views/ValuesWindow.h"

namespace {

const QRgb Red = qRgb(255, 0, 0);
const QRgb Black = qRgb(0, 0, 0);

// Qt's warnings while a test runs; each test must end with none.
QStringList warnings;
QtMessageHandler qtHandler = nullptr;
void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) warnings << text;
    qtHandler(type, context, text);
}

// The compositor's output as its screenshooter reads it back, or a null image.
QImage Screenshot(const QString& folder) {
    QDir dir(folder);
    for (const QString& old : dir.entryList({"*.png"})) dir.remove(old);
    QProcess shooter;
    shooter.setWorkingDirectory(folder);
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) return {};
    const QStringList shots = dir.entryList({"*.png"});
    return shots.isEmpty() ? QImage() : QImage(dir.filePath(shots.first()));
}

// The drawing area left of the panel as found on a picture, by its red axes
// (nothing else on the output is pure red): the horizontal one runs along
// the whole width, 2·cx + 1 columns, the vertical one down the whole height,
// and they cross at (left + cx, top + cy). The curve hides some of their
// pixels. A frame may make the area smaller than designed.
struct TDrawingArea {
    int left = 0, top = 0, cx = 0, cy = 0;
};

std::optional<TDrawingArea> FindDrawingArea(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    // The axes: the row and the column with the most red.
    int rowAt = 0, columnAt = 0, rowRed = 0, columnRed = 0;
    for (int y = 0; y < image.height(); ++y) {
        int red = 0;
        for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == Red;
        if (red > rowRed) rowRed = red, rowAt = y;
    }
    for (int x = 0; x < image.width(); ++x) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y) red += image.pixel(x, y) == Red;
        if (red > columnRed) columnRed = red, columnAt = x;
    }
    if (rowRed < 300 || columnRed < 300) return std::nullopt;
    int left = image.width(), right = -1, top = image.height();
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, rowAt) != Red) continue;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(columnAt, y) == Red) top = std::min(top, y);
    }
    TDrawingArea area{left, top, columnAt - left, rowAt - top};
    // The axis runs as far right of the crossing as left of it.
    if (area.cx < 100 || area.cy < 100 || right - columnAt != area.cx) return std::nullopt;
    return area;
}

// The start setting's curve at column x, from the formula alone: the middle
// row plus each harmonic's term scaled by cy / 8, over two periods from x = 0
// to 2·cx, rounded half to even.
int StartCurveRow(const TDrawingArea& area, int x) {
    const double sines[] = {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
    const double phi = static_cast<double>(2 * (x - area.cx)) * M_PI / area.cx;
    double y = area.cy;
    for (int n = 1; n <= 8; ++n) y = y + std::sin(n * phi) * sines[n - 1] * area.cy / 8;
    return static_cast<int>(std::nearbyint(y));
}

// The columns of the area where the start setting's curve does not pass in
// black near the formula's row: within the rows the formula gives for that
// column and its two neighbours, one more either side, as the compositor's
// picture may place the window's pixels a fraction of a column apart from
// the drawing's own. Empty when it passes everywhere.
QString StartCurveMisses(const QImage& image, const TDrawingArea& area) {
    QString misses;
    for (int x = 1; x < 2 * area.cx - 1; ++x) {
        const int rows[] = {StartCurveRow(area, x - 1), StartCurveRow(area, x),
                            StartCurveRow(area, x + 1)};
        const int from = *std::min_element(std::begin(rows), std::end(rows)) - 1;
        const int to = *std::max_element(std::begin(rows), std::end(rows)) + 1;
        bool black = false;
        for (int y = from; y <= to && !black; ++y)
            black = image.pixel(area.left + x, area.top + y) == Black;
        if (!black) misses += QString(" %1").arg(x);
    }
    return misses;
}

// With PALVOS_TEST_SHOTS naming a folder, the compositor's output at each
// step goes there as NAME.png, for a person to look at.
void KeepShot(const QString& name) {
    const QString folder = qEnvironmentVariable("PALVOS_TEST_SHOTS");
    if (folder.isEmpty()) return;
    QTemporaryDir scratch;
    Screenshot(scratch.path()).save(QDir(folder).filePath(name + ".png"));
}

}  // namespace

class TestWayland final : public WindowTestCase {
    Q_OBJECT

    void SetUp() override { warnings.clear(); }
    void TearDown() override { QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n'))); }

    // The action of the menu bar's menus whose shortcut is `keys`.
    QAction* ActionWithKeys(const QKeySequence& keys) {
        for (QAction* entry : window->MenuBar()->actions()) {
            if (entry->menu() == nullptr) continue;
            for (QAction* action : entry->menu()->actions())
                if (action->shortcut() == keys) return action;
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        qtHandler = qInstallMessageHandler(&Collect);
    }

    // The program a user starts, with its state and settings in a folder of
    // the test's own: its window shows the start setting's curve through
    // the worked points, and SIGTERM ends it as the close button would,
    // with status 0, the session kept and not a word on stderr.
    void programShowsItsCurveAndQuits() {
        // Only the program's window on the output: none of the test's own.
        CloseWindow();
        QTemporaryDir home;
        QTRY_VERIFY(!FindDrawingArea(Screenshot(home.path())));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_STATE_HOME", home.filePath("state"));
        environment.insert("LANGUAGE", "fr");
        QProcess palvo;
        palvo.setProcessEnvironment(environment);
        palvo.start(PALVO_PROGRAM, {});
        QVERIFY(palvo.waitForStarted());

        const auto stop = qScopeGuard([&palvo] {
            palvo.kill();
            palvo.waitForFinished();
        });

        // Every column of the curve where the formula puts it; the first
        // shots may come before the window is drawn.
        QString missing = "no drawing area";
        for (int tries = 0; tries < 50 && !missing.isEmpty(); ++tries) {
            QTest::qWait(200);
            const QImage shot = Screenshot(home.path());
            const std::optional<TDrawingArea> area = FindDrawingArea(shot);
            if (!area) continue;
            missing = StartCurveMisses(shot, *area);
            if (!missing.isEmpty()) missing.prepend("not black in the columns");
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        KeepShot("program");

        QVERIFY(::kill(static_cast<pid_t>(palvo.processId()), SIGTERM) == 0);
        QVERIFY2(palvo.waitForFinished(10000), "the program still runs 10 s after SIGTERM");
        QCOMPARE(palvo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(palvo.exitCode(), 0);
        const QByteArray said = palvo.readAllStandardError() + palvo.readAllStandardOutput();
        QVERIFY2(said.isEmpty(), said.constData());
        QVERIFY(QFileInfo(home.filePath("state/palvos/derniere-seance.palvos")).isFile());
    }

    // Each menu of the menu bar becomes a popup the compositor shows.
    void menusShow() {
        QMenuBar* bar = window->MenuBar();
        int menus = 0;
        for (QAction* entry : bar->actions()) {
            QMenu* menu = entry->menu();
            if (menu == nullptr) continue;
            ++menus;
            bar->setActiveAction(entry);
            QTRY_VERIFY2(menu->isVisible(), qPrintable(entry->text()));
            QVERIFY2(QTest::qWaitForWindowExposed(menu), qPrintable(entry->text()));
            QVERIFY(!menu->actions().isEmpty());
            QTest::qWait(100);
            KeepShot(QString("menu-%1").arg(menus));
            menu->hide();
            QTRY_VERIFY(!menu->isVisible());
        }
        QCOMPARE(menus, 5);
    }

    // The values window (Ctrl+T) and the spectrum open as windows of their
    // own beside the main one, wherever the compositor puts them.
    void valuesAndSpectrumShow() {
        QAction* values = ActionWithKeys(QKeySequence(Qt::CTRL | Qt::Key_T));
        QVERIFY(values != nullptr);
        values->trigger();
        QTRY_VERIFY(program.Values->Window() != nullptr && program.Values->Window()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(program.Values->Window()));

        QAction* spectrum = program.Views->Action(&TViewOptions::Spectrum);
        QVERIFY(spectrum != nullptr);
        spectrum->trigger();
        QWidget* view = program.Views->Spectrum();
        QVERIFY(view != nullptr);
        QTRY_VERIFY(view->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // Both still there once the compositor has placed them.
        QTest::qWait(300);
        KeepShot("values-and-spectrum");
        QVERIFY(program.Values->Window()->isVisible());
        QVERIFY(view->isVisible());
        spectrum->trigger();
        QTRY_VERIFY(!view->isVisible());
    }
};

QTEST_MAIN(TestWayland)
#include "test_wayland.moc"
