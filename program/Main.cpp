// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Main.h"

#include <unistd.h>

#include <QFileInfo>
#include <QIcon>
#include <QThreadPool>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "commands/FileCommands.h"
#include "commands/SessionOffer.h"
#include "files/Render.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/U_Palvo.h"
#include "program/Application.h"
#include "program/CommandLine.h"
#include "program/FirstPaint.h"
#include "program/FontconfigStart.h"
#include "program/Language.h"
#include "program/LateIconStyle.h"
#include "program/PlatformStart.h"
#include "program/ProgramWindow.h"
#include "program/QuitRequest.h"
#include "program/QuitSignals.h"
#include "sound/ModuleSoundService.h"
#include "sound/SoundCategory.h"
#include "views/PlainMessage.h"

namespace {

// The render reads its own words, those after "--render".
int Render(const std::vector<std::string>& words) {
    TRenderOptions options;
    options.terminal = ::isatty(STDERR_FILENO) == 1;
    return RunRender(RenderWords(words), std::cerr, options);
}

// The file named on the command line, in the bytes it was given.
std::string FileWord(const std::vector<std::string>& words) {
    std::vector<const char*> pointers;
    pointers.reserve(words.size());
    for (const std::string& w : words) pointers.push_back(w.c_str());
    return FileArgument(static_cast<int>(pointers.size()), pointers.data());
}

// Task bars group the window with the launcher entry of this name and icon
// (on Wayland, the window's application id).
void ShowIdentity() {
    QGuiApplication::setDesktopFileName(QStringLiteral(PALVOS_APP_ID));
}

// The window's icon: 32, 64 and 256 pixels square.
QIcon ProgramIcon() {
    QIcon icon;
    for (const char* size : {"32", "64", "256"}) icon.addFile(QString(":/palvos-%1.png").arg(size));
    return icon;
}

// What the window's first paint need not wait for: its icon, which the task
// bar takes when it comes, and most of the thread pool. Qt splits a large
// fill (the sliders' grooves, drawn once) across the pool: one helper thread
// does for the first paint, rather than one started for each processor.
void LightenFirstPaint(QWidget* window) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int poolSize = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    AfterFirstPaint(window, [pool, poolSize] {
        QApplication::setWindowIcon(ProgramIcon());
        pool->setMaxThreadCount(poolSize);
    });
}

}  // namespace

int RunProgram(int argc, char** argv) {
    // A file size limit (ulimit -f) then makes a write fail with EFBIG, which
    // is reported, instead of killing the program half-way through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    // The words as the system gave them: a file name is bytes, whatever the
    // locale makes of it.
    const std::vector<std::string> words(argv, argv + argc);
    QStringList arguments;
    for (const std::string& w : words)
        arguments << QString::fromLocal8Bit(QByteArray::fromStdString(w));
    QString languageError;
    const TLanguage language = LanguageOption(arguments, languageError).value_or(SystemLanguage());
    TCommandLine line;
    TPlatformTexts platformTexts;
    {
        // The command line speaks the chosen language too, without a display.
        const QCoreApplication core(argc, argv);
        UseLanguage(language);
        line = languageError.isEmpty()
                   ? ParseCommandLine(arguments, HasGraphicalSession(), ShortcutHelp())
                   : FailedLine(arguments, languageError);
        if (line.action == TCommandLine::caRender) return Render(words);
        if (line.action != TCommandLine::caRun) {
            std::FILE* stream = line.action == TCommandLine::caPrint ? stdout : stderr;
            std::fputs(line.output.toLocal8Bit().constData(), stream);
            return line.exitStatus;
        }
        platformTexts = PlatformTexts(QFileInfo(arguments.value(0, "Palvo")).fileName());
    }

    // The font configuration is read beside the connection to the display,
    // not after it.
    TFontconfigStart fontconfig;
    // The window draws its own menu bar: looking for a desktop's global menu
    // would connect to the session bus for nothing.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Without a way to show the window, Qt would abort: the program says why.
    TPlatformStart platform(std::move(platformTexts));
    TApplication application(argc, argv);
    platform.Started();
    fontconfig.Wait();
    // The desktop's style, but the menu bar's hidden extension button reads
    // its icon (and the image plug-ins) only when it first shows.
    QApplication::setStyle(new TLateIconStyle(QApplication::style()));
    UseLanguage(language);
    ShowIdentity();
    // The sound output is loaded at the first play; if it cannot be, the
    // reason is shown once, after the handler that asked for it has returned.
    // The sound module's own reasons go to the program's "palvos.sound" log.
    TModuleSoundService sound(
        TModuleSoundService::DefaultPath(),
        [](const QString& message) {
            QTimer::singleShot(0, qApp, [message] {
                ShowPlainMessage(QApplication::activeWindow(), QMessageBox::Warning, message);
            });
        },
        &LogSoundMessage);
    const TSoundServiceInUse inUse(sound);
    const TProgramWindow program = BuildProgramWindow();
    Palvos = program.Window;
    Palvos->setAttribute(Qt::WA_DeleteOnClose);
    LightenFirstPaint(Palvos);
    TQuitSignals quitSignals;
    TQuitRequest quit(Palvos);
    QObject::connect(&quitSignals, &TQuitSignals::requested, &quit, &TQuitRequest::Request);
    // Before the show, so that the window takes its height with the bar at once.
    program.Offer->OfferAtStart();
    Palvos->show();
    // Once the window is up, so that a bad file's message has it as parent;
    // the start setting stays then.
    if (!line.file.isEmpty()) {
        QTimer::singleShot(0, Palvos, [files = program.Files, path = FileWord(words)] {
            files->OpenSettingFile(path);
        });
    }
    return application.exec();
}
