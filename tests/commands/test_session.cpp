// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include "blocbtn/BlocBtn.h"
#include "blocbtn/SpeedButton.h"
#include "commands/SessionKeeper.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "files/SettingFile.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "synth/MemorySlots.h"
#include "tests/mainwindow/WindowTestCase.h"

namespace {

QAction* FileEntry(TPalvos* window, const QString& caption) {
    for (QAction* title : window->MenuBar()->actions())
        if (title->menu() != nullptr && title->text().remove('&') == "Fichier")
            for (QAction* a : title->menu()->actions())
                if (a->text() == caption) return a;
    return nullptr;
}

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

    void SetUp() override {
        state_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", state_->path().toLocal8Bit());
    }

    QString SessionFile() const { return state_->filePath("palvos/derniere-seance.palvos"); }

    bool ReadSession(TSettingFile& file) const {
        std::string error;
        return ReadSettingFile(SessionFile().toStdString(), file, error);
    }

    // A setting and two memories, made through the window.
    void MakeSession() {
        window->Sin[2]->SetPosition(40);  // 1.2
        QTest::mouseClick(window->bbSauve->Buttons(3), Qt::LeftButton);
        window->Freq->SetValue(660);
        window->Cos[8]->SetPosition(90);  // 0.2
        QTest::mouseClick(window->bbSauve->Buttons(7), Qt::LeftButton);
    }

    // What MakeSession leaves, worked out by hand from the start setting.
    static TSettingFile MadeSession() {
        TSettingFile file;
        const double sines[] = {2.0, 1.2, 0.6, 0.0, 0.44, 0.0, 0.42, 0.0};
        for (int n = 1; n <= 8; ++n) file.Current.Amplitudes[n] = sines[n - 1];
        file.HasMemories = true;
        file.Memories[3] = file.Current;
        file.Memories[3]->Frequency = 440;
        file.Current.Amplitudes[16] = 0.2;
        file.Current.Frequency = 660;
        file.Memories[7] = file.Current;
        return file;
    }

private slots:
    void pathFollowsTheStateFolder() {
        QCOMPARE(TSessionKeeper::SessionPath(), SessionFile());
        qputenv("XDG_STATE_HOME", "relative/ignored");
        QCOMPARE(TSessionKeeper::SessionPath(),
                 QDir::homePath() + "/.local/state/palvos/derniere-seance.palvos");
    }

    void writtenOnClose() {
        MakeSession();
        QVERIFY(!QFile::exists(SessionFile()));  // not at once
        CloseWindow();
        TSettingFile file;
        QVERIFY(ReadSession(file));
        QVERIFY(file == MadeSession());
    }

    void writtenAtMostEveryTwoSecondsAfterAChange() {
        MakeSession();
        QTest::qWait(TSessionKeeper::WriteEveryMs / 2);
        QVERIFY(!QFile::exists(SessionFile()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(SessionFile()), TSessionKeeper::WriteEveryMs * 2);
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
        QVERIFY(WriteSettingFile(SessionFile().toStdString(), MadeSession(), error));
        FileEntry(window, "Rouvrir la dernière séance")->trigger();
        QCOMPARE(window->Sin[2]->Position(), 40);
        QCOMPARE(window->Cos[8]->Position(), 90);
        QCOMPARE(window->Freq->Value(), 660);
        QVERIFY(MemorySlots[3].Used && MemorySlots[7].Used && !MemorySlots[0].Used);
        QVERIFY(window->bbSauve->Buttons(3)->Down());
        QVERIFY(window->bbSauve->Buttons(7)->Down());
        QCOMPARE(window->Steps()->Stack()->undoText(), QString("dernière séance rouverte"));
        window->Steps()->Stack()->undo();
        QCOMPARE(window->Sin[2]->Position(), 100);
        QCOMPARE(window->Freq->Value(), 440);
        QVERIFY(!MemorySlots[3].Used);
        QVERIFY(!window->bbSauve->Buttons(3)->Down());
    }

    void unwritableFolderWarnsOnceAndLosesNothing() {
        // A file where the state folder should be: no one can write there.
        QFile blocker(state_->filePath("palvos"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MakeSession();
        window->findChild<TSessionKeeper*>()->WriteNow();
        QTRY_COMPARE(SessionWarnings().size(), 1);
        QMessageBox* box = SessionWarnings().first();
        QVERIFY(!box->isModal());
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(box->text().contains(state_->filePath("palvos")));
        // The window works on: the setting and memories stay, more changes
        // and writes bring no second message.
        window->Sin[5]->SetPosition(0);
        window->findChild<TSessionKeeper*>()->WriteNow();
        window->findChild<TSessionKeeper*>()->Flush();
        QTest::qWait(100);
        QCOMPARE(SessionWarnings().size(), 1);
        QCOMPARE(window->Sin[2]->Position(), 40);
        QVERIFY(MemorySlots[3].Used && MemorySlots[7].Used);
        QCOMPARE(Frequency, 660);
        box->close();
        CloseWindow();
        QCOMPARE(SessionWarnings().size(), 0);
        QVERIFY(QFileInfo(state_->filePath("palvos")).isFile());
    }
};

QTEST_MAIN(TestSession)
#include "test_session.moc"
