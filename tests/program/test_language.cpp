// SPDX-License-Identifier: GPL-3.0-or-later
// The language the program speaks, chosen from the environment or from
// --lang: the window's own texts, Qt's own dialog buttons and the decimal
// separator all follow it. The environment is read once per process, so
// each case runs this executable again as a child under its environment; the
// child builds the window as the program does and prints what it shows.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <memory>

#include "commands/FileCommands.h"
#include "controls/CheckBox.h"
#include "controls/SpinEdit.h"
#include "controls/TrackBar.h"
#include "mainwindow/U_Palvo.h"
#include "program/CommandLine.h"
#include "program/Language.h"
#include "program/ProgramWindow.h"
#include "synth/Setting.h"
#include "tests/mainwindow/RecordingSound.h"
#include "tests/support/ProcessState.h"

namespace {

constexpr int ChildTimeoutMs = 20000;
const char* const ChildFlag = "--show-texts";

// What a user reads, one "name<TAB>text" line each.
int ShowTexts(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    QString error;
    const TLanguage language = LanguageOption(arguments, error).value_or(SystemLanguage());
    if (!error.isEmpty() || !UseLanguage(language)) return 1;

    RecordingSound sound;
    ResetProcessState(&sound);
    int status = 0;
    {
        const std::unique_ptr<TPalvos> built(BuildProgramWindow().Window);
        TPalvos& window = *built;
        QFileDialog dialog(&window);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
        const QMenu* menu = window.findChild<TFileCommands*>()->Menu();
        // 8F at 3000 Hz folds back: its caption's tooltip gives two numbers.
        window.Freq->SetValue(3000);
        const QLabel* caption = window.HarmonicCaptions[HarmonicCount - 1][0];
        if (buttons == nullptr || menu == nullptr || menu->actions().isEmpty()) {
            status = 1;
        } else {
            const QStringList lines = {
                "listen\t" + window.cbEntendre->text(),
                "menu\t" + menu->actions().first()->text(),
                "slider\t" + window.findChild<TTrackBar*>("Sin3")->toolTip(),
                "cancel\t" + buttons->button(QDialogButtonBox::Cancel)->text(),
                "save\t" + buttons->button(QDialogButtonBox::Save)->text(),
                "fold\t" + caption->toolTip(),
            };
            std::fputs((lines.join('\n') + '\n').toUtf8().constData(), stdout);
        }
    }
    ResetProcessState(nullptr);
    return status;
}

}  // namespace

class TestLanguage final : public QObject {
    Q_OBJECT

private slots:
    void window_data();
    void window();
};

void TestLanguage::window_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=value, on top of no language at all
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");  // listen, menu, slider, cancel, save, fold

    // Sin(3 x F) starts at 0.6 in the start setting; Qt's French file dialog
    // says "Annuler" and "&Enregistrer"; each language groups the thousands
    // its own way.
    const QStringList french = {
        "Entendre", "Ouvrir un réglage…", "Sin(3 x F) : 0,60",
        "Annuler",  "&Enregistrer",       "8F = 24 000 Hz, au-delà de 22 050 Hz : repliement"};
    const QStringList english = {
        "Listen", "Open Setting…", "Sin(3 x F): 0.60",
        "Cancel", "&Save",         "8F = 24,000 Hz, above 22,050 Hz: aliasing"};
    QTest::newRow("LANG=fr_FR.UTF-8") << QStringList{"LANG=fr_FR.UTF-8"} << QStringList{} << french;
    QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << QStringList{} << french;
    QTest::newRow("no locale at all") << QStringList{} << QStringList{} << french;
    QTest::newRow("LANG=en_US.UTF-8")
        << QStringList{"LANG=en_US.UTF-8"} << QStringList{} << english;
    QTest::newRow("LC_MESSAGES=en_GB.UTF-8 over LANG=fr_FR.UTF-8")
        << QStringList{"LANG=fr_FR.UTF-8", "LC_MESSAGES=en_GB.UTF-8"} << QStringList{} << english;
    QTest::newRow("LANGUAGE=de, a language not shipped, over English")
        << QStringList{"LANGUAGE=de", "LANG=en_US.UTF-8"} << QStringList{} << french;
    QTest::newRow("LANGUAGE=en over LANG=fr_FR.UTF-8")
        << QStringList{"LANGUAGE=en", "LANG=fr_FR.UTF-8"} << QStringList{} << english;
    QTest::newRow("--lang en under French")
        << QStringList{"LANG=fr_FR.UTF-8"} << QStringList{"--lang", "en"} << english;
    QTest::newRow("--lang=fr under English")
        << QStringList{"LANG=en_US.UTF-8"} << QStringList{"--lang=fr"} << french;
}

void TestLanguage::window() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.remove(name);
    for (const QString& setting : environment)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList{ChildFlag} + arguments);
    QVERIFY(child.waitForFinished(ChildTimeoutMs));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    QStringList shown;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n'))
        if (!line.isEmpty()) shown << line.section('\t', 1);
    QCOMPARE(shown, expected);
}

int main(int argc, char** argv) {
    if (argc >= 2 && qstrcmp(argv[1], ChildFlag) == 0) return ShowTexts(argc, argv);
    QCoreApplication application(argc, argv);
    TestLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_language.moc"
