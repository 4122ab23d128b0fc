// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "controls/SpinEdit.h"
#include "tests/support/ResidentMemory.h"

namespace {

// The frequency box as the window has it, in a window with a second control
// to which the focus can move.
struct Fixture {
    // The range 20 to 20000 and the start value 440 are what every expected result below is worked
    // against: "5" clamps to 20, "30000" to 20000.
    Fixture() {
        spin = new TSpinEdit(&window);
        spin->SetMinValue(20);
        spin->SetMaxValue(20000);
        spin->SetValue(440);
        spin->resize(57, 22);
        other = new QLineEdit(&window);
        other->move(0, 40);
        window.resize(120, 80);
        // Keys, focus and clipboard shortcuts are sent to this first QLineEdit child of the spin
        // edit.
        edit = spin->findChild<QLineEdit*>();
        // Each tool button child is sorted by its arrow type: an up arrow goes to up, any other
        // arrow to down; with more than one of a kind, the last one found is kept.
        for (QToolButton* button : spin->findChildren<QToolButton*>())
            (button->arrowType() == Qt::UpArrow ? up : down) = button;
    }
    // Returns whether the window became active; tests that need focus changes or mouse repeats
    // check it with QVERIFY before going on.
    bool Show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    TSpinEdit* spin = nullptr;  // owned by window
    // The second control; giving it focus takes focus away from the spin edit.
    QLineEdit* other = nullptr;
    QLineEdit* edit = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};

}  // namespace

class TestSpinEdit final : public QObject {
    Q_OBJECT

private slots:
    void parseInt32_data();
    void parseInt32();
    void valueReadsTextWithoutClamping_data();
    void valueReadsTextWithoutClamping();
    void typedCharacters_data();
    void typedCharacters();
    void editingShortcutsWorkAndPasteIsUnfiltered();
    void assignmentWritesTextOnlyIfDifferent_data();
    void assignmentWritesTextOnlyIfDifferent();
    void leavingClampsOutOfRangeText_data();
    void leavingClampsOutOfRangeText();
    void contextMenuDoesNotClamp();
    void upDownKeysStep_data();
    void upDownKeysStep();
    void arrowButtonStepsOnReleaseOverIt();
    void heldArrowButtonRepeats();
    void heldArrowButtonStopsWhenPointerLeaves();
    void longPasteReadsByTheRule_data();
    void longPasteReadsByTheRule();
    void repeatedLongPastesKeepMemoryFlat();
};

void TestSpinEdit::parseInt32_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    // The rows set out the accepted syntax: spaces (not tabs), then at most one sign, then decimal
    // digits, or hex digits after $, 0x, 0X, x or X; the result must fit a signed 32-bit int.
    QTest::newRow("digits") << "440" << true << 440;
    QTest::newRow("single digit") << "5" << true << 5;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading zeros") << "00440" << true << 440;
    QTest::newRow("plus") << "+440" << true << 440;
    QTest::newRow("minus") << "-440" << true << -440;
    QTest::newRow("leading spaces") << " 440" << true << 440;
    QTest::newRow("spaces then sign") << "   -7" << true << -7;
    QTest::newRow("dollar upper") << "$1F4" << true << 500;
    QTest::newRow("dollar lower") << "$1f4" << true << 500;
    QTest::newRow("0x lower") << "0x1f4" << true << 500;
    QTest::newRow("0X mixed") << "0X1F4" << true << 500;
    QTest::newRow("x") << "x1F4" << true << 500;
    QTest::newRow("X") << "X1f4" << true << 500;
    QTest::newRow("signed hex") << "-$1F4" << true << -500;
    QTest::newRow("plus 0x") << "+0x10" << true << 16;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // int(-2147483647 - 1) writes the minimum without the literal 2147483648, which does not fit
    // in an int before it is negated.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("hex max") << "$7FFFFFFF" << true << 2147483647;
    // The sign applies to the hex magnitude, so "-$80000000" reaches the minimum while "$80000000"
    // alone is out of range.
    QTest::newRow("hex min") << "-$80000000" << true << int(-2147483647 - 1);
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces only") << "   " << false << 0;
    QTest::newRow("minus alone") << "-" << false << 0;
    QTest::newRow("plus alone") << "+" << false << 0;
    QTest::newRow("point") << "." << false << 0;
    QTest::newRow("comma") << "," << false << 0;
    QTest::newRow("decimal") << "1.5" << false << 0;
    QTest::newRow("trailing letter") << "12a" << false << 0;
    QTest::newRow("trailing space") << "12 " << false << 0;
    QTest::newRow("space after sign") << "- 5" << false << 0;
    QTest::newRow("two signs") << "+-5" << false << 0;
    QTest::newRow("tab is not a space") << "\t440" << false << 0;
    QTest::newRow("hex without prefix") << "1F4" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("0x alone") << "0x" << false << 0;
    QTest::newRow("bad hex digit") << "$1G" << false << 0;
    QTest::newRow("decimal after dollar is hex") << "$10" << true << 16;
    QTest::newRow("above max") << "2147483648" << false << 0;
    QTest::newRow("below min") << "-2147483649" << false << 0;
    QTest::newRow("hex above max") << "$80000000" << false << 0;
    QTest::newRow("hex all ones") << "$FFFFFFFF" << false << 0;
    QTest::newRow("far above 64 bits") << "99999999999999999999999" << false << 0;
    // Only ASCII digits count; a digit from another script after "4" makes the whole text fail.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("4\u0664") << false << 0;
}

void TestSpinEdit::parseInt32() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int32_t parsed = 12345;  // must stay untouched on failure
    QCOMPARE(ParseInt32(text, &parsed), ok);
    // On success the parsed value is written; on failure the sentinel 12345 must remain, so a
    // parse that writes a partial result before failing would show here.
    QCOMPARE(parsed, ok ? value : 12345);
}

void TestSpinEdit::valueReadsTextWithoutClamping_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("below range") << "5" << 5;
    QTest::newRow("above range") << "30000" << 30000;
    QTest::newRow("hex") << "$1F4" << 500;
    // Text that does not parse reads as MinValue, 20 here, not as 0.
    QTest::newRow("empty reads MinValue") << "" << 20;
    QTest::newRow("sign alone reads MinValue") << "-" << 20;
    QTest::newRow("junk reads MinValue") << "12a" << 20;
}

void TestSpinEdit::valueReadsTextWithoutClamping() {
    QFETCH(QString, text);
    QFETCH(int, value);
    Fixture f;
    f.spin->SetText(text);
    // Value() parses the text on each read and does not clamp it into 20..20000, and the text
    // itself is left exactly as set.
    QCOMPARE(f.spin->Value(), value);
    QCOMPARE(f.spin->Text(), text);
}

void TestSpinEdit::typedCharacters_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("accepted");
    // Qt::Key_Enter is the keypad key and Qt::Key_Return the main one; both carry "\r" as text and
    // both are refused.
    const int keypadEnter = Qt::Key_Enter;
    QTest::newRow("digit") << int(Qt::Key_7) << "7"
                           << "C" << true;
    QTest::newRow("plus") << int(Qt::Key_Plus) << "+"
                          << "C" << true;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-"
                           << "C" << true;
    QTest::newRow("point") << int(Qt::Key_Period) << "."
                           << "C" << true;
    // A comma is accepted only where the locale's decimal separator is a comma, as in fr_FR; the
    // point is accepted in either locale.
    QTest::newRow("locale comma") << int(Qt::Key_Comma) << ","
                                  << "fr_FR" << true;
    QTest::newRow("point in comma locale") << int(Qt::Key_Period) << "."
                                           << "fr_FR" << true;
    QTest::newRow("comma in point locale") << int(Qt::Key_Comma) << ","
                                           << "C" << false;
    QTest::newRow("letter") << int(Qt::Key_A) << "a"
                            << "C" << false;
    QTest::newRow("hex letter") << int(Qt::Key_F) << "F"
                                << "C" << false;
    QTest::newRow("dollar") << int(Qt::Key_Dollar) << "$"
                            << "C" << false;
    QTest::newRow("space") << int(Qt::Key_Space) << " "
                           << "C" << false;
    QTest::newRow("star") << int(Qt::Key_Asterisk) << "*"
                          << "C" << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r"
                            << "C" << false;
    QTest::newRow("keypad Enter") << keypadEnter << "\r"
                                  << "C" << false;
}

void TestSpinEdit::typedCharacters() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(bool, accepted);
    Fixture f;
    f.spin->setLocale(QLocale(locale));
    // The text is cleared first, so afterwards it is either exactly the typed character or still
    // empty.
    f.spin->SetText(QString());
    QSignalSpy beeps(f.spin, &TSpinEdit::Beeped);
    QSignalSpy changes(f.spin, &TSpinEdit::Change);

    // Press and release go straight to the inner edit with the character text given explicitly, so
    // the filter sees the text the row names whatever the keyboard layout.
    QTest::sendKeyEvent(QTest::Press, f.edit, Qt::Key(key), text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, f.edit, Qt::Key(key), text, Qt::NoModifier);
    // A refused key beeps once, leaves the text empty and emits no Change; an accepted one never
    // beeps and changes the text once.
    QCOMPARE(beeps.count(), accepted ? 0 : 1);
    QCOMPARE(f.spin->Text(), accepted ? text : QString());
    QCOMPARE(changes.count(), accepted ? 1 : 0);
}

void TestSpinEdit::editingShortcutsWorkAndPasteIsUnfiltered() {
    Fixture f;
    QSignalSpy beeps(f.spin, &TSpinEdit::Beeped);
    QSignalSpy changes(f.spin, &TSpinEdit::Change);
    // The cursor goes to the end without selecting, so Backspace removes the last "0" of "440".
    f.edit->end(false);

    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QCOMPARE(f.spin->Text(), QStringLiteral("44"));
    QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects "44" and Ctrl+X moves it to the clipboard, leaving the box empty.
    QTest::keyClick(f.edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.spin->Text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("44"));

    QApplication::clipboard()->setText(QStringLiteral("12abc"));
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    // Paste is not filtered like typing: "12abc" goes in as it is, with no beep, and reads as
    // MinValue 20 because it does not parse.
    QCOMPARE(f.spin->Text(), QStringLiteral("12abc"));
    QCOMPARE(f.spin->Value(), 20);
    QCOMPARE(beeps.count(), 0);
    QCOMPARE(changes.count(), 3);  // backspace, cut, paste
}

void TestSpinEdit::assignmentWritesTextOnlyIfDifferent_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("assigned");
    QTest::addColumn<QString>("result");
    QTest::newRow("new value") << "440" << 500 << "500";
    QTest::newRow("same value") << "440" << 440 << "440";
    // SetValue clamps into 20..20000 before writing, so 30000 becomes "20000" and 5 becomes "20".
    QTest::newRow("above range") << "440" << 30000 << "20000";
    QTest::newRow("above range at Max") << "20000" << 30000 << "20000";
    QTest::newRow("below range") << "440" << 5 << "20";
    QTest::newRow("below range at Min") << "20" << -7 << "20";
    // The comparison is on text, not value: "0440" already means 440, but its spelling differs, so
    // it is rewritten as "440" with one Change.
    QTest::newRow("same value, other spelling") << "0440" << 440 << "440";
    QTest::newRow("not a number") << "abc" << 20 << "20";
}

void TestSpinEdit::assignmentWritesTextOnlyIfDifferent() {
    QFETCH(QString, text);
    QFETCH(int, assigned);
    QFETCH(QString, result);
    Fixture f;
    f.spin->SetText(text);
    QSignalSpy changes(f.spin, &TSpinEdit::Change);
    f.spin->SetValue(assigned);
    QCOMPARE(f.spin->Text(), result);
    // Exactly one Change when the text was rewritten, none when the assignment matched it.
    QCOMPARE(changes.count(), result == text ? 0 : 1);
    // Change passes the spin edit itself.
    if (!changes.isEmpty()) QCOMPARE(changes.at(0).at(0).value<TSpinEdit*>(), f.spin);
}

void TestSpinEdit::leavingClampsOutOfRangeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("below range") << "5"
                                 << "20";
    QTest::newRow("above range") << "30000"
                                 << "20000";
    QTest::newRow("in range") << "440"
                              << "440";
    // In-range text keeps its spelling: "$1F4" is 500, inside the range, so leaving does not
    // rewrite it as "500".
    QTest::newRow("in range, other spelling") << "$1F4"
                                              << "$1F4";
    QTest::newRow("at Min") << "20"
                            << "20";
    // Empty text, a lone sign and junk all read as MinValue and are written back as "20".
    QTest::newRow("empty") << ""
                           << "20";
    QTest::newRow("sign alone") << "-"
                                << "20";
    QTest::newRow("junk") << "12a"
                          << "20";
}

void TestSpinEdit::leavingClampsOutOfRangeText() {
    QFETCH(QString, text);
    QFETCH(QString, result);
    Fixture f;
    QVERIFY(f.Show());
    f.spin->setFocus();
    // Focus given to the spin edit lands on its inner edit, which is where the focus-out will come
    // from.
    QVERIFY(f.edit->hasFocus());
    f.spin->SetText(text);
    // The spy starts after SetText, so only a rewrite caused by losing focus is counted.
    QSignalSpy changes(f.spin, &TSpinEdit::Change);
    // Moving focus to the other control sends the focus-out that triggers clamping.
    f.other->setFocus();
    QVERIFY(f.other->hasFocus());
    QCOMPARE(f.spin->Text(), result);
    QCOMPARE(changes.count(), result == text ? 0 : 1);
}

void TestSpinEdit::contextMenuDoesNotClamp() {
    Fixture f;
    f.spin->SetText(QStringLiteral("5"));
    // A focus-out with PopupFocusReason, as when a context menu opens, must leave the out-of-range
    // "5" unclamped.
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(f.edit, &toMenu);
    QCOMPARE(f.spin->Text(), QStringLiteral("5"));
}

void TestSpinEdit::upDownKeysStep_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("result");
    QTest::newRow("up") << "440" << int(Qt::Key_Up) << "441";
    QTest::newRow("down") << "440" << int(Qt::Key_Down) << "439";
    QTest::newRow("up at Max") << "20000" << int(Qt::Key_Up) << "20000";
    QTest::newRow("down at Min") << "20" << int(Qt::Key_Down) << "20";
    // The results fit stepping from the value read and then clamping: "5" up is 6, clamped to 20;
    // "30000" down is 29999, clamped to 20000.
    QTest::newRow("up from below range") << "5" << int(Qt::Key_Up) << "20";
    QTest::newRow("down from above range") << "30000" << int(Qt::Key_Down) << "20000";
    // "abc" reads as MinValue 20, so Up gives 21.
    QTest::newRow("up from junk reads MinValue") << "abc" << int(Qt::Key_Up) << "21";
    QTest::newRow("hex") << "$1F4" << int(Qt::Key_Up) << "501";
    // Up from the largest int gives 20000, not a wrapped negative number clamped to 20.
    QTest::newRow("up at 32-bit max") << "2147483647" << int(Qt::Key_Up) << "20000";
    QTest::newRow("down at 32-bit min") << "-2147483648" << int(Qt::Key_Down) << "20";
}

void TestSpinEdit::upDownKeysStep() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, result);
    Fixture f;
    f.spin->SetText(text);
    QSignalSpy changes(f.spin, &TSpinEdit::Change);
    QSignalSpy beeps(f.spin, &TSpinEdit::Beeped);
    QTest::keyClick(f.edit, Qt::Key(key));
    QCOMPARE(f.spin->Text(), result);
    QCOMPARE(changes.count(), result == text ? 0 : 1);
    // Stepping against a limit is silent: no Beeped, even when the text does not change.
    QCOMPARE(beeps.count(), 0);
}

void TestSpinEdit::arrowButtonStepsOnReleaseOverIt() {
    Fixture f;
    QVERIFY(f.Show());
    QVERIFY(f.up && f.down);
    // Stacked at the right edge, inside the box.
    QVERIFY(f.up->geometry().bottom() < f.down->geometry().top());
    QVERIFY(f.spin->rect().contains(f.up->geometry()));
    QVERIFY(f.spin->rect().contains(f.down->geometry()));
    // The up button is above the down button, both lie inside the spin edit's rectangle, and both
    // are in its right half.
    QVERIFY(f.up->geometry().left() > f.spin->width() / 2);
    QSignalSpy changes(f.spin, &TSpinEdit::Change);

    QTest::mousePress(f.up, Qt::LeftButton);
    // A press alone does not step; the step comes on release over the button.
    QCOMPARE(f.spin->Text(), QStringLiteral("440"));
    QTest::mouseRelease(f.up, Qt::LeftButton);
    QCOMPARE(f.spin->Text(), QStringLiteral("441"));
    QTest::mouseClick(f.down, Qt::LeftButton);
    QTest::mouseClick(f.down, Qt::LeftButton);
    QCOMPARE(f.spin->Text(), QStringLiteral("439"));
    // One Change for the up release and one for each down click: 441, then 440, then 439.
    QCOMPARE(changes.count(), 3);

    QTest::mousePress(f.up, Qt::LeftButton);
    // Releasing at (-20, -20), outside the button, cancels the step.
    QTest::mouseRelease(f.up, Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(f.spin->Text(), QStringLiteral("439"));
}

void TestSpinEdit::heldArrowButtonRepeats() {
    Fixture f;
    QVERIFY(f.Show());
    QSignalSpy changes(f.spin, &TSpinEdit::Change);
    QTest::mousePress(f.up, Qt::LeftButton);
    QTest::qWait(650);  // repeats at 400, 500 and 600 ms
    QTest::mouseRelease(f.up, Qt::LeftButton);
    // A loaded machine may fire the 600 ms repeat after the release; never early.
    QVERIFY2(changes.count() == 4 || changes.count() == 3,
             qPrintable(QString::number(changes.count())));
    // Each Change was one step up from 440, so the value equals 440 plus the count.
    QCOMPARE(f.spin->Value(), 440 + changes.count());
}

void TestSpinEdit::heldArrowButtonStopsWhenPointerLeaves() {
    Fixture f;
    QVERIFY(f.Show());
    QSignalSpy changes(f.spin, &TSpinEdit::Change);
    QTest::mousePress(f.down, Qt::LeftButton);
    QVERIFY(changes.wait(1000));  // the first repeat, at 400 ms
    // Moving the pointer off the held button stops the repeating; the 300 ms that follow would
    // otherwise allow more steps.
    QTest::mouseMove(f.down, QPoint(-20, -20));
    QTest::qWait(300);
    QTest::mouseRelease(f.down, Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(f.spin->Text(), QStringLiteral("439"));
    // Only the first repeat counts, 440 down to 439, and releasing outside the button adds no
    // step.
    QCOMPARE(changes.count(), 1);
}

namespace {

// Selects all and pastes `text` with the keyboard, as a user would.
void PasteOver(QLineEdit* edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // The paste goes through the edit's own Ctrl+V handling rather than SetText, so it takes the
    // same path as a user's paste.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

void TestSpinEdit::longPasteReadsByTheRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // Leading spaces are skipped however many there are; anything else
    // anywhere makes the text not a number, which reads as the minimum.
    QTest::newRow("40000 spaces then 440") << QString(40000, u' ') + "440" << 440;
    QTest::newRow("70000 spaces then $1F4") << QString(70000, u' ') + "$1F4" << 500;
    QTest::newRow("40000 zeros then 7") << QString(40000, u'0') + "7" << 7;
    QTest::newRow("440 then 40000 spaces") << "440" + QString(40000, u' ') << 20;
    QTest::newRow("40000 digits") << QString(40000, u'9') << 20;  // beyond 32 bits
}

void TestSpinEdit::longPasteReadsByTheRule() {
    QFETCH(QString, text);
    QFETCH(int, value);
    Fixture f;
    QVERIFY(f.Show());
    f.edit->setFocus();
    PasteOver(f.edit, text);
    // The whole pasted text stays in the box; the equal size shows nothing was cut off or
    // filtered.
    QCOMPARE(f.spin->Text().size(), text.size());
    QCOMPARE(f.spin->Value(), value);
}

void TestSpinEdit::repeatedLongPastesKeepMemoryFlat() {
    Fixture f;
    QVERIFY(f.Show());
    f.edit->setFocus();
    const QString text = QString(40000, u' ') + "440";
    PasteOver(f.edit, text);  // the first one may set up caches
    // Each round ends on a short text, so the long one is not held in the box when memory is
    // measured.
    PasteOver(f.edit, "440");
    // The baseline is taken after the warm-up pair, so whatever the first long paste sets up is
    // not counted as growth.
    const long before = ResidentKiB();
    for (int k = 0; k < 100; ++k) {
        PasteOver(f.edit, text);
        PasteOver(f.edit, "440");
    }
    const long growth = ResidentKiB() - before;
    qInfo("resident memory grew by %ld KiB over 100 long pastes", growth);
    // The last paste was "440", so this shows the box still reads correctly after the loop.
    QCOMPARE(f.spin->Value(), 440);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' allocators hold freed memory back; leaks are theirs to find.
    Q_UNUSED(growth);
#else
    // Each long text is 40003 UTF-16 characters, about 78 KiB, so keeping all 100 would take about
    // 7800 KiB, well above the 4096 KiB allowed.
    QVERIFY(growth < 4096);
#endif
}

QTEST_MAIN(TestSpinEdit)
#include "test_spinedit.moc"
