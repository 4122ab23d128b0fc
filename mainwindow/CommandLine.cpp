// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstring>

#include "MessageText.h"

namespace {

// Outside text in a message on a terminal: no control characters, not too long.
QString Escaped(const QString& text) {
    return QString::fromStdString(EscapedText(text.toStdString()));
}

// Written out here rather than taken from QCommandLineParser::helpText(),
// which needs an application object and so a display.
QString Usage(const QString& program, const QString& keys) {
    return QString(
               "Usage: %1 [FILE]\n"
               "       %1 --render OUT.wav [--seconds S] [--seamless] [FILE]\n"
               "Palvos builds a periodic wave out of its first eight harmonics, draws two\n"
               "periods of it and plays it as an endless loop.\n"
               "\n"
               "  FILE           a setting file (.palvos) to open at start\n"
               "  --render OUT.wav [--seconds S] [--seamless] [FILE]\n"
               "                 write S seconds (default 5) of the sound of FILE, or of\n"
               "                 the start setting, as a WAV file, without any window;\n"
               "                 --seamless loops whole periods (no jump at any frequency)\n"
               "  -h, --help     show this help and exit\n"
               "  --version      show the program's version and exit\n"
               "\n"
               "In the window, a right click on the drawing opens its menu (Ctrl+O open,\n"
               "Ctrl+S save, Ctrl+E export the sound, Ctrl+Shift+E the picture, Ctrl+C copy it).\n"
               "%2")
        .arg(program, keys.isEmpty() ? QString() : "Memories:\n" + keys);
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments, bool graphical, const QString& keys) {
    const QString program =
        arguments.isEmpty() ? QStringLiteral("Palvo") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, "show this help and exit");
    const QCommandLineOption version("version", "show the program's version and exit");
    parser.addOption(help);
    parser.addOption(version);

    CommandLine line;
    // The render reads its own arguments: "--seconds" and the file belong to it.
    if (arguments.size() >= 2 && arguments.at(1) == QLatin1String("--render")) {
        line.action = CommandLine::Action::Render;
        line.renderArguments = arguments.mid(2);
        return line;
    }
    if (!parser.parse(arguments)) {
        line.action = CommandLine::Action::Fail;
        line.exitStatus = 2;
        line.output = QString("%1: %2\nTry '%1 --help' for more information.\n")
                          .arg(program, Escaped(parser.errorText()));
    } else if (parser.isSet(help)) {
        line.action = CommandLine::Action::Print;
        line.output = Usage(program, keys);
    } else if (parser.isSet(version)) {
        line.action = CommandLine::Action::Print;
        line.output = QStringLiteral("Palvos " PALVOS_VERSION "\n");
    } else if (parser.positionalArguments().size() > 1) {
        line.action = CommandLine::Action::Fail;
        line.exitStatus = 2;
        line.output =
            QString("%1: unexpected argument '%2'\nTry '%1 --help' for more information.\n")
                .arg(program, Escaped(parser.positionalArguments().at(1)));
    } else if (!graphical) {
        line.action = CommandLine::Action::Fail;
        line.exitStatus = 1;
        line.output = QString(
                          "%1: needs a graphical session (no DISPLAY or WAYLAND_DISPLAY is set); "
                          "start it from the desktop or set QT_QPA_PLATFORM\n")
                          .arg(program);
    } else if (!parser.positionalArguments().isEmpty()) {
        line.file = parser.positionalArguments().first();
    }
    return line;
}

bool HasGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    }
    return false;
}

std::string FileArgument(int argc, const char* const* argv) {
    // The parser accepted the line, so its only word that is not an option
    // (or the word after "--") is the file.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (!optionsEnded && std::strcmp(word, "--") == 0) {
            optionsEnded = true;
        } else if (optionsEnded || word[0] != '-' || word[1] == '\0') {
            return word;
        }
    }
    return {};
}
