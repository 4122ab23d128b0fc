// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QUndoStack>
#include <QtTest>

#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "program/Language.h"
#include "synth/Setting.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "views/ValuesWindow.h"

namespace {

// The desktop's locale this run has, as CTest sets LC_ALL, and the language
// the program speaks under it: English for en_US only.
QString Locale() {
    return qEnvironmentVariable("LC_ALL");
}
bool English() {
    return Locale() == "en_US.UTF-8";
}

enum TEnd { Enter, Tab, Up };

struct TTyped {
    const char* typed;
    TEnd end;
    int position;  // Sin3's position afterwards; 70 (0,60) is where it starts
    const char* french;
    const char* english;
};

// Typed over the 0,60 of Sinus 3F. The amplitude of slider position p is
// (100 - p) / 50; a typed a goes to p = 100 - round(50 a), halves to even.
constexpr TTyped Accepted[] = {
    {"0.4", Enter, 80, "0,40", "0.40"},   {"0,4", Enter, 80, "0,40", "0.40"},
    {"0,667", Enter, 67, "0,66", "0.66"},  // 33,35 -> 33
    {"0.691", Enter, 65, "0,70", "0.70"},  // 34,55 -> 35: every decimal counts, not only two
    {"0,63", Enter, 68, "0,64", "0.64"},   // 31,5: to the even 32
    {"1,5", Tab, 25, "1,50", "1.50"},     {".5", Enter, 75, "0,50", "0.50"},
    {"2.", Enter, 0, "2,00", "2.00"},     {" 0,3 ", Tab, 85, "0,30", "0.30"},
    {"+1", Enter, 50, "1,00", "1.00"},    {"0,009", Enter, 100, "0,00", "0.00"},  // 0,45 -> 0
    {"0.4", Up, 79, "0,42", "0.42"},  // taken, then one step up
};

struct TRefused {
    const char* typed;
    TEnd end;
    const char* french;
    const char* english;
};

constexpr TRefused Refused[] = {
    {"abc", Enter, "« abc » n'est pas un nombre : Sinus 3F reste à 0,60.",
     "'abc' is not a number: Sine 3F stays at 0.60."},
    {"", Enter, "«  » n'est pas un nombre : Sinus 3F reste à 0,60.",
     "'' is not a number: Sine 3F stays at 0.60."},
    {"0,4,5", Tab, "« 0,4,5 » n'est pas un nombre : Sinus 3F reste à 0,60.",
     "'0,4,5' is not a number: Sine 3F stays at 0.60."},
    {"0.4.", Enter, "« 0.4. » n'est pas un nombre : Sinus 3F reste à 0,60.",
     "'0.4.' is not a number: Sine 3F stays at 0.60."},
    {"1e-1", Enter, "« 1e-1 » n'est pas un nombre : Sinus 3F reste à 0,60.",
     "'1e-1' is not a number: Sine 3F stays at 0.60."},
    {"0.4x", Up, "« 0.4x » n'est pas un nombre : Sinus 3F reste à 0,60.",
     "'0.4x' is not a number: Sine 3F stays at 0.60."},
    {"3", Enter, "« 3 » n'est pas entre 0 et 2 : Sinus 3F reste à 0,60.",
     "'3' is not between 0 and 2: Sine 3F stays at 0.60."},
    {"2,004", Enter, "« 2,004 » n'est pas entre 0 et 2 : Sinus 3F reste à 0,60.",
     "'2,004' is not between 0 and 2: Sine 3F stays at 0.60."},
    {"-0,5", Tab, "« -0,5 » n'est pas entre 0 et 2 : Sinus 3F reste à 0,60.",
     "'-0,5' is not between 0 and 2: Sine 3F stays at 0.60."},
};

}  // namespace

Q_DECLARE_METATYPE(TEnd)

// What a typed amplitude means in the values window, under the desktop
// locales fr_FR, en_US and C (one run each): both decimal separators, every
// decimal, the nearest slider step shown at once; a text that is no amplitude
// refused where it can be seen, changing nothing.
class TestTypedValues final : public WindowTestCase {
    Q_OBJECT

    TLanguage Language() const override { return SystemLanguage(); }

    TValuesWindow* values = nullptr;
    QDoubleSpinBox* box = nullptr;

    void SetUp() override {
        program.Values->Open(3);
        values = program.Values->Window();
        box = values->SineBox(3);
        QCOMPARE(window->Sin[3]->Position(), 70);
    }

    void Type(const QString& text, TEnd end) {
        // The headless platform leaves the main window active: typing, and
        // the focus that Tab moves, need the values window's.
        QApplication::setActiveWindow(values);
        box->setFocus();
        QVERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QCOMPARE(box->text(), text);  // no key is swallowed on the way
        QTest::keyClick(box, end == Enter ? Qt::Key_Return : end == Tab ? Qt::Key_Tab : Qt::Key_Up);
    }

private slots:
    void initTestCase() {
        // The locales this test is run under, and the separator each shows.
        const QStringList runs = {"fr_FR.UTF-8", "en_US.UTF-8", "C"};
        QVERIFY2(runs.contains(Locale()), qPrintable("LC_ALL=" + Locale()));
        QCOMPARE(SystemLanguage(), English() ? lgEnglish : lgFrench);
    }

    void acceptedTextGoesToTheNearestStep_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<TEnd>("end");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        for (const TTyped& t : Accepted)
            QTest::addRow("%s: \"%s\" %d", qPrintable(Locale()), t.typed, int(t.end))
                << QString(t.typed) << t.end << t.position
                << QString(English() ? t.english : t.french);
    }
    void acceptedTextGoesToTheNearestStep() {
        QFETCH(QString, typed);
        QFETCH(TEnd, end);
        QFETCH(int, position);
        QFETCH(QString, shown);
        Type(typed, end);
        QCOMPARE(window->Sin[3]->Position(), position);
        QCOMPARE(Amplitudes[3], (100 - position) / 50.0);
        QCOMPARE(box->text(), shown);
        QVERIFY(values->RefusalLine()->isHidden());
    }

    void refusedTextChangesNothingAndSaysSo_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<TEnd>("end");
        QTest::addColumn<QString>("message");
        for (const TRefused& r : Refused)
            QTest::addRow("%s: \"%s\" %d", qPrintable(Locale()), r.typed, int(r.end))
                << QString(r.typed) << r.end << QString(English() ? r.english : r.french);
    }
    void refusedTextChangesNothingAndSaysSo() {
        QFETCH(QString, typed);
        QFETCH(TEnd, end);
        QFETCH(QString, message);
        const TAmplitudes before = Amplitudes;
        QSignalSpy moves(window->Sin[3], &TTrackBar::Change);
        const int steps = window->Steps()->Stack()->count();
        Type(typed, end);
        QCOMPARE(moves.count(), 0);
        QVERIFY(Amplitudes.values() == before.values());
        QCOMPARE(window->Steps()->Stack()->count(), steps);
        QCOMPARE(box->text(), QString(English() ? "0.60" : "0,60"));
        QVERIFY(values->RefusalLine()->isVisible());
        QCOMPARE(values->RefusalLine()->text(), message);
        QCOMPARE(box->accessibleDescription(), message);
        // The next amplitude taken puts the line away.
        Type("1", Enter);
        QCOMPARE(window->Sin[3]->Position(), 50);
        QVERIFY(values->RefusalLine()->isHidden());
        QCOMPARE(box->accessibleDescription(), QString());
    }

    void typingLeftPendingAtTheEndIsDropped() {
        // The window goes with the typing unfinished: its sliders are gone
        // before the values window, which must not reach for them then.
        values->activateWindow();
        QApplication::setActiveWindow(values);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "0,5");
        CloseWindow();
        QVERIFY(window == nullptr);
    }
};

QTEST_MAIN(TestTypedValues)
#include "test_typed_values.moc"
