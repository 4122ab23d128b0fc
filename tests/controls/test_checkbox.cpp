// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

#include "controls/CheckBox.h"

// Qt Test runs each private slot as a test case; a slot ending in _data fills a table of rows, and
// the slot of the same name runs once per row, reading the columns with QFETCH.
class TestCheckBox final : public QObject {
    Q_OBJECT

private slots:
    void userClickFiresOncePerChangeWithNewState();
    void codeAssignmentFiresOnlyOnChange_data();
    void codeAssignmentFiresOnlyOnChange();
};

void TestCheckBox::userClickFiresOncePerChangeWithNewState() {
    TCheckBox box(QStringLiteral("Entendre"));
    box.resize(73, 17);
    box.show();
    QList<bool> seen;  // the state the handler reads when Click arrives
    // The handler reads Checked() at the moment Click arrives, so the list records whether the
    // state has already flipped by then, not just that the signal came.
    connect(&box, &TCheckBox::Click, this,
            [&seen](TCheckBox* sender) { seen.append(sender->Checked()); });
    QStyleOptionButton option;
    option.initFrom(&box);
    // The click point is the centre of the indicator as the running style lays it out, so it lands
    // on the check area whatever style is in use.
    const QPoint indicator =
        box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box).center();

    QTest::mouseClick(&box, Qt::LeftButton, {}, indicator);
    QCOMPARE(seen, QList<bool>{true});
    QTest::mouseClick(&box, Qt::LeftButton, {}, indicator);
    // Two clicks go from unchecked to checked and back; each gives exactly one Click, and the
    // handler already sees the new state.
    QCOMPARE(seen, (QList<bool>{true, false}));
}

void TestCheckBox::codeAssignmentFiresOnlyOnChange_data() {
    QTest::addColumn<bool>("initial");
    QTest::addColumn<bool>("assigned");
    QTest::addColumn<int>("clicks");
    QTest::newRow("check") << false << true << 1;
    QTest::newRow("uncheck") << true << false << 1;
    // Assigning the state the box already has emits nothing; each real change emits once.
    QTest::newRow("same unchecked") << false << false << 0;
    QTest::newRow("same checked") << true << true << 0;
}

void TestCheckBox::codeAssignmentFiresOnlyOnChange() {
    QFETCH(bool, initial);
    QFETCH(bool, assigned);
    QFETCH(int, clicks);
    TCheckBox box(QStringLiteral("Entendre"));
    box.SetChecked(initial);
    // The spy starts after the first SetChecked, so only the assignment under test is counted.
    QSignalSpy spy(&box, &TCheckBox::Click);
    box.SetChecked(assigned);
    QCOMPARE(spy.count(), clicks);
    QCOMPARE(box.Checked(), assigned);
    // Click passes the box itself as its only argument.
    if (clicks > 0) QCOMPARE(spy.at(0).at(0).value<TCheckBox*>(), &box);
}

QTEST_MAIN(TestCheckBox)
#include "test_checkbox.moc"
