// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include "blocbtn/BlocBtn.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "program/FirstPaint.h"
#include "synth/MemorySlots.h"
#include "synth/WaveBuffer.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "tests/oracle/ExpectedSound.h"

namespace {

// The paint events a widget has received.
class Paints final : public QObject {
public:
    // Installing the filter on construction means counting starts at once; the filter must outlive
    // every paint it should count, which holds here because each instance lives in the same scope
    // as its widget.
    explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

    // Returns false so every event, paint included, still reaches the widget; the filter only
    // counts and never swallows.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

}  // namespace

// The window as the user meets it, with a sound service that only records.
class TestWindow final : public WindowTestCase {
    Q_OBJECT

    TTrackBar* Slider(const char* name) { return window->findChild<TTrackBar*>(name); }

private slots:
    void workLeftForTheFirstPaintRunsOnceJustAfterIt() {
        // What the program leaves until its window is painted: the icon and
        // the thread pool's size.
        QWidget other;
        // A fixed size gives the hidden widget a non-empty area, so showing it will actually
        // produce a paint event.
        other.resize(200, 100);
        const Paints painted(&other);
        int runs = 0;
        int paintsBefore = -1;
        // The callback is registered while the widget is still hidden; it records how many paints
        // had already arrived when it ran.
        AfterFirstPaint(&other, [&] {
            ++runs;
            paintsBefore = painted.count;
        });
        // Pumping the event loop without showing the widget proves the callback waits for a paint,
        // not just for the loop to run.
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // QTRY_COMPARE keeps processing events until the callback has run, because the first paint
        // arrives asynchronously after exposure.
        QTRY_COMPARE(runs, 1);
        // At least one paint already counted when the callback ran shows it runs after the paint
        // and not before it.
        QVERIFY(paintsBefore >= 1);
        // A forced repaint and a hide and show cycle give later paints; the count staying at 1
        // shows the callback is one-shot.
        other.repaint();
        other.hide();
        other.show();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
        // A window gone before it is painted leaves nothing to run.
        auto* gone = new QWidget;
        // Registering on a widget that is then deleted before ever being shown must not run the
        // callback or touch freed memory.
        AfterFirstPaint(gone, [&] { ++runs; });
        delete gone;
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }

    void startupLoadsTheSlidersAndMakesNoSound() {
        // The recording sound service starts with no calls, so nothing at startup may have asked
        // for a rewrite or a start.
        QVERIFY(sound.calls.isEmpty());
        QVERIFY(!Playing);
        QVERIFY(!window->cbEntendre->Checked());
        // The startup sine amplitudes for harmonics 1 to 8, the same values as
        // oracle::StartSetting; every cosine starts at 0.
        const double sines[] = {2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
        for (int n = 1; n <= 8; ++n) {
            // Amplitudes is indexed from 1: entries 1 to 8 are sines and 9 to 16 are cosines,
            // matching the slider tags.
            QCOMPARE(Amplitudes[n], sines[n - 1]);
            QCOMPARE(Amplitudes[8 + n], 0.0);
        }
        QCOMPARE(Frequency, 440);
        QCOMPARE(window->Freq->Value(), 440);
        QVERIFY(WaveBuffer != nullptr);
    }

    void slidersByNameTagPlaceAndPosition_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<int>("position");
        // Sliders sit 24 pixels apart; the last cosine slider is at 173 rather than 176, so its
        // column is not a plain step.
        const int sinLeft[] = {8, 32, 56, 80, 104, 128, 152, 176};
        const int cosLeft[] = {8, 32, 56, 80, 104, 128, 152, 173};
        // Position runs 0 at the top to 100 at the bottom, amplitude being (100 - position) / 50:
        // 2.0 gives 0, 0.6 gives 70, 0.44 gives 78, 0.42 gives 79, and 0 gives 100.
        const int sinPos[] = {0, 100, 70, 100, 78, 100, 79, 100};
        for (int n = 1; n <= 8; ++n) {
            QTest::addRow("Sin%d", n) << QString("Sin%1").arg(n) << n
                                      << QRect(sinLeft[n - 1], 28, 17, 150) << sinPos[n - 1];
            // Cosine tags are 8 + n, so each tag doubles as the slider's index into Amplitudes;
            // every cosine starts at 0 and so at position 100.
            QTest::addRow("Cos%d", n)
                << QString("Cos%1").arg(n) << 8 + n << QRect(cosLeft[n - 1], 208, 17, 150) << 100;
        }
    }
    void slidersByNameTagPlaceAndPosition() {
        QFETCH(QString, name);
        QFETCH(int, tag);
        QFETCH(QRect, bounds);
        QFETCH(int, position);
        // Searching under Panel1 rather than the window also checks that each slider is a child of
        // that panel.
        auto* bar = window->Panel1->findChild<TTrackBar*>(name);
        QVERIFY(bar);
        QCOMPARE(bar->Tag(), tag);
        QCOMPARE(bar->geometry(), bounds);
        QCOMPARE(bar->Position(), position);
        QCOMPARE(bar->orientation(), Qt::Vertical);
        // The tag decides which family the accessible name must name: tags 1 to 8 are sines, 9 to
        // 16 cosines.
        QVERIFY(bar->accessibleName().startsWith(tag <= 8 ? "Amplitude Sin(" : "Amplitude Cos("));
    }

    void labelsShowTheirCaptionsInPlace_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("caption");
        // The object names are not in numeric order; the table pairs each name with its column, so
        // 7F and 8F on the sine row are Label14 and Label15.
        const char* upper[] = {"label0", "Label1", "Label2",  "Label3",
                               "Label4", "Label5", "Label14", "Label15"};
        // On the cosine row the last two names are swapped relative to the sine row: Label17 is 7F
        // and Label16 is 8F.
        const char* lower[] = {"Label6",  "Label7",  "Label8",  "Label9",
                               "Label10", "Label11", "Label17", "Label16"};
        const char* multiples[] = {"F", "2F", "3F", "4F", "5F", "6F", "7F", "8F"};
        for (int k = 0; k < 8; ++k) {
            // Captions sit 24 pixels apart starting at x = 16, so the k-th caption lines up under
            // the k-th slider column.
            QTest::newRow(upper[k]) << upper[k] << QPoint(16 + 24 * k, 178) << multiples[k];
            QTest::newRow(lower[k])
                << lower[k] << QPoint(k == 7 ? 178 : 16 + 24 * k, 356) << multiples[k];
        }
        QTest::newRow("Label12") << "Label12" << QPoint(56, 192) << "Amplitude Sin(N x F)";
        QTest::newRow("Label13") << "Label13" << QPoint(56, 370) << "Amplitude Cos(N x F)";
    }
    void labelsShowTheirCaptionsInPlace() {
        QFETCH(QString, name);
        QFETCH(QPoint, place);
        QFETCH(QString, caption);
        auto* label = window->Panel1->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->pos(), place);
        QCOMPARE(label->height(), 13);
    }

    void windowTitleColourAndControlsInPlace() {
        QCOMPARE(window->windowTitle(), QString("Palvos"));
        QCOMPARE(window->palette().color(QPalette::Window), QColor(192, 192, 192));
        // No frame offscreen; the menu bar above the design's client area.
        QCOMPARE(window->frameGeometry(), QRect(215, 154, 611, 512 + window->MenuBarHeight()));
        QCOMPARE(window->cbEntendre->text(), QString("Entendre"));
        // At least the form's 73 wide, wider if its caption needs it.
        const QRect entendre = window->cbEntendre->geometry();
        QCOMPARE(entendre.topLeft(), QPoint(8, 4));
        QCOMPARE(entendre.height(), 17);
        QVERIFY(entendre.width() >= 73);
        // The width is tied to the caption's size hint so that a longer caption under another
        // style or font is never clipped.
        QVERIFY(entendre.width() >= window->cbEntendre->sizeHint().width());
        QCOMPARE(window->Freq->geometry(), QRect(144, 2, 57, 22));
        QCOMPARE(window->Freq->MinValue(), 20);
        QCOMPARE(window->Freq->MaxValue(), 20000);
        // French digit grouping: a narrow no-break space.
        QCOMPARE(window->Freq->toolTip(),
                 QString("Fréquence fondamentale en Hz, 20 à 20\u202F000"));
        const QLabel* freqLabel = window->findChild<QLabel*>("Label20");
        QCOMPARE(freqLabel->text(), QString("Freq."));
        // QRect::right() is inclusive, so right() + 1 is the first pixel past the label; the label
        // must end at x = 134 whatever its width.
        QCOMPARE(freqLabel->geometry().right() + 1, 110 + 24);  // right-justified
        QVERIFY(freqLabel->width() >= 24);
        QVERIFY(freqLabel->width() >= freqLabel->sizeHint().width());
    }

    // Tab runs along the rows, sine F to 8F then cosine F to 8F, then
    // "Entendre" and the frequency box; the memory buttons take no focus.
    void tabOrderFollowsTheRows() {
        // The expected chain: Sin1 to Sin8, Cos1 to Cos8, then cbEntendre, 17 names in all.
        QStringList order;
        for (const char* kind : {"Sin", "Cos"})
            for (int n = 1; n <= 8; ++n) order << QString("%1%2").arg(kind).arg(n);
        order << "cbEntendre";
        QWidget* w = Slider("Sin1");
        // Steps through the focus chain, skipping widgets that take no Tab focus or are hidden,
        // the way the Tab key would.
        const auto next = [&] {
            do w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
        };
        // Starts from k = 1 because w already holds Sin1, the first name in the list.
        for (int k = 1; k < order.size(); ++k) {
            next();
            QCOMPARE(w->objectName(), order[k]);
        }
        next();
        // The frequency box may pass focus to an inner child, so either the box itself or one of
        // its descendants is accepted.
        QVERIFY(w == window->Freq || window->Freq->isAncestorOf(w));
        // And round again to the first slider, passing no memory button.
        for (int k = 0; k < 4 && w != Slider("Sin1"); ++k) {
            next();
            QVERIFY(!window->bbSauve->isAncestorOf(w) && !window->bbRestore->isAncestorOf(w));
        }
        QCOMPARE(w, Slider("Sin1"));
        // Each of the MemoryCount buttons in both rows is checked, not just those the chain
        // happened to pass.
        for (int i = 0; i < MemoryCount; ++i) {
            QCOMPARE(window->bbSauve->Buttons(i)->focusPolicy(), Qt::NoFocus);
            QCOMPARE(window->bbRestore->Buttons(i)->focusPolicy(), Qt::NoFocus);
        }
    }

    void tabKeyWalksTheRows() {
        // Key clicks only move focus in an active window, so the test waits for activation before
        // pressing Tab.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        Slider("Sin6")->setFocus(Qt::TabFocusReason);
        for (const char* name : {"Sin7", "Sin8", "Cos1"}) {
            // Tab is sent to whichever widget holds focus now, so each press starts from where the
            // previous one left off.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
        }
        // Jumping straight to Cos8 checks the step from the last slider out of the panel, onto the
        // check box.
        Slider("Cos8")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->cbEntendre);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(window->Freq->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == window->Freq);
    }

    void panelStaysAtTheRightEdge_data() {
        QTest::addColumn<QSize>("client");
        QTest::newRow("design") << QSize(603, 485);
        QTest::newRow("wide") << QSize(1000, 500);
        // A client width of 207 equals the panel's width, so the panel fills the client area from
        // x = 0.
        QTest::newRow("the smallest that shows the panel whole") << QSize(207, 477);
    }
    void panelStaysAtTheRightEdge() {
        QFETCH(QSize, client);
        const int bar = window->MenuBarHeight();
        // The menu bar takes space above the client area, so its height is added to get the full
        // window size.
        window->resize(client + QSize(0, bar));
        QCOMPARE(window->size(), client + QSize(0, bar));
        // The panel is pinned 207 wide at the right: for the 603 design width it starts at x =
        // 396, for 1000 at x = 793; it fills the height below the menu bar.
        QCOMPARE(window->Panel1->geometry(),
                 QRect(client.width() - 207, bar, 207, client.height()));
        // A resize repaints the drawing area; where the opaque panel covers the
        // whole window there is none left to paint.
        if (client.width() > 207) QVERIFY(paints->count >= 1);
    }

    void sliderMoveWhileSilentRedrawsOnly() {
        // Position 50 gives (100 - 50) / 50 = 1.0 for the second sine.
        Slider("Sin2")->SetPosition(50);
        QCOMPARE(Amplitudes[2], 1.0);
        QVERIFY(WaveRepainted());
        QVERIFY(sound.calls.isEmpty());
    }

    void sliderMoveWhilePlayingRewrites() {
        // Ticking the box is expected to rewrite the samples before starting, so playback begins
        // with the current setting.
        window->cbEntendre->SetChecked(true);
        QCOMPARE(sound.calls, QStringList({"rewrite", "start"}));
        sound.calls.clear();
        // Cos8 has tag 16; position 0 is the top, amplitude 2.0.
        Slider("Cos8")->SetPosition(0);
        QCOMPARE(Amplitudes[16], 2.0);
        QVERIFY(WaveRepainted());
        QCOMPARE(sound.calls, QStringList({"rewrite"}));
    }

    void sliderMoveDuringARestoreIsQuiet() {
        window->cbEntendre->SetChecked(true);
        sound.calls.clear();
        // With Restoring set, a slider still updates its amplitude but the window neither repaints
        // nor writes sound; the flag is cleared again before checking.
        Restoring = true;
        Slider("Sin4")->SetPosition(0);
        Restoring = false;
        QCOMPARE(Amplitudes[4], 0.0);
        QCOMPARE(paints->count, 0);
        QVERIFY(sound.calls.isEmpty());
    }

    void keyMoveRunsTheHandlerAgainWhenTheKeyIsReleased() {
        window->cbEntendre->SetChecked(true);
        sound.calls.clear();
        // Counts the slider's Change signals to show how many times the handler runs per key press
        // and release.
        QSignalSpy changes(Slider("Sin3"), &TTrackBar::Change);
        QTest::keyPress(Slider("Sin3"), Qt::Key_Down);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(sound.calls, QStringList({"rewrite"}));
        QVERIFY(WaveRepainted());
        // One Down step moves from 70 to 71, giving (100 - 71) / 50 = 0.58.
        QCOMPARE(Slider("Sin3")->Position(), 71);
        QCOMPARE(Amplitudes[3], 0.58);
        // The end-of-track notification at the same position runs the
        // handler again, which finds nothing changed: no repaint, no rewrite.
        paints->Reset();
        QTest::keyRelease(Slider("Sin3"), Qt::Key_Down);
        // The release sends a second Change at the unchanged position; the sound calls staying at
        // one rewrite show the handler skips unchanged values.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(sound.calls, QStringList({"rewrite"}));
        QVERIFY(!WaveRepainted());
    }

    void sliderTellsItsAmplitude_data() {
        QTest::addColumn<QString>("name");
        // A key of 0 means the row moves the slider by code with SetPosition instead of by a key
        // press.
        QTest::addColumn<int>("key");  // 0: moved by code to `position`
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<double>("amplitude");
        QTest::newRow("Sin3, arrow down")
            << "Sin3" << int(Qt::Key_Down) << 71 << "Sin(3 x F) : 0,58" << 0.58;
        QTest::newRow("Sin5, page down")
            << "Sin5" << int(Qt::Key_PageDown) << 80 << "Sin(5 x F) : 0,40" << 0.4;
        QTest::newRow("Sin1, end") << "Sin1" << int(Qt::Key_End) << 100 << "Sin(F) : 0,00" << 0.0;
        QTest::newRow("Cos8, set to the top") << "Cos8" << 0 << 0 << "Cos(8 x F) : 2,00" << 2.0;
        QTest::newRow("Cos2, set near the bottom")
            << "Cos2" << 0 << 97 << "Cos(2 x F) : 0,06" << 0.06;
    }
    void sliderTellsItsAmplitude() {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(int, position);
        QFETCH(QString, tip);
        QFETCH(double, amplitude);
        TTrackBar* bar = Slider(qPrintable(name));
        // Clearing any tip left from an earlier row, so that visibility below reflects only this
        // move.
        QToolTip::hideText();
        if (key != 0) {
            // Key presses go to the focused widget, so the slider is focused before keys are sent
            // to it.
            bar->setFocus();
            QTest::keyPress(bar, Qt::Key(key));
            // Shown beside the thumb while it moves.
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), tip);
            QTest::keyRelease(bar, Qt::Key(key));
        } else {
            bar->SetPosition(position);
            QVERIFY(!QToolTip::isVisible());  // a move by code pops nothing up
        }
        QCOMPARE(bar->Position(), position);
        QCOMPARE(bar->toolTip(), tip);  // shown while hovered
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(accessible && accessible->valueInterface());
        QCOMPARE(accessible->role(), QAccessible::Slider);
        QCOMPARE(accessible->valueInterface()->currentValue().toDouble(), amplitude);
        QCOMPARE(accessible->valueInterface()->minimumValue().toDouble(), 0.0);
        QCOMPARE(accessible->valueInterface()->maximumValue().toDouble(), 2.0);
        // The accessible value text is the part of the tip after " : ", for example "0,58".
        QCOMPARE(accessible->text(QAccessible::Value), tip.section(" : ", 1));
    }

    void sliderTipFollowsADrag() {
        TTrackBar* bar = Slider("Cos4");  // at 100, thumb at the bottom
        // Position 100 puts the thumb at the bottom; 6 pixels above the lower edge lands on the
        // thumb when pressing.
        const QPoint thumb(bar->width() / 2, bar->height() - 6);
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
        // Dragging 40 pixels upwards lowers the position, so the amplitude rises; the exact step
        // depends on the slider's height.
        QTest::mouseMove(bar, thumb - QPoint(0, 40));
        QVERIFY(bar->Position() < 100);
        // The expected tip is rebuilt from wherever the drag ended, using the French locale for
        // the decimal comma.
        const QString tip =
            QString("Cos(4 x F) : %1")
                .arg(QLocale(QLocale::French).toString((100 - bar->Position()) / 50.0, 'f', 2));
        // The tip follows a drag at a bounded rate and ends on the last level.
        QTRY_VERIFY(QToolTip::isVisible());
        // QTRY_COMPARE waits because the tip is updated at a bounded rate and may lag the final
        // move for a moment.
        QTRY_COMPARE(QToolTip::text(), tip);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb - QPoint(0, 40));
        QCOMPARE(bar->toolTip(), tip);
    }

    void screenReadersSeeNamesRolesAndStates() {
        // Shorthand for querying the accessibility interface of any object.
        const auto of = [](QObject* object) {
            return QAccessible::queryAccessibleInterface(object);
        };
        // Each entry pairs a widget with the role and name a screen reader should report for it.
        const struct {
            QObject* object;
            QAccessible::Role role;
            const char* name;
        } named[] = {
            {window, QAccessible::Window, "Palvos"},
            {window->Panel1, QAccessible::Pane, "Réglages"},
            {window->Freq->focusProxy(), QAccessible::EditableText, "Fréquence"},
            {window->bbSauve->Buttons(3), QAccessible::Button, "Mémorise 3"},
            {window->bbRestore->Buttons(3), QAccessible::Button, "Retrouve 3"},
            {window->bbSauve->Buttons(0), QAccessible::Button, "Mémorise 0"},
            {window->bbRestore->Buttons(9), QAccessible::Button, "Retrouve 9"},
        };
        for (const auto& n : named) {
            QVERIFY(of(n.object));
            QCOMPARE(of(n.object)->role(), n.role);
            QCOMPARE(of(n.object)->text(QAccessible::Name), QString(n.name));
        }
        // The frequency box: named, described with its unit, labelled by "Freq.".
        QAccessibleInterface* freq = of(window->Freq);
        QCOMPARE(freq->text(QAccessible::Name), QString("Fréquence"));
        QVERIFY(freq->text(QAccessible::Description).contains("en Hz, 20 à 20"));
        QStringList labels;
        // Collects the names of every widget that labels the box; exactly one, "Freq.", is
        // expected.
        for (const auto& relation : freq->relations(QAccessible::Label))
            labels << relation.first->text(QAccessible::Name);
        QCOMPARE(labels, QStringList("Freq."));
        QStringList arrows;
        for (QToolButton* arrow : window->Freq->findChildren<QToolButton*>())
            arrows << of(arrow)->text(QAccessible::Name);
        // Sorted because the order of the arrow buttons in findChildren is not fixed.
        arrows.sort();
        QCOMPARE(arrows, QStringList({"Moins", "Plus"}));

        // A save button is checkable and checked while down; a restore button is not checkable.
        QAccessibleInterface* save = of(window->bbSauve->Buttons(3));
        QAccessibleInterface* restore = of(window->bbRestore->Buttons(3));
        QVERIFY(save->state().checkable && !save->state().checked);
        QVERIFY(!restore->state().checkable);
        // The press action is a click: the memory fills.
        QVERIFY(save->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // Invoking the press action must act like a click: it fills memory slot 3 and leaves the
        // save button checked.
        save->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(MemorySlots[3].Used);
        QVERIFY(save->state().checked);
        // A real mouse click on the same button unchecks it, showing the action and the mouse
        // share one state.
        QTest::mouseClick(window->bbSauve->Buttons(3), Qt::LeftButton);
        QVERIFY(!save->state().checked);
    }

    void frequencyChangeRedrawsNothing() {
        window->Freq->SetValue(880);
        QCOMPARE(Frequency, 880);
        // Changing only the frequency repaints nothing, and while silent it makes no sound calls
        // at all.
        QCOMPARE(paints->count, 0);
        QVERIFY(sound.calls.isEmpty());
        window->cbEntendre->SetChecked(true);
        sound.calls.clear();
        window->Freq->SetValue(220);
        // While playing, a frequency change rewrites the samples without restarting the output.
        QCOMPARE(sound.calls, QStringList({"rewrite"}));
        QCOMPARE(paints->count, 0);
    }

    void typedFrequencyIsTakenUnclampedUntilTheBoxIsLeft() {
        // Typed text is taken as it stands, so 5 Hz gets through although the minimum is 20.
        window->Freq->SetText("5");
        QCOMPARE(Frequency, 5);
        // An empty box and a lone minus sign are not numbers, and both leave the frequency at the
        // minimum of 20.
        window->Freq->SetText("");
        QCOMPARE(Frequency, 20);
        window->Freq->SetText("-");
        QCOMPARE(Frequency, 20);
        window->Freq->SetText("5");
        window->Freq->setFocus();
        // Moving focus to the check box leaves the frequency box, which rewrites its text to the
        // clamped value and sets the frequency to match.
        window->cbEntendre->setFocus();  // leaving the box clamps its text
        QCOMPARE(window->Freq->Text(), QString("20"));
        QCOMPARE(Frequency, 20);
    }

    void listenBoxStartsAndStops() {
        // Clicks near the left edge at mid-height, where the check indicator sits, so the click
        // toggles the box.
        QTest::mouseClick(window->cbEntendre, Qt::LeftButton, {},
                          QPoint(8, window->cbEntendre->height() / 2));
        QVERIFY(window->cbEntendre->Checked());
        QVERIFY(Playing);
        QTest::mouseClick(window->cbEntendre, Qt::LeftButton, {},
                          QPoint(8, window->cbEntendre->height() / 2));
        QVERIFY(!Playing);
        // Two clicks produce a rewrite before the start and a single stop when unticked.
        QCOMPARE(sound.calls, QStringList({"rewrite", "start", "stop"}));
    }

    void refusedStartLeavesTheBoxTickedAndSilent() {
        // The recording service is told to refuse the next start.
        sound.accept = false;
        window->cbEntendre->SetChecked(true);
        QVERIFY(window->cbEntendre->Checked());
        QVERIFY(!Playing);
        // While nothing plays, a slider move must not rewrite, so no call follows the refused
        // start.
        Slider("Sin1")->SetPosition(30);  // not playing: nothing is synthesized
        QCOMPARE(sound.calls, QStringList({"rewrite", "refused start"}));
        // Unticked and ticked again, the start is tried anew.
        sound.accept = true;
        // Unticking sends a stop even though the start was refused, before the second tick
        // retries.
        window->cbEntendre->SetChecked(false);
        window->cbEntendre->SetChecked(true);
        QVERIFY(Playing);
        QCOMPARE(sound.calls,
                 QStringList({"rewrite", "refused start", "stop", "rewrite", "start"}));
    }

    void tickUntickTickStartsStopsAndStartsAgain() {
        window->cbEntendre->SetChecked(true);
        QVERIFY(Playing);
        Slider("Sin2")->SetPosition(50);
        window->cbEntendre->SetChecked(false);
        QVERIFY(!Playing);
        window->cbEntendre->SetChecked(true);
        QVERIFY(Playing);
        QCOMPARE(sound.calls,
                 QStringList({"rewrite", "start", "rewrite", "stop", "rewrite", "start"}));
        // Every rewrite the window began must have been ended by the time the test finishes.
        QCOMPARE(sound.openRewrites, 0);  // every rewrite was ended
    }

    void startHandsOverTheImageWithTheSamplesAlreadyWritten() {
        // Position 70 gives (100 - 70) / 50 = 0.6 for the third cosine.
        Slider("Cos3")->SetPosition(70);
        window->cbEntendre->SetChecked(true);
        oracle::Amplitudes amplitudes = oracle::StartSetting();
        // The oracle's array is 0-based, so the cosine of harmonic 3 sits at index 8 + 2.
        amplitudes[8 + 2] = 0.6;  // cosine of harmonic 3
        const oracle::Buffer expected = oracle::ExpectedBuffer(amplitudes, 440);
        QCOMPARE(sound.startedImage.size(), size_t(ImageSize));
        for (int i = 0; i < oracle::BufferLength; ++i) {
            // Samples follow the header as 16-bit little-endian values, low byte first, two bytes
            // each.
            const uint8_t* p = &sound.startedImage[HeaderSize + 2 * i];
            QCOMPARE(int16_t(p[0] | p[1] << 8), expected[i]);
        }
    }

    void slidersMovedWhilePlayingRewriteWithoutRestart() {
        window->cbEntendre->SetChecked(true);
        sound.calls.clear();
        // Positions 0, 10, ..., 100 are eleven moves, each expected to give one rewrite and no
        // fresh start.
        for (int p = 0; p <= 100; p += 10) Slider("Sin5")->SetPosition(p);
        QCOMPARE(sound.calls, QStringList(11, "rewrite"));
    }

    // The sign by "Entendre" while it is ticked and nothing plays; gone
    // while it plays or is unticked.
    bool NoSoundShown() {
        // The sign is the red caption together with the same no-sound text as both tooltip and
        // accessible description.
        const TCheckBox* box = window->cbEntendre;
        const bool red = box->palette().color(QPalette::WindowText) == QColor(Qt::red);
        const bool told = box->toolTip() == TPalvos::NoSoundText() &&
                          box->accessibleDescription() == TPalvos::NoSoundText();
        // Warns when only half of the sign is shown, since the return value alone would hide which
        // half is missing.
        if (red != told) qWarning("the red caption and the text disagree");
        return red && told;
    }

    // A start the output has not answered yet: ticked, playing as far as
    // the window knows (rewrites go on), but the sign shows until a retry
    // finds it answered.
    void pendingStartShowsTheSignUntilTheOutputAnswers() {
        // The service accepts the start but reports it as not yet answered.
        sound.pending = true;
        window->cbEntendre->SetChecked(true);
        QVERIFY(Playing);
        QVERIFY(NoSoundShown());
        sound.calls.clear();
        Slider("Sin2")->SetPosition(50);
        // Rewrites continue while the start is pending, because the window counts itself as
        // playing.
        QCOMPARE(sound.calls, QStringList{"rewrite"});
        sound.pending = false;
        // The timeout allows two retry periods plus a margin for the retry to find the output
        // answered.
        QTRY_VERIFY_WITH_TIMEOUT(!NoSoundShown(), 2 * TPalvos::SoundRetryMs + 500);
        QVERIFY(Playing);
        // An answered pending start clears the sign without any second start call.
        QVERIFY(!sound.calls.contains("start"));
    }

    void silentTickShowsASignAndRetriesUntilTheSoundComes() {
        const QColor normal = window->cbEntendre->palette().color(QPalette::WindowText);
        sound.accept = false;
        window->cbEntendre->SetChecked(true);
        QVERIFY(NoSoundShown());
        QVERIFY(!Playing);
        // A refused start shows only the sign; no modal dialog may open and block the user.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // Still refused a retry later: the sign stays, the box stays ticked.
        QTRY_COMPARE_WITH_TIMEOUT(sound.calls.count("refused start"), 2,
                                  2 * TPalvos::SoundRetryMs + 500);
        QVERIFY(NoSoundShown());
        QVERIFY(window->cbEntendre->Checked());
        // The sound comes with a later retry, without a click.
        sound.accept = true;
        QTRY_VERIFY_WITH_TIMEOUT(Playing, 2 * TPalvos::SoundRetryMs + 500);
        QVERIFY(!NoSoundShown());
        // Once sound comes, the caption colour returns to the one saved before the test began.
        QCOMPARE(window->cbEntendre->palette().color(QPalette::WindowText), normal);
        QVERIFY(window->cbEntendre->toolTip().isEmpty());
        // A retry while it plays changes nothing.
        sound.calls.clear();
        // Waiting a little more than one retry period shows that the retry timer starts nothing
        // new while playing.
        QTest::qWait(TPalvos::SoundRetryMs + 200);
        QVERIFY(sound.calls.isEmpty());
    }

    void lostOutputShowsTheSignAndComesBack() {
        window->cbEntendre->SetChecked(true);
        QVERIFY(Playing);
        QVERIFY(!NoSoundShown());
        // Marks the output as lost and refuses restarts, so the retry finds no sound and stops.
        sound.lost = true;
        sound.accept = false;
        QTRY_VERIFY_WITH_TIMEOUT(!Playing, 2 * TPalvos::SoundRetryMs + 500);
        QVERIFY(NoSoundShown());
        QVERIFY(sound.calls.contains("stop"));
        sound.lost = false;
        sound.accept = true;
        // With the output back and starts accepted again, a later retry resumes playing without
        // any click.
        QTRY_VERIFY_WITH_TIMEOUT(Playing, 2 * TPalvos::SoundRetryMs + 500);
        QVERIFY(!NoSoundShown());
    }

    void untickWhileSilentTakesTheSignAwayAndStopsRetrying() {
        sound.accept = false;
        window->cbEntendre->SetChecked(true);
        QVERIFY(NoSoundShown());
        window->cbEntendre->SetChecked(false);
        QVERIFY(!NoSoundShown());
        sound.calls.clear();
        sound.accept = true;
        // Waits through two retry periods; no calls at all show the retries stopped when the box
        // was unticked.
        QTest::qWait(2 * TPalvos::SoundRetryMs + 200);
        QVERIFY(sound.calls.isEmpty());
        QVERIFY(!Playing);
    }

    void closeWhilePlayingStopsFirstAndASecondQueryUsesNothing() {
        window->cbEntendre->SetChecked(true);
        sound.calls.clear();
        bool canClose = false;
        // canClose is an output parameter the query sets to say whether the window may close.
        window->FormCloseQuery(canClose);
        QVERIFY(canClose);
        QCOMPARE(sound.calls, QStringList({"stop"}));
        // The service recorded that the sample buffer still existed when stop was called, so
        // stopping came before freeing it.
        QVERIFY(sound.bufferAliveAtStop);  // stopped before the image was released
        QCOMPARE(WaveBuffer, nullptr);
        // A cancelled shutdown: asked again, then more events arrive.
        window->FormCloseQuery(canClose);
        Slider("Sin1")->SetPosition(10);
        window->Freq->SetValue(1000);
        // After shutdown, slider and frequency changes produce no rewrite; only the stop from the
        // second query was recorded.
        QCOMPARE(sound.calls, QStringList({"stop", "stop"}));
        window->cbEntendre->SetChecked(false);
        window->cbEntendre->SetChecked(true);
        // Unticking still sends a stop, but ticking again neither rewrites nor starts once the
        // buffer is gone.
        QCOMPARE(sound.calls, QStringList({"stop", "stop", "stop"}));  // no start, no rewrite
        QVERIFY(!Playing);
        QCOMPARE(WaveBuffer, nullptr);
        QVERIFY(window->close());
    }
};

// Generates main(), which creates the QApplication the widgets need and runs every private slot as
// a test.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
