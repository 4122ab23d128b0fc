// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "controls/TrackBar.h"

namespace {

// The thumb's rectangle for a position, from the style alone, the way QSlider
// describes itself to its style.
QRect ThumbRectAt(const TTrackBar& bar, int position) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.tickPosition = bar.tickPosition();
    option.tickInterval = bar.tickInterval();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown =
        bar.orientation() == Qt::Vertical ? !bar.invertedAppearance() : bar.invertedAppearance();
    option.sliderPosition = position;
    option.sliderValue = position;
    return bar.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &bar);
}

// A track bar as the window has it, shown, recording the position at each Change.
struct Fixture {
    explicit Fixture(int start) {
        bar.resize(17, 150);
        bar.SetPosition(start);
        bar.show();
        QObject::connect(&bar, &TTrackBar::Change, [this](TTrackBar* sender) {
            senders.append(sender);
            seen.append(sender->Position());
        });
    }
    TTrackBar bar;
    QList<int> seen;
    QList<TTrackBar*> senders;
};

// What the value's tooltip does on screen: shown, moved, resized or given
// another text. The tooltip is Qt's own label, found by its object name.
class TipWatch final : public QObject {
public:
    TipWatch() { qApp->installEventFilter(this); }
    ~TipWatch() override { qApp->removeEventFilter(this); }
    QStringList seen;  // "show", "move", "resize", "text", in order

    void Reset() {
        seen.clear();
        text_ = QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    // Notes a new text since the last look, as the label's events do not tell it.
    void Look() {
        const QString now = QToolTip::isVisible() ? QToolTip::text() : QString();
        if (now != text_) seen.append("text");
        text_ = now;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->objectName() != QLatin1String("qtooltip_label")) return false;
        switch (event->type()) {
            case QEvent::Show:
                seen.append("show");
                break;
            case QEvent::Move:
                seen.append("move");
                break;
            case QEvent::Resize:
                seen.append("resize");
                break;
            default:
                break;
        }
        return false;
    }

private:
    QString text_;
};

// Gives the bar the window's levels (2 at the top, 0 at the bottom), waits
// for it on screen and for no tooltip to show, as before a key is pressed.
bool ReadyForKeys(Fixture& f) {
    f.bar.SetLevel("X", 2.0, 0.0);
    if (!QTest::qWaitForWindowExposed(&f.bar)) return false;
    QToolTip::hideText();
    return QTest::qWaitFor([] { return !QToolTip::isVisible(); });
}

}  // namespace

class TestTrackBar final : public QObject {
    Q_OBJECT

private slots:
    // Numbers as the program writes them in French.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void minimumAtTopWithTicksEveryTen();
    void keyMovesThenEndsTrackOnRelease_data();
    void keyMovesThenEndsTrackOnRelease();
    void heldKeyEndsTrackOnlyOnFinalRelease();
    void dragNotifiesEachMoveAndTwiceOnRelease();
    void channelClickPagesTowardsPointer_data();
    void channelClickPagesTowardsPointer();
    void heldChannelPressStopsAtPointer();
    void assignmentClampsAndFiresOnlyOnChange_data();
    void assignmentClampsAndFiresOnlyOnChange();
    void wheelDoesNothing();
    void levelFollowsThePosition_data();
    void levelFollowsThePosition();
    void keyShowsTheLevelOnceAndItsReleaseNothing_data();
    void keyShowsTheLevelOnceAndItsReleaseNothing();
    void heldKeyMovesTheLevelAtABoundedRateAndEndsOnTheLast();
};

void TestTrackBar::minimumAtTopWithTicksEveryTen() {
    TTrackBar bar;
    bar.resize(17, 150);
    QCOMPARE(bar.orientation(), Qt::Vertical);
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 100);
    QCOMPARE(bar.Position(), 0);
    QCOMPARE(bar.tickPosition(), QSlider::TicksLeft);
    QCOMPARE(bar.tickInterval(), 10);
    QVERIFY(ThumbRectAt(bar, 0).top() < ThumbRectAt(bar, 100).top());
}

void TestTrackBar::keyMovesThenEndsTrackOnRelease_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("moved");  // position after the key, -1: the thumb stays
    QTest::newRow("Down") << int(Qt::Key_Down) << 50 << 51;
    QTest::newRow("Right") << int(Qt::Key_Right) << 50 << 51;
    QTest::newRow("Up") << int(Qt::Key_Up) << 50 << 49;
    QTest::newRow("Left") << int(Qt::Key_Left) << 50 << 49;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 50 << 52;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 50 << 48;
    QTest::newRow("PageUp clamped at top") << int(Qt::Key_PageUp) << 1 << 0;
    QTest::newRow("PageDown clamped at bottom") << int(Qt::Key_PageDown) << 99 << 100;
    QTest::newRow("Up at top") << int(Qt::Key_Up) << 0 << -1;
    QTest::newRow("Down at bottom") << int(Qt::Key_Down) << 100 << -1;
    QTest::newRow("Home") << int(Qt::Key_Home) << 50 << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 50 << 100;
}

void TestTrackBar::keyMovesThenEndsTrackOnRelease() {
    QFETCH(int, key);
    QFETCH(int, start);
    QFETCH(int, moved);
    Fixture f(start);
    const int end = moved < 0 ? start : moved;

    QTest::keyPress(&f.bar, Qt::Key(key));
    QCOMPARE(f.seen, moved < 0 ? QList<int>{} : QList<int>{moved});
    QTest::keyRelease(&f.bar, Qt::Key(key));
    QCOMPARE(f.seen.size(), moved < 0 ? 1 : 2);
    QCOMPARE(f.seen.last(), end);
    QCOMPARE(f.bar.Position(), end);
    QCOMPARE(f.senders.last(), &f.bar);
}

void TestTrackBar::heldKeyEndsTrackOnlyOnFinalRelease() {
    Fixture f(50);
    // Auto-repeat as X11 delivers it: a release and a press per repeat.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    for (QKeyEvent* event : {&press, &repeatRelease, &repeatPress, &release})
        QApplication::sendEvent(&f.bar, event);
    QCOMPARE(f.seen, (QList<int>{51, 52, 52}));
}

void TestTrackBar::dragNotifiesEachMoveAndTwiceOnRelease() {
    Fixture f(50);
    QVERIFY(QTest::qWaitForWindowExposed(&f.bar));
    const QPoint grab = ThumbRectAt(f.bar, 50).center();

    QTest::mousePress(&f.bar, Qt::LeftButton, {}, grab);
    QVERIFY(f.seen.isEmpty());
    const QPoint lower = grab + QPoint(0, 30);
    QTest::mouseMove(&f.bar, lower);
    const int dragged = f.bar.Position();
    QVERIFY(dragged > 50);
    // The thumb follows the pointer, keeping the grab offset.
    QVERIFY(ThumbRectAt(f.bar, dragged).contains(lower));
    QCOMPARE(f.seen, QList<int>{dragged});

    QTest::mouseMove(&f.bar, grab);
    QCOMPARE(f.bar.Position(), 50);
    QTest::mouseMove(&f.bar, QPoint(grab.x(), -200));
    QCOMPARE(f.bar.Position(), 0);
    QCOMPARE(f.seen, (QList<int>{dragged, 50, 0}));

    QTest::mouseRelease(&f.bar, Qt::LeftButton, {}, QPoint(grab.x(), -200));
    QCOMPARE(f.seen, (QList<int>{dragged, 50, 0, 0, 0}));
    QVERIFY(!f.bar.isSliderDown());
}

void TestTrackBar::channelClickPagesTowardsPointer_data() {
    QTest::addColumn<bool>("below");
    QTest::addColumn<int>("moved");
    QTest::newRow("below the thumb") << true << 52;
    QTest::newRow("above the thumb") << false << 48;
}

void TestTrackBar::channelClickPagesTowardsPointer() {
    QFETCH(bool, below);
    QFETCH(int, moved);
    Fixture f(50);
    QVERIFY(QTest::qWaitForWindowExposed(&f.bar));
    const QPoint point(8, below ? f.bar.height() - 3 : 2);
    QVERIFY(!ThumbRectAt(f.bar, 50).contains(point));

    QTest::mousePress(&f.bar, Qt::LeftButton, {}, point);
    QCOMPARE(f.seen, QList<int>{moved});
    QTest::mouseRelease(&f.bar, Qt::LeftButton, {}, point);
    QCOMPARE(f.seen, (QList<int>{moved, moved}));
}

void TestTrackBar::heldChannelPressStopsAtPointer() {
    Fixture f(0);
    QVERIFY(QTest::qWaitForWindowExposed(&f.bar));
    const QPoint point = ThumbRectAt(f.bar, 30).center();

    QTest::mousePress(&f.bar, Qt::LeftButton, {}, point);
    // 500 ms before repeating, then a step every 50 ms; then time for more steps.
    QTRY_VERIFY(ThumbRectAt(f.bar, f.bar.Position()).contains(point));
    QTest::qWait(300);
    QTest::mouseRelease(&f.bar, Qt::LeftButton, {}, point);

    const int final = f.bar.Position();
    QVERIFY(ThumbRectAt(f.bar, final).contains(point));
    QVERIFY2(!ThumbRectAt(f.bar, final - 2).contains(point), "went on past the first hit");
    QList<int> expected;
    for (int p = 2; p <= final; p += 2) expected.append(p);
    expected.append(final);
    QCOMPARE(f.seen, expected);
}

void TestTrackBar::assignmentClampsAndFiresOnlyOnChange_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("assigned");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("changes");
    QTest::newRow("new position") << 50 << 60 << 60 << 1;
    QTest::newRow("same position") << 50 << 50 << 50 << 0;
    QTest::newRow("above Max") << 50 << 150 << 100 << 1;
    QTest::newRow("below Min") << 50 << -5 << 0 << 1;
    QTest::newRow("above Max at Max") << 100 << 150 << 100 << 0;
    QTest::newRow("below Min at Min") << 0 << -5 << 0 << 0;
}

void TestTrackBar::assignmentClampsAndFiresOnlyOnChange() {
    QFETCH(int, start);
    QFETCH(int, assigned);
    QFETCH(int, position);
    QFETCH(int, changes);
    Fixture f(start);
    f.bar.SetPosition(assigned);
    QCOMPARE(f.bar.Position(), position);
    QCOMPARE(f.seen, QList<int>(changes, position));
}

void TestTrackBar::wheelDoesNothing() {
    Fixture f(50);
    const QPoint at = f.bar.rect().center();
    QWheelEvent wheel(at, f.bar.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f.bar, &wheel);
    QCOMPARE(f.bar.Position(), 50);
    QVERIFY(f.seen.isEmpty());
}

void TestTrackBar::levelFollowsThePosition_data() {
    QTest::addColumn<double>("atMin");
    QTest::addColumn<double>("atMax");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<double>("level");
    // Worked by hand: atMin + (atMax - atMin) × position ÷ 100.
    QTest::newRow("falling, middle") << 10.0 << 0.0 << 25 << "X : 7,50" << 7.5;
    QTest::newRow("falling, bottom") << 10.0 << 0.0 << 100 << "X : 0,00" << 0.0;
    QTest::newRow("rising, one step") << 0.0 << 1.0 << 1 << "X : 0,01" << 0.01;
    QTest::newRow("negative range") << -1.0 << 1.0 << 0 << "X : -1,00" << -1.0;
}

void TestTrackBar::levelFollowsThePosition() {
    QFETCH(double, atMin);
    QFETCH(double, atMax);
    QFETCH(int, position);
    QFETCH(QString, tip);
    QFETCH(double, level);
    Fixture f(50);
    f.bar.SetLevel("X", atMin, atMax);
    f.bar.SetPosition(position);
    QCOMPARE(f.bar.Level(), level);
    QCOMPARE(f.bar.toolTip(), tip);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&f.bar);
    QVERIFY(accessible && accessible->valueInterface());
    QCOMPARE(accessible->valueInterface()->currentValue().toDouble(), level);
    QCOMPARE(accessible->valueInterface()->minimumValue().toDouble(), std::min(atMin, atMax));
    QCOMPARE(accessible->valueInterface()->maximumValue().toDouble(), std::max(atMin, atMax));
    // A reader setting the level moves the thumb to the nearest position.
    accessible->valueInterface()->setCurrentValue(atMin + (atMax - atMin) * 0.3);
    QCOMPARE(f.bar.Position(), 30);
}

void TestTrackBar::keyShowsTheLevelOnceAndItsReleaseNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("tip");  // shown by the press; empty: nothing shown
    // Levels as the window's sliders have them: 2 at the top, 0 at the bottom,
    // (100 − position) ÷ 50.
    QTest::newRow("down") << int(Qt::Key_Down) << 50 << "X : 0,98";
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 50 << "X : 1,04";
    QTest::newRow("home") << int(Qt::Key_Home) << 70 << "X : 2,00";
    QTest::newRow("up at the top") << int(Qt::Key_Up) << 0 << "";
    QTest::newRow("end at the bottom") << int(Qt::Key_End) << 100 << "";
}

void TestTrackBar::keyShowsTheLevelOnceAndItsReleaseNothing() {
    QFETCH(int, key);
    QFETCH(int, start);
    QFETCH(QString, tip);
    Fixture f(start);
    QVERIFY(ReadyForKeys(f));
    TipWatch watch;
    watch.Reset();

    QTest::keyPress(&f.bar, Qt::Key(key));
    QCoreApplication::processEvents();
    watch.Look();
    if (tip.isEmpty()) {
        // Nothing moved: nothing pops up.
        QCOMPARE(watch.seen, QStringList());
        QVERIFY(!QToolTip::isVisible());
    } else {
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
        QCOMPARE(watch.seen.count("show"), 1);
    }
    QCOMPARE(f.bar.toolTip(), tip.isEmpty() ? f.bar.LevelText() : tip);

    // The release tells the end of the move at the same position: the tooltip
    // stays as it is, neither shown again, nor moved, resized or rewritten.
    watch.Reset();
    const int notified = f.seen.size();
    QTest::keyRelease(&f.bar, Qt::Key(key));
    QCoreApplication::processEvents();
    watch.Look();
    QCOMPARE(f.seen.size(), notified + 1);
    QCOMPARE(watch.seen, QStringList());
    QCOMPARE(QToolTip::isVisible(), !tip.isEmpty());
}

// A held key repeats about every 10 ms: the tooltip shows the first move at
// once, then follows at most every LevelTipIntervalMs, and once the keys stop
// it shows the last level beside the thumb where it ended.
void TestTrackBar::heldKeyMovesTheLevelAtABoundedRateAndEndsOnTheLast() {
    Fixture f(20);
    QVERIFY(ReadyForKeys(f));
    TipWatch watch;
    watch.Reset();

    QElapsedTimer clock;
    clock.start();
    int presses = 0;
    while (clock.elapsed() < 500) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), presses > 0);
        QApplication::sendEvent(&f.bar, &press);
        ++presses;
        if (presses == 1) {
            // The first press is shown at once.
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), QString("X : 1,58"));
        }
        QTest::qWait(10);
        watch.Look();
    }
    QCOMPARE(f.bar.Position(), 20 + presses);
    const int moves = static_cast<int>(watch.seen.count("move"));
    // 500 ms allow one place per interval, and the first; a place for every
    // press (about 40 here) is what the limit is there to prevent.
    QVERIFY2(moves <= 500 / TTrackBar::LevelTipIntervalMs + 1, qPrintable(watch.seen.join(' ')));
    QVERIFY2(moves >= 2, qPrintable(watch.seen.join(' ')));

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&f.bar, &release);
    QTest::qWait(2 * TTrackBar::LevelTipIntervalMs);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), f.bar.LevelText());
    QCOMPARE(QToolTip::text(),
             QString("X : %1").arg(QLocale().toString((80 - presses) / 50.0, 'f', 2)));
}

QTEST_MAIN(TestTrackBar)
#include "test_trackbar.moc"
