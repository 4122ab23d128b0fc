// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include "blocbtn/BlocBtn.h"
#include "commands/ViewMenu.h"
#include "controls/Canvas.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/WavePlot.h"
#include "mainwindow/WindowFont.h"
#include "tests/mainwindow/WindowTestCase.h"

// A style that paints button faces in its own dark grey, whatever the palette says.
class DarkFaceStyle final : public QProxyStyle {
public:
    DarkFaceStyle() : QProxyStyle("Fusion") {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_PushButtonBevel)
            painter->fillRect(option->rect, QColor(50, 50, 50));
        else
            QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// What the window looks like, read from its pixels. Offscreen the window
// renders itself; on an X server (PALVOS_LOOKS_SCREEN=1) the pixels come from
// the screen, as the user sees them, with whatever frame a window manager adds.
class TestLooks final : public WindowTestCase {
    Q_OBJECT

    QPalette desktop_;

    static bool OnScreen() { return qEnvironmentVariableIntValue("PALVOS_LOOKS_SCREEN") == 1; }

    // The client area, one image pixel per logical pixel.
    QImage Shot() const {
        QCoreApplication::processEvents();
        QTest::qWait(OnScreen() ? 300 : 0);
        QPixmap pixmap;
        if (OnScreen()) {
            const QPoint origin = window->mapToGlobal(QPoint(0, 0));
            pixmap = window->screen()->grabWindow(0, origin.x(), origin.y(), window->width(),
                                                  window->height());
        } else {
            pixmap = window->grab();
        }
        return pixmap.toImage()
            .scaled(window->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }

    // The drawing area as the window's backing store holds it (on the X
    // server, as the screen shows it), one image pixel per device pixel.
    // Offscreen at a scale above 1 the platform reads back only the top
    // left part of the backing store: a null image then.
    QImage DrawingAreaShown() const {
        if (!OnScreen() && window->devicePixelRatioF() != 1.0) return {};
        QCoreApplication::processEvents();
        QTest::qWait(OnScreen() ? 300 : 0);
        const QRect area = window->DrawingArea();
        const QPoint origin = window->mapToGlobal(area.topLeft());
        const QPixmap pixmap =
            OnScreen() ? window->screen()->grabWindow(0, origin.x(), origin.y(), area.width(),
                                                      area.height())
                       : window->screen()->grabWindow(window->winId(), area.x(), area.y(),
                                                      area.width(), area.height());
        return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The window's plot as DrawWave makes it into an image of the drawing
    // area's size, in the window's font; with `ownClip`, through a painter
    // that clips to the whole image.
    QImage DrawingMadeAside(bool ownClip = false) const {
        const qreal ratio = window->devicePixelRatioF();
        const int bar = window->MenuBarHeight();
        const TPlotGeometry g{window->width(), window->height() - bar, TPalvos::PanelWidth,
                              window->frameGeometry().height() - bar};
        TPlotOptions options = window->PlotOptions;
        options.Frequency = Frequency;
        QImage image(qRound((g.W - g.P) * ratio), qRound(g.H * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(192, 192, 192));
        QPainter painter(&image);
        painter.setFont(window->font());
        if (ownClip) painter.setClipRect(0, 0, g.W - g.P, g.H);
        TCanvas canvas(painter);
        DrawWave(canvas, Amplitudes, g, options);
        return image;
    }

    // How many pixels differ within `within`; all of them if the sizes do.
    static int Differing(const QImage& a, const QImage& b, const QRect& within) {
        if (a.size() != b.size()) return within.width() * within.height();
        int n = 0;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    // The drawing area as shown, once it has `expected` within `within` (a
    // loaded X server may show a repaint late), or as shown after 5 s.
    QImage DrawingAreaShownAs(const QImage& expected, const QRect& within) const {
        QElapsedTimer waited;
        waited.start();
        QImage shown = DrawingAreaShown();
        while (Differing(shown, expected, within) != 0 && waited.elapsed() < 5000) {
            QTest::qWait(100);
            shown = DrawingAreaShown();
        }
        return shown;
    }

    // The part of the shot covered by a child of the window.
    static QImage Part(const QImage& shot, const QWidget* child, QRect inChild = {}) {
        if (inChild.isNull()) inChild = child->rect();
        return shot.copy(inChild.translated(child->mapTo(child->window(), QPoint(0, 0))));
    }

    static int Count(const QImage& image, const std::function<bool(QColor)>& test) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += test(image.pixelColor(x, y));
        return n;
    }

    static int Darkest(const QImage& image) {
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, image.pixelColor(x, y).lightness());
        return darkest;
    }

    static bool IsRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
    static bool IsSilver(QColor c) { return c == QColor(192, 192, 192); }

    // A dark desktop colour scheme: light text on dark grey.
    static QPalette DarkPalette() {
        QPalette dark(QColor(53, 53, 53), QColor(40, 40, 40));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(25, 25, 25));
        return dark;
    }

    // The window opened afresh under `palette`.
    void OpenWith(const QPalette& palette) {
        CloseWindow();
        QApplication::setPalette(palette);
        OpenWindow();
    }

    void TearDown() override { QApplication::setPalette(desktop_); }

    static bool IsColoured(QColor c) { return c.hsvSaturation() > 60 && c.value() > 60; }

    // The coloured pixels down the middle of a slider's groove, thumb left out.
    int ColouredInGroove(const QImage& shot, TTrackBar* bar) const {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = TTrackBar::Min;
        option.maximum = TTrackBar::Max;
        option.sliderPosition = bar->Position();
        option.upsideDown = false;
        option.tickPosition = bar->tickPosition();
        const QRect groove =
            bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, bar);
        const QRect thumb =
            bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar);
        const QImage part = Part(shot, bar);
        int n = 0;
        for (int y = groove.top() + 1; y < groove.bottom(); ++y) {
            if (y >= thumb.top() && y <= thumb.bottom()) continue;
            n += IsColoured(part.pixelColor(groove.center().x(), y));
        }
        return n;
    }

private slots:
    void initTestCase() { desktop_ = QApplication::palette(); }

    void panelHidesTheAxes_data() {
        QTest::addColumn<QSize>("client");
        QTest::newRow("as opened") << QSize();
        QTest::newRow("wide") << QSize(900, 400);
        QTest::newRow("tall") << QSize(500, 700);
        QTest::newRow("drawing area one pixel") << QSize(208, 300);
    }
    void panelHidesTheAxes() {
        QFETCH(QSize, client);
        OpenWith(desktop_);
        if (client.isValid()) window->resize(client + QSize(0, window->MenuBarHeight()));
        const QImage shot = Shot();
        const QImage panel = Part(shot, window->Panel1);
        QCOMPARE(Count(panel, IsRed), 0);
        // The axes are there, left of the panel.
        QVERIFY(Count(shot.copy(0, 0, window->Panel1->x(), shot.height()), IsRed) > 0);
    }

    void textIsDarkOnSilver_data() {
        QTest::addColumn<bool>("darkDesktop");
        QTest::newRow("desktop palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void textIsDarkOnSilver() {
        QFETCH(bool, darkDesktop);
        OpenWith(darkDesktop ? DarkPalette() : desktop_);
        const QImage shot = Shot();
        const QList<QLabel*> labels = window->Panel1->findChildren<QLabel*>();
        QVERIFY(labels.size() >= 20);
        for (const QLabel* label : labels) {
            const QImage part = Part(shot, label);
            QVERIFY2(Darkest(part) < 80, qPrintable(label->text()));
            QVERIFY2(Count(part, IsSilver) > part.width() * part.height() / 2,
                     qPrintable(label->text()));
        }
        // The caption of the listen box, beside its indicator.
        QStyleOptionButton option;
        option.initFrom(window->cbEntendre);
        const QRect caption = window->cbEntendre->style()->subElementRect(
            QStyle::SE_CheckBoxContents, &option, window->cbEntendre);
        const QImage entendre = Part(shot, window->cbEntendre, caption);
        QVERIFY(Darkest(entendre) < 80);
        QVERIFY(Count(entendre, IsSilver) > entendre.width() * entendre.height() / 2);
        // Not clipped: its last column is background again.
        const QImage lastColumn = entendre.copy(entendre.width() - 1, 0, 1, entendre.height());
        QCOMPARE(Count(lastColumn, IsSilver), lastColumn.height());
    }

    void memorisedButtonStandsOut_data() { textIsDarkOnSilver_data(); }
    void memorisedButtonStandsOut() {
        QFETCH(bool, darkDesktop);
        OpenWith(darkDesktop ? DarkPalette() : desktop_);
        QTest::mouseClick(window->bbSauve->Buttons(3), Qt::LeftButton);
        QVERIFY(window->bbSauve->Buttons(3)->Down());
        const QImage shot = Shot();
        // A corner of the face, clear of the caption and the bevel.
        const QRect corner(4, 4, 3, 3);
        const int down =
            Part(shot, window->bbSauve->Buttons(3), corner).pixelColor(1, 1).lightness();
        const int up = Part(shot, window->bbSauve->Buttons(4), corner).pixelColor(1, 1).lightness();
        QVERIFY2(up - down >= 30, qPrintable(QString("raised %1, down %2").arg(up).arg(down)));
    }

    // A full memory's restore button carries a mark in its top right corner
    // and a bold caption; an empty one neither; emptying the memory takes
    // them away again.
    void fullMemoryIsMarkedOnItsRestoreButton_data() { textIsDarkOnSilver_data(); }
    void fullMemoryIsMarkedOnItsRestoreButton() {
        QFETCH(bool, darkDesktop);
        OpenWith(darkDesktop ? DarkPalette() : desktop_);
        TSpeedButton* save = window->bbSauve->Buttons(3);
        TSpeedButton* full = window->bbRestore->Buttons(3);
        TSpeedButton* empty = window->bbRestore->Buttons(4);
        const QRect corner(full->width() * 2 / 3, 2, full->width() / 3 - 2, full->height() / 3);
        const auto inkIn = [&](const QImage& shot, const TSpeedButton* button, QRect part) {
            const QImage image = Part(shot, button, part);
            // Against the face, read beside the caption, clear of the bevel.
            const int face = Part(shot, button).pixelColor(3, button->height() / 2).lightness();
            return Count(image, [face](QColor c) { return std::abs(c.lightness() - face) >= 80; });
        };
        QTest::mouseClick(save, Qt::LeftButton);
        QImage shot = Shot();
        const int mark = inkIn(shot, full, corner);
        QVERIFY2(mark >= 4, qPrintable(QString("%1 pixels of mark").arg(mark)));
        QCOMPARE(inkIn(shot, empty, corner), 0);
        // The bold caption: more ink than the same caption upright.
        const QRect caption(3, 3, full->width() * 2 / 3 - 3, full->height() - 6);
        const int marked = inkIn(shot, full, caption);
        full->SetMarked(false);
        const int plain = inkIn(Shot(), full, caption);
        QVERIFY2(marked > plain, qPrintable(QString("bold %1, plain %2").arg(marked).arg(plain)));
        full->SetMarked(true);

        QTest::mouseClick(save, Qt::LeftButton);  // the second press empties it
        QVERIFY(!full->Marked());
        shot = Shot();
        QCOMPARE(inkIn(shot, full, corner), 0);
    }

    void slidersShowTheirLevel() {
        OpenWith(desktop_);
        window->Panel1->setFocus();  // no slider has the focus frame
        window->Sin[3]->SetPosition(50);
        const QImage shot = Shot();
        // Sin1 at 2.0, Cos1 silent, Sin3 at 1.0: coloured below the thumb only.
        const int full = ColouredInGroove(shot, window->Sin[1]);
        QVERIFY2(full > 100, qPrintable(QString("%1 coloured").arg(full)));
        QCOMPARE(ColouredInGroove(shot, window->Cos[1]), 0);
        const int half = ColouredInGroove(shot, window->Sin[3]);
        QVERIFY2(std::abs(half - full / 2) < 15, qPrintable(QString("%1 coloured").arg(half)));
    }

    void focusedSliderIsFramed() {
        OpenWith(desktop_);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->Cos[3]->setFocus(Qt::TabFocusReason);
        QVERIFY(window->Cos[3]->hasFocus());
        const QImage shot = Shot();
        const QImage focused = Part(shot, window->Cos[3]);
        const QImage other = Part(shot, window->Cos[4]);  // same position, no focus
        int differing = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                differing += focused.pixel(x, y) != other.pixel(x, y);
        QVERIFY2(differing > 150, qPrintable(QString("%1 pixels differ").arg(differing)));
    }

    void buttonCaptionReadsOnTheStylesFace() {
        // Black on a light face, white on a dark one the style chose itself.
        OpenWith(desktop_);
        DarkFaceStyle dark;
        TSpeedButton* onDark = window->bbRestore->Buttons(8);
        onDark->setStyle(&dark);
        const QImage shot = Shot();
        const auto light = [](QColor c) { return c.lightness() > 150; };
        const auto black = [](QColor c) { return c.lightness() < 100; };
        const QImage darkFace = Part(shot, onDark);
        const QImage silverFace = Part(shot, window->bbRestore->Buttons(7));
        QVERIFY2(Count(darkFace, light) > 5, "no light caption on the dark face");
        QVERIFY2(Count(silverFace, black) > 5, "no dark caption on the silver face");
        onDark->setStyle(nullptr);
    }

    void familiesFromTheFirstInstalled_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("asked");
        const QStringList design = {"MS Sans Serif", "DejaVu Sans", "Liberation Sans", "Arial"};
        QTest::newRow("first installed") << QStringList{"Arial", "MS Sans Serif"} << design;
        QTest::newRow("first missing") << QStringList{"Arial", "DejaVu Sans"} << design.mid(1);
        QTest::newRow("only the last") << QStringList{"Noto Sans", "Arial"} << QStringList{"Arial"};
        QTest::newRow("other case, a foundry's name")
            << QStringList{"liberation sans [Ascender]"} << design.mid(2);
        QTest::newRow("a longer name is another family")
            << QStringList{"DejaVu Sans Mono", "Arial"} << QStringList{"Arial"};
        QTest::newRow("none installed") << QStringList{"Noto Sans"} << design;
    }

    void familiesFromTheFirstInstalled() {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, asked);
        QCOMPARE(FromFirstInstalled({"MS Sans Serif", "DejaVu Sans", "Liberation Sans", "Arial"},
                                    installed),
                 asked);
    }

    void windowTextIsInTheFaceOfTheDesignsFamilies() {
        // Whatever the window's font leaves out, Qt finds the face it would
        // find for the whole list, at the same size.
        QFont design;
        design.setFamilies({"MS Sans Serif", "DejaVu Sans", "Liberation Sans", "Arial"});
        design.setStyleHint(QFont::SansSerif);
        design.setPointSize(8);
        const QFontInfo expected(design);
        const QFontInfo shown(window->findChild<QLabel*>("Label12")->font());
        QCOMPARE(shown.family(), expected.family());
        QCOMPARE(shown.styleName(), expected.styleName());
        QCOMPARE(shown.pixelSize(), expected.pixelSize());
        const QString caption = "Amplitude Sin(N x F)";
        QCOMPARE(QFontMetrics(window->font()).horizontalAdvance(caption),
                 QFontMetrics(design).horizontalAdvance(caption));
    }

    // The drawing area with every view on, as the window shows it through
    // its backing store below the menu bar (on the X server, read from the
    // screen), has exactly the pixels of the same drawing made into an image
    // of its own: with the painter as it is, and with a clip of the
    // painter's own, under which the separate harmonics go through an image
    // of their rows that the painter places.
    void drawingAreaWithEveryViewIsTheDrawingMadeAside() {
        OpenWith(desktop_);
        window->Cos[2]->SetPosition(25);
        window->Cos[8]->SetPosition(80);
        window->Freq->SetValue(3000);
        window->FreqChange(window->Freq);
        window->findChild<TViewControl*>("ViewControl")->SetOptions({true, true, true});
        if (DrawingAreaShown().isNull()) QSKIP("the backing store cannot be read back");
        const QImage aside = DrawingMadeAside();
        const QImage shown = DrawingAreaShownAs(aside, aside.rect());
        QCOMPARE(shown.size(), aside.size());
        const int differing = Differing(shown, aside, shown.rect());
        QVERIFY2(differing == 0, qPrintable(QString("%1 pixels differ").arg(differing)));
        QVERIFY(DrawingMadeAside(true) == aside);
        // The harmonics are there: the light blue of F.
        QVERIFY(Count(aside, [](QColor c) { return c == QColor(110, 160, 255); }) > 100);
    }

    // A repaint of part of the drawing area changes the pixels there only,
    // separate harmonics included: the rest keeps the last drawing until
    // its own repaint.
    void partOfTheDrawingAreaRepaintedChangesThereOnly() {
        OpenWith(desktop_);
        window->findChild<TViewControl*>("ViewControl")->SetOptions({false, false, true});
        const QImage before = DrawingMadeAside();
        if (DrawingAreaShown().isNull()) QSKIP("the backing store cannot be read back");
        QCOMPARE(DrawingAreaShownAs(before, before.rect()), before);
        // 4F comes in, its curve across the whole width; a third is repainted.
        Amplitudes[4] = 1.5;
        const QImage after = DrawingMadeAside();
        const QRect area = window->DrawingArea();
        const QRect third(area.left() + area.width() / 3, area.top(), area.width() / 3,
                          area.height());
        window->repaint(third);
        const qreal ratio = window->devicePixelRatioF();
        const QRect inside =
            QRectF((third.topLeft() - area.topLeft()) * ratio, third.size() * ratio).toRect();
        const QImage shown = DrawingAreaShownAs(after, inside);
        QVERIFY(Differing(before, after, inside) > 50);
        QCOMPARE(Differing(shown, after, inside), 0);
        QCOMPARE(Differing(shown, before, shown.rect()) - Differing(shown, before, inside), 0);
    }

    void outerRectangleAsDesigned() {
        // On the screen, the frame the test runner asked the window manager
        // for ("none" without one); offscreen, the offscreen window's thin frame.
        const QString frame = qEnvironmentVariable("PALVOS_LOOKS_FRAME");
        OpenWith(desktop_);
        const QRect outer(215, 154, 611, 512 + window->MenuBarHeight());
        QTRY_COMPARE_WITH_TIMEOUT(window->frameGeometry(), outer, 5000);
        QTest::qWait(OnScreen() ? 500 : 0);  // still there once the frame has settled
        QCOMPARE(window->frameGeometry(), outer);
        const QRect client = window->geometry();
        const int top = client.top() - outer.top();
        const int side = client.left() - outer.left();
        if (frame == "none") QCOMPARE(client, outer);
        if (frame == "title") QVERIFY(top > side && side == 0);
        if (frame == "border") QVERIFY(top == side && side > 0);
        if (frame == "both") QVERIFY(top > side && side > 0);
        const int bar = window->MenuBarHeight();
        QCOMPARE(window->Panel1->geometry(),
                 QRect(client.width() - 207, bar, 207, client.height() - bar));
        if (!OnScreen()) return;
        // On the screen: the frame starts at the corner, the bare root window
        // (black) just outside it.
        const QImage screen = window->screen()->grabWindow(0).toImage();
        const auto black = [&](int x, int y) { return screen.pixelColor(x, y) == Qt::black; };
        QVERIFY(black(outer.left() - 1, outer.top() + 100));
        QVERIFY(black(outer.left() + 100, outer.top() - 1));
        QVERIFY(black(outer.right() + 1, outer.top() + 100));
        QVERIFY(black(outer.left() + 100, outer.bottom() + 1));
        QVERIFY(!black(outer.left(), outer.top() + 100));
        QVERIFY(!black(outer.left() + 100, outer.top()));
        QVERIFY(!black(outer.right(), outer.top() + 100));
        QVERIFY(!black(outer.left() + 100, outer.bottom()));
    }
};

QTEST_MAIN(TestLooks)
#include "test_looks.moc"
