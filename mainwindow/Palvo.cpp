#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Application.h"
#include "CommandLine.h"
#include "Language.h"
#include "PulseSoundService.h"
#include "QuitSignals.h"
#include "Render.h"
#include "Shortcuts.h"
#include "TeachingMenu.h"
#include "U_Palvo.h"

namespace {

int Render(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& a : arguments) words.push_back(a.toLocal8Bit().toStdString());
    return RunRender(words, std::cerr);
}

// Task bars group the window with the launcher entry of this name and icon.
void ShowIdentity() {
    QGuiApplication::setDesktopFileName("palvos");
    QIcon icon;
    for (const char* size : {"32", "64", "256"}) icon.addFile(QString(":/palvos-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QString languageError;
    const Language language =
        TakeLanguageOption(arguments, languageError).value_or(SystemLanguage());
    CommandLine line;
    {
        // The command line speaks the chosen language too, without a display.
        const QCoreApplication core(argc, argv);
        UseLanguage(language);
        line = languageError.isEmpty()
                   ? ParseCommandLine(arguments, HasGraphicalSession(), ShortcutHelp())
                   : FailedLine(arguments, languageError);
        if (line.action == CommandLine::Action::Render) return Render(line.renderArguments);
        if (line.action != CommandLine::Action::Run) {
            std::FILE* stream = line.action == CommandLine::Action::Print ? stdout : stderr;
            std::fputs(line.output.toLocal8Bit().constData(), stream);
            return line.exitStatus;
        }
    }

    TApplication application(argc, argv);
    UseLanguage(language);
    ShowIdentity();
    PulseSoundService sound;
    const SoundServiceInUse inUse(sound);
    Palvos = new TPalvos;
    Palvos->setAttribute(Qt::WA_DeleteOnClose);
    TQuitSignals quitSignals;
    QObject::connect(&quitSignals, &TQuitSignals::requested, Palvos, &QWidget::close);
    Palvos->show();
    // Once the window is up, so that a bad file's message has it as parent;
    // the start setting stays then.
    if (!line.file.isEmpty()) {
        QTimer::singleShot(0, Palvos, [path = line.file] {
            Palvos->findChild<TTeachingMenu*>()->OpenSetting(path);
        });
    }
    return application.exec();
}
