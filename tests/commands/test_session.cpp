// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "blocbtn/BlocBtn.h"
#include "blocbtn/SpeedButton.h"
#include "commands/FileCommands.h"
#include "commands/SessionKeeper.h"
#include "commands/SessionOffer.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "files/SettingFile.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "synth/MemorySlots.h"
#include "tests/mainwindow/MessageCatcher.h"
#include "tests/mainwindow/WindowTestCase.h"

namespace {

// Only the "Fichier" menu is searched, and captions must match exactly, with no step-name suffix.
QAction* FileEntry(TPalvos* window, const QString& caption) {
    for (QAction* title : window->MenuBar()->actions())
        if (title->menu() != nullptr && title->text().remove('&') == "Fichier")
            for (QAction* a : title->menu()->actions())
                if (a->text() == caption) return a;
    // No matching entry; callers use the result directly and expect it to exist.
    return nullptr;
}

// The start setting's file, every memory empty: sine 2/n on odd n rounded to
// the sliders' steps, no cosine, 440 Hz.
const char* const StartSettingText = R"({"format": "palvos", "version": 1, "frequency": 440,
"sine": [2.0, 0.0, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0],
"cosine": [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0],
"memories": [null, null, null, null, null, null, null, null, null, null]}
)";

// Only visible top-level message boxes named "SessionWarning" are counted, so other boxes and
// closed warnings are left out.
QList<QMessageBox*> SessionWarnings() {
    QList<QMessageBox*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box != nullptr && box->objectName() == "SessionWarning" && box->isVisible())
            shown << box;
    return shown;
}

}  // namespace

// The session kept in the state folder: each test has a state folder of its own.
class TestSession final : public WindowTestCase {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> state_;

    // A new temporary folder per test; replacing the unique_ptr deletes the previous test's
    // folder.
    void SetUp() override {
        state_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", state_->path().toLocal8Bit());
    }

    // The same path the session keeper builds under XDG_STATE_HOME, as pathFollowsTheStateFolder
    // checks.
    QString SessionFile() const { return state_->filePath("palvos/derniere-seance.palvos"); }

    // Read by BeforeShow, and true only while StartProgram opens the window.
    bool offerAtStart_ = false;
    void BeforeShow() override {
        // The offer is made before the window is shown, as at the program's start.
        if (offerAtStart_) program.Offer->OfferAtStart();
    }

    // The program started afresh with `kept` as the session file (none when
    // null), offered as the program's start does.
    void StartProgram(const char* kept) {
        // Closing first lets the closing window write its own session before the file is removed
        // and replaced.
        CloseWindow();
        QFile::remove(SessionFile());
        if (kept != nullptr) {
            // The "palvos" subfolder may not exist in a fresh state folder.
            QDir().mkpath(QFileInfo(SessionFile()).path());
            QFile file(SessionFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The bytes are written as they are; an empty string still leaves an empty file
            // behind.
            file.write(kept);
        }
        offerAtStart_ = true;
        OpenWindow();
        // Reset so that later OpenWindow calls in the same test make no offer.
        offerAtStart_ = false;
    }

    QByteArray SessionBytes() const {
        QFile file(SessionFile());
        // "(none)" stands for a missing file, matching the rows of noBarForASessionNotToOffer.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // The start setting and every memory empty, on the controls.
    void VerifyStartSetting() const {
        // With amplitude (100 - p) × 0.02, positions 0, 70, 78 and 79 give 2.0, 0.6, 0.44 and
        // 0.42, and 100 gives zero.
        const int positions[] = {0, 100, 70, 100, 78, 100, 79, 100};
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(window->Sin[n]->Position(), positions[n - 1]);
            // Every cosine slider at 100 is zero amplitude.
            QCOMPARE(window->Cos[n]->Position(), 100);
        }
        QCOMPARE(window->Freq->Value(), 440);
        for (int i = 0; i < MemoryCount; ++i) {
            QVERIFY(!MemorySlots[i].Used);
            QVERIFY(!window->bbSauve->Buttons(i)->Down());
        }
    }

    // The client area at its design size below the menu bar (the outer
    // rectangle 611 x 512 with the menu bar added), the bar (when shown)
    // below it across the window, overlapping nothing described.
    void VerifyLayout(bool barShown) const {
        const int menu = window->MenuBarHeight();
        const QWidget* bar = program.Offer;
        QCOMPARE(bar->isVisible(), barShown);
        const int barHeight = barShown ? bar->height() : 0;
        // The outer height adds the menu bar and, when shown, the offer bar to the 512 design
        // height.
        QCOMPARE(window->frameGeometry().size(), QSize(611, 512 + menu + barHeight));
        // The offscreen platform's frame, if any, comes out of the client area.
        const int width = window->width();
        // Whatever the frame takes vertically comes out of the 512 px client height.
        const int client = 512 - (window->frameGeometry().height() - window->height());
        QCOMPARE(window->Panel1->geometry(), QRect(width - 207, menu, 207, client));
        QCOMPARE(window->DrawingArea(), QRect(0, menu, width - 207, client));
        if (!barShown) return;
        QVERIFY(bar->height() > 0);
        // The offer bar spans the full width directly below the client area.
        QCOMPARE(bar->geometry(), QRect(0, menu + client, width, bar->height()));
        for (const QPushButton* button :
             {program.Offer->ResumeButton(), program.Offer->IgnoreButton()}) {
            QVERIFY(button->isVisible());
            // Both buttons lie inside the bar and are at least their size hint wide, so neither is
            // clipped or squeezed.
            QVERIFY(bar->rect().contains(button->geometry()));
            QVERIFY(button->width() >= button->sizeHint().width());
        }
    }

    bool ReadSession(TSettingFile& file) const {
        std::string error;
        // The error text is dropped; callers only check whether the read succeeded.
        return ReadSettingFile(SessionFile().toStdString(), file, error);
    }

    // A setting and two memories, made through the window.
    void MakeSession() {
        window->Sin[2]->SetPosition(40);  // 1.2
        // Clicking memory button 3 stores the current setting there, still at 440 Hz.
        QTest::mouseClick(window->bbSauve->Buttons(3), Qt::LeftButton);
        window->Freq->SetValue(660);
        // Position 90 is amplitude (100 - 90) × 0.02 = 0.2.
        window->Cos[8]->SetPosition(90);  // 0.2
        // Memory 7 gets the setting with both changes, at 660 Hz.
        QTest::mouseClick(window->bbSauve->Buttons(7), Qt::LeftButton);
    }

    // What MakeSession leaves, worked out by hand from the start setting.
    static TSettingFile MadeSession() {
        TSettingFile file;
        const double sines[] = {2.0, 1.2, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
        // Amplitudes is filled from index 1 for the eight sines.
        for (int n = 1; n <= 8; ++n) file.Current.Amplitudes[n] = sines[n - 1];
        file.HasMemories = true;
        // Memory 3 is copied before the cosine and frequency change, as MakeSession stored it.
        file.Memories[3] = file.Current;
        file.Memories[3]->Frequency = 440;
        // Index 16 holds the value Cos[8] was set to, so the cosines sit above the eight sines.
        file.Current.Amplitudes[16] = 0.2;
        file.Current.Frequency = 660;
        file.Memories[7] = file.Current;
        return file;
    }

private slots:
    void pathFollowsTheStateFolder() {
        QCOMPARE(TSessionKeeper::SessionPath(), SessionFile());
        // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules say, and the path
        // falls back to ~/.local/state.
        qputenv("XDG_STATE_HOME", "relative/ignored");
        QCOMPARE(TSessionKeeper::SessionPath(),
                 QDir::homePath() + "/.local/state/palvos/derniere-seance.palvos");
    }

    void writtenOnClose() {
        MakeSession();
        // A change does not write the file at once.
        QVERIFY(!QFile::exists(SessionFile()));  // not at once
        // Closing the window writes the session.
        CloseWindow();
        TSettingFile file;
        QVERIFY(ReadSession(file));
        QVERIFY(file == MadeSession());
    }

    void writtenAtMostEveryTwoSecondsAfterAChange() {
        MakeSession();
        // Half the interval after the changes, nothing is written yet.
        QTest::qWait(TSessionKeeper::WriteEveryMs / 2);
        QVERIFY(!QFile::exists(SessionFile()));
        // Within twice the interval, the delayed write has happened.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(SessionFile()), TSessionKeeper::WriteEveryMs * 2);
        // Flush makes sure any write still pending is done before the file is read.
        window->findChild<TSessionKeeper*>()->Flush();
        TSettingFile file;
        QVERIFY(ReadSession(file));
        QVERIFY(file == MadeSession());
    }

    void startIsAsAlways() {
        MakeSession();
        CloseWindow();
        QVERIFY(QFile::exists(SessionFile()));
        OpenWindow();
        // The start setting, every memory empty: the session waits for "Rouvrir".
        QCOMPARE(window->Sin[2]->Position(), 100);
        QCOMPARE(window->Freq->Value(), 440);
        QVERIFY(!window->bbSauve->Buttons(3)->Down());
    }

    void reopenBringsBackTheLastSession() {
        // The session of an earlier run, in the state folder.
        QDir().mkpath(QFileInfo(SessionFile()).path());
        std::string error;
        // The file is written directly, as an earlier run would have left it.
        QVERIFY(WriteSettingFile(SessionFile().toStdString(), MadeSession(), error));
        FileEntry(window, "Rouvrir la dernière séance")->trigger();
        QCOMPARE(window->Sin[2]->Position(), 40);
        QCOMPARE(window->Cos[8]->Position(), 90);
        QCOMPARE(window->Freq->Value(), 660);
        QVERIFY(MemorySlots[3].Used && MemorySlots[7].Used && !MemorySlots[0].Used);
        QVERIFY(window->bbSauve->Buttons(3)->Down());
        QVERIFY(window->bbSauve->Buttons(7)->Down());
        // The reopen is a single undo step under this name.
        QCOMPARE(window->Steps()->Stack()->undoText(), QString("dernière séance rouverte"));
        // Undoing restores both the start setting and the empty memories.
        window->Steps()->Stack()->undo();
        QCOMPARE(window->Sin[2]->Position(), 100);
        QCOMPARE(window->Freq->Value(), 440);
        QVERIFY(!MemorySlots[3].Used);
        QVERIFY(!window->bbSauve->Buttons(3)->Down());
    }

    void startBarOffersADifferingSession_data() {
        QTest::addColumn<bool>("setting");  // the kept setting differs, or only a memory
        QTest::newRow("setting and memories") << true;
        QTest::newRow("a memory only") << false;
    }
    void startBarOffersADifferingSession() {
        QFETCH(bool, setting);
        TSettingFile kept = MadeSession();
        if (!setting) {
            // Memory 3 with harmonic 2 back at zero and 440 Hz is the start setting, so with
            // memory 7 dropped only memory 3 differs from what the program starts with.
            kept.Current = MadeSession().Memories[3].value();
            kept.Current.Amplitudes[2] = 0.0;
            kept.Current.Frequency = 440;
            kept.Memories[7].reset();
        }
        StartProgram(SettingToText(kept).c_str());
        // Offered, not applied, and in no one's way.
        VerifyLayout(true);
        VerifyStartSetting();
        // The offer is a bar, not a modal dialog.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Focus stays out of the bar, so typing is not caught by it.
        QVERIFY(!program.Offer->isAncestorOf(QApplication::focusWidget()));
        // Offering adds no undo step.
        QCOMPARE(window->Steps()->Stack()->count(), 0);

        QTest::mouseClick(program.Offer->ResumeButton(), Qt::LeftButton);
        VerifyLayout(false);
        QVERIFY(CurrentSettingFile() == kept);
        // Harmonic 2 is at 40 only when the kept setting itself differs; otherwise it stays at the
        // start value.
        const int sin2 = setting ? 40 : 100;
        QCOMPARE(window->Sin[2]->Position(), sin2);
        QCOMPARE(window->Cos[8]->Position(), setting ? 90 : 100);
        QCOMPARE(window->Freq->Value(), setting ? 660 : 440);
        QCOMPARE(window->bbSauve->Buttons(3)->Down(), true);
        // Memory 7 is filled only in the row where the kept session has it.
        QCOMPARE(window->bbSauve->Buttons(7)->Down(), setting);
        QCOMPARE(window->Steps()->Stack()->count(), 1);
        QCOMPARE(window->Steps()->Stack()->undoText(), QString("dernière séance rouverte"));
        window->Steps()->Stack()->undo();
        VerifyStartSetting();
        VerifyLayout(false);
    }

    void ignoringTheBarChangesNothing() {
        StartProgram(SettingToText(MadeSession()).c_str());
        // The bytes kept before the bar is ignored, to compare after.
        const QByteArray kept = SessionBytes();
        VerifyLayout(true);
        QTest::mouseClick(program.Offer->IgnoreButton(), Qt::LeftButton);
        VerifyLayout(false);
        VerifyStartSetting();
        QCOMPARE(window->Steps()->Stack()->count(), 0);
        window->findChild<TSessionKeeper*>()->Flush();
        // Ignoring leaves the session file untouched, even after a flush.
        QCOMPARE(SessionBytes(), kept);
        // The session stays to be reopened by hand.
        FileEntry(window, "Rouvrir la dernière séance")->trigger();
        QVERIFY(CurrentSettingFile() == MadeSession());
    }

    void noBarForASessionNotToOffer_data() {
        QTest::addColumn<QByteArray>("kept");  // "(none)": no file
        // What "Rouvrir la dernière séance" says then; empty: it reopens.
        QTest::addColumn<QString>("reopenMessage");
        // A session equal to the start setting brings no bar, and reopening it shows no message.
        QTest::newRow("the start setting") << QByteArray(StartSettingText) << QString();
        QTest::newRow("no session")
            << QByteArray("(none)") << QString("Aucune séance n'a encore été gardée.");
        // Only the first 60 bytes of the file, so it cannot be parsed as a setting.
        QTest::newRow("cut short")
            << QByteArray(StartSettingText).left(60) << QString("n'est pas un réglage lisible");
        QTest::newRow("a later version")
            << QByteArray(StartSettingText).replace("\"version\": 1", "\"version\": 2")
            << QString("n'est pas un réglage lisible");
        // An empty file is also unreadable, unlike a missing one.
        QTest::newRow("empty") << QByteArray("") << QString("n'est pas un réglage lisible");
    }
    void noBarForASessionNotToOffer() {
        QFETCH(QByteArray, kept);
        QFETCH(QString, reopenMessage);
        // The "(none)" row writes no file at all.
        StartProgram(kept == "(none)" ? nullptr : kept.constData());
        VerifyLayout(false);
        VerifyStartSetting();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Starting the program does not rewrite or remove the kept file.
        QCOMPARE(SessionBytes(), kept);
        const MessageCatcher message;
        FileEntry(window, "Rouvrir la dernière séance")->trigger();
        if (reopenMessage.isEmpty())
            QCOMPARE(message.text, QString());
        else
            QVERIFY2(message.text.contains(reopenMessage), qPrintable(message.text));
        VerifyStartSetting();
        // A reopen that fails leaves both the controls and the file as they were.
        QCOMPARE(SessionBytes(), kept);
    }

    void unwritableFolderWarnsOnceAndLosesNothing() {
        // A file where the state folder should be: no one can write there.
        QFile blocker(state_->filePath("palvos"));
        // The blocker is an empty file at the path of the "palvos" folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MakeSession();
        // WriteNow forces a write attempt without waiting for the delay.
        window->findChild<TSessionKeeper*>()->WriteNow();
        // The warning may appear after the write attempt returns, so the test retries.
        QTRY_COMPARE(SessionWarnings().size(), 1);
        QMessageBox* box = SessionWarnings().first();
        QVERIFY(!box->isModal());
        // Plain text shows the path exactly as it is, with no markup read into it.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(box->text().contains(state_->filePath("palvos")));
        // The window works on: the setting and memories stay, more changes
        // and writes bring no second message.
        window->Sin[5]->SetPosition(0);
        window->findChild<TSessionKeeper*>()->WriteNow();
        window->findChild<TSessionKeeper*>()->Flush();
        // Leaves time for any late second warning to show.
        QTest::qWait(100);
        QCOMPARE(SessionWarnings().size(), 1);
        QCOMPARE(window->Sin[2]->Position(), 40);
        QVERIFY(MemorySlots[3].Used && MemorySlots[7].Used);
        // Frequency is the global setting value, still at the 660 Hz MakeSession set.
        QCOMPARE(Frequency, 660);
        box->close();
        CloseWindow();
        // Closing the window attempts one more write, but no new warning is left showing.
        QCOMPARE(SessionWarnings().size(), 0);
        // The blocker is still a plain file; nothing replaced it with a folder.
        QVERIFY(QFileInfo(state_->filePath("palvos")).isFile());
    }
};

QTEST_MAIN(TestSession)
#include "test_session.moc"
