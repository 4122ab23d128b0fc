// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>

#include "MessageText.h"

namespace {

// Outside text in a message on a terminal: no control characters, not too long.
QString Escaped(const QString& text) {
    // Goes through a UTF-8 std::string so that the same EscapedText used on byte strings does the
    // escaping here too.
    return QString::fromStdString(EscapedText(text.toStdString()));
}

// The texts of these free functions, under one translation context.
struct Text final {
    // Gives Text a static tr() under the context "CommandLine", so these free functions' texts are
    // translated without any QObject.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Written out here rather than taken from QCommandLineParser::helpText(),
// which needs an application object and so a display.
QString Usage(const QString& program, const QString& keys) {
    // %1 is the program's name, used in each usage line; %2 is empty without keys, otherwise a
    // heading followed by the keys, one per line.
    return Text::tr(
               "Usage : %1 [FICHIER]\n"
               "        %1 --render SORTIE.wav [--seconds S] [--seamless] [FICHIER]\n"
               "Palvos construit une onde périodique à partir de ses huit premiers\n"
               "harmoniques, en dessine deux périodes et la joue en boucle sans fin.\n"
               "\n"
               "  FICHIER        un fichier de réglage (.palvos) à ouvrir au démarrage\n"
               "  --render SORTIE.wav [--seconds S] [--seamless] [FICHIER]\n"
               "                 écrit S secondes (5 par défaut) du son de FICHIER, ou du\n"
               "                 réglage de départ, dans un fichier WAV, sans fenêtre ;\n"
               "                 --seamless boucle des périodes entières (aucun saut,\n"
               "                 quelle que soit la fréquence)\n"
               "  --lang fr|en   parle français ou anglais, quelle que soit la langue\n"
               "                 du système\n"
               "  -h, --help     affiche cette aide et quitte\n"
               "  --version      affiche la version du programme et quitte\n"
               "\n"
               "Dans la fenêtre, un clic droit sur le dessin ouvre son menu (Ctrl+O ouvrir,\n"
               "Ctrl+S enregistrer, Ctrl+E exporter le son, Ctrl+Maj+E l'image, Ctrl+C la\n"
               "copier).\n"
               "%2")
        .arg(program, keys.isEmpty() ? QString() : Text::tr("Mémoires :\n") + keys);
}

QString ProgramName(const QStringList& arguments) {
    // With no arguments at all a fixed name stands in; otherwise only the last path component
    // counts, so "/usr/bin/palvos" gives "palvos".
    return arguments.isEmpty() ? QStringLiteral("Palvo") : QFileInfo(arguments.first()).fileName();
}

}  // namespace

CommandLine FailedLine(const QStringList& arguments, const QString& error) {
    CommandLine line;
    line.action = CommandLine::Action::Fail;
    // Status 2 is a bad command line, as opposed to 1 for a missing graphical session.
    line.exitStatus = 2;
    line.output = Text::tr("%1 : %2\nEssayez « %1 --help » pour en savoir plus.\n")
                      .arg(ProgramName(arguments), error);
    return line;
}

CommandLine ParseCommandLine(const QStringList& arguments, bool graphical, const QString& keys) {
    const QString program = ProgramName(arguments);
    QCommandLineParser parser;
    // A single dash before a word reads as a long option, so "-help" and "-version" also match;
    // "-h" still matches the short name.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, Text::tr("affiche cette aide et quitte"));
    const QCommandLineOption version("version",
                                     Text::tr("affiche la version du programme et quitte"));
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
        // The parser's text can quote what was typed, so it is escaped before being shown.
        line = FailedLine(arguments, Escaped(parser.errorText()));
    } else if (parser.isSet(help)) {
        line.action = CommandLine::Action::Print;
        line.output = Usage(program, keys);
    } else if (parser.isSet(version)) {
        line.action = CommandLine::Action::Print;
        line.output = QStringLiteral("Palvos " PALVOS_VERSION "\n");
    } else if (parser.positionalArguments().size() > 1) {
        // At most one setting file: "palvos a b" fails, naming "b".
        line = FailedLine(
            arguments,
            Text::tr("argument inattendu « %1 »").arg(Escaped(parser.positionalArguments().at(1))));
    } else if (!graphical) {
        // Help, version and mistakes are decided before this check, so they work without any
        // display.
        line.action = CommandLine::Action::Fail;
        line.exitStatus = 1;
        line.output = Text::tr(
                          "%1 : il faut une session graphique (ni DISPLAY ni WAYLAND_DISPLAY "
                          "n'est défini) ; lancez-le depuis le bureau ou définissez "
                          "QT_QPA_PLATFORM\n")
                          .arg(program);
    } else if (!parser.positionalArguments().isEmpty()) {
        // With no positional argument the action stays Run and the file stays empty.
        line.file = parser.positionalArguments().first();
    }
    return line;
}

bool HasGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        // Any one non-empty variable is enough.
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    }
    return false;
}

std::string FileArgument(int argc, const char* const* argv) {
    // The parser accepted the line, so its only word that is not an option
    // (or the word after "--") is the file.
    bool optionsEnded = false;
    // Starts at 1 to skip the program's name.
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (!optionsEnded && std::strcmp(word, "--") == 0) {
            optionsEnded = true;
        } else if (optionsEnded || word[0] != '-' || word[1] == '\0') {
            return word;
        }
    }
    // Empty when the line names no file.
    return {};
}
