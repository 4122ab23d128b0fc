#include <QIcon>
#include <cstdio>

#include "Application.h"
#include "CommandLine.h"
#include "PulseSoundService.h"
#include "QuitSignals.h"
#include "U_Palvo.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments, HasGraphicalSession());
    if (line.action != CommandLine::Action::Run) {
        std::FILE* stream = line.action == CommandLine::Action::Print ? stdout : stderr;
        std::fputs(line.output.toLocal8Bit().constData(), stream);
        return line.exitStatus;
    }

    TApplication application(argc, argv);
    PulseSoundService sound;
    const SoundServiceInUse inUse(sound);
    // Task bars group the window with the launcher entry of this name.
    QGuiApplication::setDesktopFileName("palvos");
    QIcon icon;
    for (const char* size : {"32", "64", "256"}) icon.addFile(QString(":/palvos-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    Palvos = new TPalvos;
    Palvos->setAttribute(Qt::WA_DeleteOnClose);
    TQuitSignals quitSignals;
    QObject::connect(&quitSignals, &TQuitSignals::requested, Palvos, &QWidget::close);
    Palvos->show();
    return application.exec();
}
