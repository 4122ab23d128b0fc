// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

#include "commands/FileCommands.h"
#include "commands/ViewMenu.h"
#include "files/SafeFile.h"
#include "mainwindow/U_Palvo.h"
#include "program/ProgramWindow.h"
#include "program/QuitRequest.h"
#include "program/QuitSignals.h"
#include "synth/Synthesis.h"
#include "synth/WaveBuffer.h"
#include "tests/mainwindow/RecordingSound.h"
#include "tests/support/ProcessState.h"
#include "views/ValuesWindow.h"

namespace {

TFileCommands* MenuOf(TPalvos* window) {
    return window->findChild<TFileCommands*>();
}

void Trigger(TPalvos* window, const QString& caption) {
    for (QAction* action : MenuOf(window)->Menu()->actions()) {
        if (action->text() == caption) return action->trigger();
    }
    QFAIL(qPrintable("no command " + caption));
}

// The menu bar's entry of this caption, in any of its menus.
void TriggerOnTheBar(TPalvos* window, const QString& caption) {
    for (QAction* menu : window->MenuBar()->actions()) {
        if (menu->menu() == nullptr) continue;
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == caption) return action->trigger();
        }
    }
    QFAIL(qPrintable("no menu bar entry " + caption));
}

// A dialog the program opens: how to open it, the dialogs to accept on the
// way (by class name), and the class of the one open when the signal comes.
struct DialogRow {
    const char* name;
    std::function<void(TPalvos*, const QString& folder)> open;
    QStringList acceptOnTheWay;
    const char* openAtSignal;
};

// One row per dialog; a new dialog of the program gets a row here.
const std::vector<DialogRow>& Dialogs() {
    static const std::vector<DialogRow> rows = {
        {"open file",
         [](TPalvos* w, const QString&) { Trigger(w, "Ouvrir un réglage…"); },
         {},
         "QFileDialog"},
        {"save file",
         [](TPalvos* w, const QString&) { Trigger(w, "Enregistrer le réglage…"); },
         {},
         "QFileDialog"},
        {"sound duration",
         [](TPalvos* w, const QString&) { Trigger(w, "Exporter le son (WAV)…"); },
         {},
         "QInputDialog"},
        {"sound file",
         [](TPalvos* w, const QString&) { Trigger(w, "Exporter le son (WAV)…"); },
         {"QInputDialog"},
         "QFileDialog"},
        {"picture size",
         [](TPalvos* w, const QString&) { Trigger(w, "Exporter l'image…"); },
         {},
         "TPictureDialog"},
        {"picture file",
         [](TPalvos* w, const QString&) { Trigger(w, "Exporter l'image…"); },
         {"TPictureDialog"},
         "QFileDialog"},
        {"print sheet",
         [](TPalvos* w, const QString&) { TriggerOnTheBar(w, "Imprimer une fiche…"); },
         {},
         "QPrintDialog"},
        {"error box",
         [](TPalvos* w, const QString& folder) {
             MenuOf(w)->OpenSetting(folder + "/absent.palvos");
         },
         {},
         "QMessageBox"},
        {"context menu",
         [](TPalvos* w, const QString&) {
             MenuOf(w)->Menu()->popup(w->mapToGlobal(QPoint(50, 50)));
         },
         {},
         "QMenu"},
        {"export progress",
         [](TPalvos* w, const QString& folder) {
             // The write waits long enough at its start for the dialog to show.
             TSafeFile::SetStepHook([](TSafeFile::TStep step) {
                 if (step == TSafeFile::TStep::stOpened)
                     std::this_thread::sleep_for(std::chrono::milliseconds(1500));
             });
             MenuOf(w)->ExportSound(folder + "/long.wav", 6000);
         },
         {},
         "QProgressDialog"},
        {"menu bar menu",
         [](TPalvos* w, const QString&) {
             w->MenuBar()->actions().first()->menu()->popup(w->mapToGlobal(QPoint(0, 0)));
         },
         {},
         "QMenu"},
        {"about box",
         [](TPalvos* w, const QString&) { TriggerOnTheBar(w, "À propos de Palvos"); },
         {},
         "QMessageBox"},
        {"help window",
         [](TPalvos* w, const QString&) { TriggerOnTheBar(w, "Aide de Palvos"); },
         {},
         "THelpWindow"},
        {"values window",
         [](TPalvos* w, const QString&) { w->findChild<TValuesOpener*>()->Open(3); },
         {},
         "TValuesWindow"},
        {"spectrum window",
         [](TPalvos* w, const QString&) { TriggerOnTheBar(w, "Spectre"); },
         {},
         "TSpectrumView"},
    };
    return rows;
}

QWidget* OpenDialog() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<QProgressDialog*>(w)) return w;
    }
    // The program's own windows beside the main one (help, values, spectrum).
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<TPalvos*>(w) == nullptr &&
            w->windowType() != Qt::ToolTip)
            return w;
    }
    return nullptr;
}

}  // namespace

// A SIGTERM while a dialog is open closes the dialog, then the window by its
// normal close path, as main() wires them.
class TestQuitDialogs final : public QObject {
    Q_OBJECT

    RecordingSound sound;

private slots:
    void signalClosesTheDialogThenTheWindow_data() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < Dialogs().size(); ++i)
            QTest::newRow(Dialogs()[i].name) << static_cast<int>(i);
    }

    void signalClosesTheDialogThenTheWindow() {
        QFETCH(int, row);
        const DialogRow& dialog = Dialogs()[static_cast<size_t>(row)];
        QTemporaryDir folder;
        ResetProcessState(&sound);
        ClearViewOptions();  // the spectrum's row leaves its view on
        QPointer<TPalvos> window = BuildProgramWindow().Window;
        window->setAttribute(Qt::WA_DeleteOnClose);
        TQuitSignals quitSignals;
        QVERIFY(quitSignals.IsWatching());
        TQuitRequest quit(window);
        connect(&quitSignals, &TQuitSignals::requested, &quit, &TQuitRequest::Request);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        SynthesizeAndPlay();  // so that the close path has something to release
        QVERIFY(WaveBuffer != nullptr);

        QStringList toAccept = dialog.acceptOnTheWay;
        QString seen;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, [&] {
            QWidget* open = OpenDialog();
            if (open == nullptr) return;
            const QString name = open->metaObject()->className();
            if (!toAccept.isEmpty() && name == toAccept.first()) {
                toAccept.removeFirst();
                qobject_cast<QDialog*>(open)->accept();
                return;
            }
            seen = name;
            watch.stop();
            std::raise(SIGTERM);
        });
        watch.start();

        // Run as the program runs: the window in an event loop of its own,
        // the dialog in one nested inside it.
        QEventLoop loop;
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(0, window, [&] { dialog.open(window, folder.path()); });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        TSafeFile::SetStepHook(nullptr);

        QCOMPARE(seen, QString(dialog.openAtSignal));
        QVERIFY(window.isNull());
        QVERIFY(WaveBuffer == nullptr);  // released by the close path
        QCOMPARE(OpenDialog(), nullptr);
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        ResetProcessState(nullptr);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestQuitDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_quit_dialogs.moc"
