// SPDX-License-Identifier: GPL-3.0-or-later
// The speed-button layer of the button block: the behaviours the block
// relies on, one by one.

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

#include "blocbtn/SpeedButton.h"

namespace {

// A shown top-level parent for buttons that receive real mouse clicks.
struct ShownParent {
    QWidget widget;
    ShownParent() {
        widget.resize(200, 100);
        widget.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&widget); }
};

void click(TSpeedButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::KeyboardModifiers(), button->rect().center());
}

}  // namespace

class TestSpeedButton : public QObject {
    Q_OBJECT

private slots:
    void newButtonStartsUpUngroupedAt23x22();
    void downNeedsGroup();
    void downWithoutAllowAllUpCannotBeReleased();
    void downWithAllowAllUpCanBeReleased();
    void goingDownReleasesTheOthersOfTheGroup();
    void goingDownReleasesWhateverAllowAllUp();
    void notificationSpreadsAllowAllUp();
    void groupIndexChangeNotifies();
    void groupIndexZeroNotifiesNothing();
    void currentValueNotifiesNothing();
    void groupIsPerParent();
    void releaseByGroupFiresNoClick();
    void clickUngroupedSpringsBack();
    void clickGroupedToggles();
    void clickGroupedWithoutAllowAllUpStaysDown();
    void releaseOutsideIsNoClick();
    void disabledReportsNoClick();
    void rightButtonIsNoClick();
};

void TestSpeedButton::newButtonStartsUpUngroupedAt23x22() {
    QWidget parent;
    TSpeedButton button(&parent);
    QCOMPARE(button.geometry(), QRect(0, 0, 23, 22));
    QCOMPARE(button.GroupIndex(), 0);
    QCOMPARE(button.Down(), false);
    QCOMPARE(button.AllowAllUp(), false);
    QCOMPARE(button.isCheckable(), false);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QCOMPARE(button.sizeHint(), QSize(23, 22));
    button.SetCaption(QStringLiteral("7"));
    QCOMPARE(button.Caption(), QStringLiteral("7"));
}

void TestSpeedButton::downNeedsGroup() {
    QWidget parent;
    TSpeedButton button(&parent);
    button.SetAllowAllUp(true);
    button.SetDown(true);  // GroupIndex 0: taken as false
    QCOMPARE(button.Down(), false);
}

void TestSpeedButton::downWithoutAllowAllUpCannotBeReleased() {
    QWidget parent;
    TSpeedButton button(&parent);
    button.SetGroupIndex(1);
    button.SetDown(true);
    QCOMPARE(button.Down(), true);
    button.SetDown(false);
    QCOMPARE(button.Down(), true);
    // Not even through GroupIndex 0: the value is taken as false, then refused.
    button.SetGroupIndex(0);
    button.SetDown(true);
    QCOMPARE(button.Down(), true);
    // Allowed again, the taken-as-false value releases it.
    button.SetAllowAllUp(true);
    button.SetDown(true);
    QCOMPARE(button.Down(), false);
}

void TestSpeedButton::downWithAllowAllUpCanBeReleased() {
    QWidget parent;
    TSpeedButton button(&parent);
    button.SetGroupIndex(4);
    button.SetAllowAllUp(true);
    button.SetDown(true);
    QCOMPARE(button.Down(), true);
    button.SetDown(false);
    QCOMPARE(button.Down(), false);
}

void TestSpeedButton::goingDownReleasesTheOthersOfTheGroup() {
    QWidget parent;
    TSpeedButton a(&parent), b(&parent), c(&parent), other(&parent);
    for (TSpeedButton* button : {&a, &b, &c}) button->SetGroupIndex(1);
    other.SetGroupIndex(2);
    other.SetDown(true);
    a.SetDown(true);
    QCOMPARE(a.Down(), true);
    b.SetDown(true);
    QCOMPARE(a.Down(), false);
    QCOMPARE(b.Down(), true);
    QCOMPARE(c.Down(), false);
    QCOMPARE(other.Down(), true);  // another group
}

void TestSpeedButton::goingDownReleasesWhateverAllowAllUp() {
    QWidget parent;
    QWidget elsewhere;
    TSpeedButton a(&parent);
    a.SetGroupIndex(1);
    a.SetDown(true);  // AllowAllUp false: cannot be released by code
    // b joins the group without a notification (by a change of parent), down
    // and allowing all up.
    TSpeedButton b(&elsewhere);
    b.SetGroupIndex(1);
    b.SetAllowAllUp(true);
    b.setParent(&parent);
    QCOMPARE(a.AllowAllUp(), false);
    // b is up; pressing it releases a although a does not allow all up.
    b.SetDown(true);
    QCOMPARE(a.Down(), false);
    QCOMPARE(b.Down(), true);
    QCOMPARE(a.AllowAllUp(), true);  // and a took b's AllowAllUp
}

void TestSpeedButton::notificationSpreadsAllowAllUp() {
    QWidget parent;
    TSpeedButton a(&parent), b(&parent), c(&parent);
    for (TSpeedButton* button : {&a, &b, &c}) button->SetGroupIndex(3);
    b.SetAllowAllUp(true);  // notifies: every other member takes true, down or not
    QCOMPARE(a.AllowAllUp(), true);
    QCOMPARE(c.AllowAllUp(), true);
    a.SetDown(true);
    c.SetAllowAllUp(false);  // notifies, c is up: a stays down but takes false
    QCOMPARE(a.Down(), true);
    QCOMPARE(a.AllowAllUp(), false);
    QCOMPARE(b.AllowAllUp(), false);
    a.SetDown(false);
    QCOMPARE(a.Down(), true);
}

void TestSpeedButton::groupIndexChangeNotifies() {
    QWidget parent;
    TSpeedButton a(&parent), b(&parent);
    a.SetGroupIndex(1);
    a.SetDown(true);
    b.SetGroupIndex(2);
    b.SetAllowAllUp(true);
    b.SetDown(true);
    // b joins group 1 while down: a goes up and takes b's AllowAllUp.
    b.SetGroupIndex(1);
    QCOMPARE(a.Down(), false);
    QCOMPARE(a.AllowAllUp(), true);
    QCOMPARE(b.Down(), true);
}

void TestSpeedButton::groupIndexZeroNotifiesNothing() {
    QWidget parent;
    TSpeedButton a(&parent), b(&parent);
    a.SetGroupIndex(1);
    b.SetGroupIndex(1);
    b.SetDown(true);
    b.SetAllowAllUp(true);  // notifies: a takes true
    QCOMPARE(a.AllowAllUp(), true);
    b.SetGroupIndex(0);
    b.SetAllowAllUp(false);  // GroupIndex 0: no group, no notification
    QCOMPARE(a.AllowAllUp(), true);
    QCOMPARE(b.Down(), true);  // GroupIndex 0 does not release a down button
}

void TestSpeedButton::currentValueNotifiesNothing() {
    QWidget parent;
    QWidget elsewhere;
    TSpeedButton a(&parent);
    a.SetGroupIndex(1);
    TSpeedButton b(&elsewhere);
    b.SetGroupIndex(1);
    b.SetAllowAllUp(true);
    b.SetDown(true);
    b.setParent(&parent);  // same group now, different AllowAllUp, no notification yet
    a.SetGroupIndex(1);
    a.SetAllowAllUp(false);
    a.SetDown(false);
    QCOMPARE(b.AllowAllUp(), true);
    QCOMPARE(b.Down(), true);
    b.SetDown(true);  // the current value: nothing
    QCOMPARE(a.AllowAllUp(), false);
    a.SetDown(true);  // a real change: b goes up and takes false
    QCOMPARE(b.Down(), false);
    QCOMPARE(b.AllowAllUp(), false);
}

void TestSpeedButton::groupIsPerParent() {
    QWidget first, second;
    TSpeedButton a(&first), b(&second);
    a.SetGroupIndex(1);
    b.SetGroupIndex(1);
    a.SetDown(true);
    b.SetDown(true);
    QCOMPARE(a.Down(), true);
    b.SetAllowAllUp(true);
    QCOMPARE(a.AllowAllUp(), false);
}

void TestSpeedButton::releaseByGroupFiresNoClick() {
    QWidget parent;
    TSpeedButton a(&parent), b(&parent);
    a.SetGroupIndex(1);
    b.SetGroupIndex(1);
    QSignalSpy spyA(&a, &TSpeedButton::OnClick);
    QSignalSpy spyB(&b, &TSpeedButton::OnClick);
    a.SetDown(true);
    b.SetDown(true);
    QCOMPARE(a.Down(), false);
    QCOMPARE(spyA.count(), 0);
    QCOMPARE(spyB.count(), 0);
}

void TestSpeedButton::clickUngroupedSpringsBack() {
    ShownParent parent;
    auto* button = new TSpeedButton(&parent.widget);
    button->show();
    QVERIFY(parent.exposed());
    QSignalSpy spy(button, &TSpeedButton::OnClick);
    click(button);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(qvariant_cast<QObject*>(spy.at(0).at(0)), button);
    QCOMPARE(button->Down(), false);
    QCOMPARE(button->isDown(), false);  // the pressed look is gone
}

void TestSpeedButton::clickGroupedToggles() {
    ShownParent parent;
    auto* a = new TSpeedButton(&parent.widget);
    auto* b = new TSpeedButton(&parent.widget);
    b->move(30, 0);
    for (TSpeedButton* button : {a, b}) {
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
        button->show();
    }
    QVERIFY(parent.exposed());
    QList<bool> seen;  // Down as the click handler sees it
    connect(a, &TSpeedButton::OnClick, a, [&] { seen << a->Down(); });
    click(a);
    QCOMPARE(a->Down(), true);
    click(b);
    QCOMPARE(a->Down(), false);
    QCOMPARE(b->Down(), true);
    click(a);
    click(a);
    QCOMPARE(a->Down(), false);
    QCOMPARE(b->Down(), false);
    QCOMPARE(seen, (QList<bool>{true, true, false}));
}

void TestSpeedButton::clickGroupedWithoutAllowAllUpStaysDown() {
    ShownParent parent;
    auto* a = new TSpeedButton(&parent.widget);
    a->SetGroupIndex(1);
    a->show();
    QVERIFY(parent.exposed());
    QSignalSpy spy(a, &TSpeedButton::OnClick);
    click(a);
    click(a);
    QCOMPARE(a->Down(), true);
    QCOMPARE(spy.count(), 2);  // the click is reported although Down stays
}

void TestSpeedButton::releaseOutsideIsNoClick() {
    ShownParent parent;
    auto* a = new TSpeedButton(&parent.widget);
    a->SetGroupIndex(1);
    a->show();
    QVERIFY(parent.exposed());
    QSignalSpy spy(a, &TSpeedButton::OnClick);
    QTest::mousePress(a, Qt::LeftButton, Qt::KeyboardModifiers(), a->rect().center());
    QCOMPARE(a->isDown(), true);  // pressed look while held
    QTest::mouseMove(a, QPoint(60, 60));
    QTest::mouseRelease(a, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(60, 60));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(a->Down(), false);
}

void TestSpeedButton::disabledReportsNoClick() {
    ShownParent parent;
    auto* a = new TSpeedButton(&parent.widget);
    a->SetGroupIndex(1);
    a->setEnabled(false);
    a->show();
    QVERIFY(parent.exposed());
    QSignalSpy spy(a, &TSpeedButton::OnClick);
    click(a);
    a->click();  // nor through code
    QCOMPARE(spy.count(), 0);
    QCOMPARE(a->Down(), false);
    a->setEnabled(true);
    click(a);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(a->Down(), true);
}

void TestSpeedButton::rightButtonIsNoClick() {
    ShownParent parent;
    auto* a = new TSpeedButton(&parent.widget);
    a->SetGroupIndex(1);
    a->show();
    QVERIFY(parent.exposed());
    QSignalSpy spy(a, &TSpeedButton::OnClick);
    QTest::mouseClick(a, Qt::RightButton, Qt::KeyboardModifiers(), a->rect().center());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(a->Down(), false);
}

QTEST_MAIN(TestSpeedButton)
#include "tst_speedbutton.moc"
