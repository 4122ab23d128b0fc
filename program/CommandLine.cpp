// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "synth/MessageText.h"

namespace {

// Outside text in a message on a terminal: no control characters, not too long.
QString Escaped(const QString& text) {
    return QString::fromStdString(EscapedText(text.toStdString()));
}

// The texts of these free functions, under one translation context.
struct Text final {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Written out as one text rather than taken from QCommandLineParser::helpText(),
// which lists only the parser's own options: the render's arguments and the
// window's keys belong to the usage too, laid out and translated as a whole.
QString Usage(const QString& program, const QString& keys) {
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

// The one parser of the line: every option the program itself reads. The
// render reads its own options (RunRender), after "--render".
class TLineParser final {
public:
    TLineParser() {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(language);
    }

    QCommandLineParser parser;
    const QCommandLineOption help{{"h", "help"}, Text::tr("affiche cette aide et quitte")};
    const QCommandLineOption version{"version",
                                     Text::tr("affiche la version du programme et quitte")};
    const QCommandLineOption language{"lang", Text::tr("parle français ou anglais"), "fr|en"};
};

// How many words at `index` make a --lang option, as the parser reads it:
// "--lang=xx" one, "--lang" and the word after it two (one at the end).
int LanguageWords(const std::vector<std::string>& words, size_t index) {
    const std::string& word = words[index];
    if (word.rfind("--lang=", 0) == 0) return 1;
    if (word != "--lang") return 0;
    return index + 1 < words.size() ? 2 : 1;
}

// The line asks for the render: its first word, --lang options aside, is "--render".
bool IsRenderLine(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& a : arguments) words.push_back(a.toStdString());
    for (size_t i = 1; i < words.size();) {
        const int taken = LanguageWords(words, i);
        if (taken == 0) return words[i] == "--render";
        i += size_t(taken);
    }
    return false;
}

QString ProgramName(const QStringList& arguments) {
    return arguments.isEmpty() ? QStringLiteral("Palvo") : QFileInfo(arguments.first()).fileName();
}

}  // namespace

TCommandLine FailedLine(const QStringList& arguments, const QString& error) {
    TCommandLine line;
    line.action = TCommandLine::caFail;
    line.exitStatus = 2;
    line.output = Text::tr("%1 : %2\nEssayez « %1 --help » pour en savoir plus.\n")
                      .arg(ProgramName(arguments), error);
    return line;
}

std::optional<TLanguage> LanguageOption(const QStringList& arguments, QString& error) {
    error.clear();
    TLineParser line;
    // Only the language is read here: the line's other mistakes are told by
    // ParseCommandLine, in that language.
    line.parser.parse(arguments);
    std::optional<TLanguage> language;
    QStringList values = line.parser.values(line.language);
    // "--lang" as the last word, not after "--": the parser found no value for it.
    if (arguments.size() > 1 && arguments.last() == QLatin1String("--lang") &&
        !arguments.mid(1).contains(QStringLiteral("--")))
        values << QString();
    for (const QString& value : values) {
        language = LanguageFromCode(value);
        if (!language && error.isEmpty())
            error = QCoreApplication::translate("Language", "--lang attend fr ou en, pas « %1 »")
                        .arg(Escaped(value));
    }
    if (!error.isEmpty()) language.reset();
    return language;
}

TCommandLine ParseCommandLine(const QStringList& arguments, bool graphical, const QString& keys) {
    const QString program = ProgramName(arguments);
    TLineParser reading;
    QCommandLineParser& parser = reading.parser;

    TCommandLine line;
    // The render reads its own arguments: "--seconds" and the file belong to it.
    if (IsRenderLine(arguments)) {
        line.action = TCommandLine::caRender;
        return line;
    }
    if (!parser.parse(arguments)) {
        line = FailedLine(arguments, Escaped(parser.errorText()));
    } else if (parser.isSet(reading.help)) {
        line.action = TCommandLine::caPrint;
        line.output = Usage(program, keys);
    } else if (parser.isSet(reading.version)) {
        line.action = TCommandLine::caPrint;
        line.output = QStringLiteral("Palvos " PALVOS_VERSION "\n");
    } else if (parser.positionalArguments().size() > 1) {
        line = FailedLine(
            arguments,
            Text::tr("argument inattendu « %1 »").arg(Escaped(parser.positionalArguments().at(1))));
    } else if (!graphical) {
        line.action = TCommandLine::caFail;
        line.exitStatus = 1;
        line.output = Text::tr(
                          "%1 : il faut une session graphique (ni DISPLAY ni WAYLAND_DISPLAY "
                          "n'est défini) ; lancez-le depuis le bureau ou définissez "
                          "QT_QPA_PLATFORM\n")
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
    // The parser accepted the line, so its only word that is neither an
    // option nor a --lang value (or the word after "--") is the file.
    const std::vector<std::string> words(argv, argv + argc);
    bool optionsEnded = false;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && LanguageWords(words, i) == 2) {
            ++i;
        } else if (optionsEnded || word[0] != '-' || word.size() == 1) {
            return word;
        }
    }
    return {};
}

std::vector<std::string> RenderWords(const std::vector<std::string>& words) {
    std::vector<std::string> render;
    bool after = false;
    for (size_t i = 1; i < words.size();) {
        const int taken = LanguageWords(words, i);
        if (taken > 0) {
            i += size_t(taken);
            continue;
        }
        if (after) render.push_back(words[i]);
        after = after || words[i] == "--render";
        ++i;
    }
    return render;
}
