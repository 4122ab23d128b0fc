// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each line asks for (parsed without any display) and
// what the built program really prints and returns for it.
#include <QProcess>
#include <QTest>

#include "program/CommandLine.h"
#include "program/Language.h"

// QFETCH and the data columns can only hold these two enum types once they are declared to Qt's
// meta-type system.
Q_DECLARE_METATYPE(TCommandLine::TAction)
Q_DECLARE_METATYPE(TLanguage)

namespace {

// This is how long program() waits for each run of the built program; a run that outlasts it fails
// its row instead of hanging the test.
constexpr int ProgramTimeoutMs = 10000;

}  // namespace

class TestCommandLine final : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void program_data();
    void fileArgumentIsTheRawBytes_data();
    void fileArgumentIsTheRawBytes();
    void renderWordsAreTheRawBytes_data();
    void renderWordsAreTheRawBytes();
    void program();
    void uiLanguage_data();
    void uiLanguage();
    void languageOption_data();
    void languageOption();
};

// In each row, the first argument stands where the program's name would be, and graphical says
// whether a display session is there. The text column is only looked for inside the output, so an
// empty text matches any output.
void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("graphical");
    QTest::addColumn<TCommandLine::TAction>("action");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");  // a part the output must hold

    using A = TCommandLine::TAction;
    const QString usage = "Usage : Palvo";
    // A display and no words after the name gives a plain run with status 0 and nothing printed.
    QTest::newRow("nothing, with a display") << QStringList{"Palvo"} << true << A::caRun << 0 << "";
    QTest::newRow("--help") << QStringList{"Palvo", "--help"} << false << A::caPrint << 0 << usage;
    QTest::newRow("-h") << QStringList{"Palvo", "-h"} << false << A::caPrint << 0 << usage;
    // The usage line must read "Usage : Palvo [" even when the name comes from "/usr/bin/Palvo",
    // so the path is not shown; the help also prints with a display present.
    QTest::newRow("help from a full path")
        << QStringList{"/usr/bin/Palvo", "-h"} << true << A::caPrint << 0 << "Usage : Palvo [";
    // PALVOS_VERSION joins the literal at compile time, so the output must hold the whole "Palvos
    // <version>" line with its newline.
    QTest::newRow("--version") << QStringList{"Palvo", "--version"} << false << A::caPrint << 0
                               << "Palvos " PALVOS_VERSION "\n";
    // With both options on the line and no error, the help is what gets printed.
    QTest::newRow("help wins over an error-free version")
        << QStringList{"Palvo", "--version", "--help"} << true << A::caPrint << 0 << usage;
    // Unknown options fail with status 2 whether or not there is a display, and the message quotes
    // the option without its dashes.
    QTest::newRow("unknown long option")
        << QStringList{"Palvo", "--frobnicate"} << true << A::caFail << 2 << "'frobnicate'";
    QTest::newRow("unknown short option")
        << QStringList{"Palvo", "-x"} << false << A::caFail << 2 << "'x'";
    // An unknown option beats --help, so the whole line is checked before any help is printed.
    QTest::newRow("unknown option beside --help")
        << QStringList{"Palvo", "--help", "--nope"} << true << A::caFail << 2 << "'nope'";
    QTest::newRow("error names the help")
        << QStringList{"Palvo", "--nope"} << true << A::caFail << 2 << "Essayez « Palvo --help »";
    QTest::newRow("a setting file")
        << QStringList{"Palvo", "a.palvos"} << true << A::caRun << 0 << "";
    // Only one setting file is taken; the second is named in « » and the status is 2.
    QTest::newRow("a second file")
        << QStringList{"Palvo", "a.palvos", "b.palvos"} << true << A::caFail << 2 << "« b.palvos »";
    // A valid file still needs a display; this fails with status 1, not the status 2 of a wrong
    // line.
    QTest::newRow("a file needs a display too")
        << QStringList{"Palvo", "a.palvos"} << false << A::caFail << 1 << "session graphique";
    // --render as the first word needs no display.
    QTest::newRow("render needs no display")
        << QStringList{"Palvo", "--render", "out.wav"} << false << A::caRender << 0 << "";
    // --render only counts as the first word after the name; after a file it is an unknown option
    // named 'render'.
    QTest::newRow("render after another option")
        << QStringList{"Palvo", "a.palvos", "--render", "out.wav"} << true << A::caFail << 2
        << "'render'";
    QTest::newRow("no graphical session")
        << QStringList{"Palvo"} << false << A::caFail << 1 << "il faut une session graphique";
    // Control characters in a quoted word come out escaped, so newline and escape appear as the
    // text \n and \x1b and not as raw bytes sent to the terminal.
    QTest::newRow("a second file with controls") << QStringList{"Palvo", "a", "b\n\x1b[31m"} << true
                                                 << A::caFail << 2 << "« b\\n\\x1b[31m »";
}

// FileArgument works on main's argv bytes; each row gives the bytes it must return, or an empty
// array for no file.
void TestCommandLine::fileArgumentIsTheRawBytes_data() {
    QTest::addColumn<QByteArrayList>("argv");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("plain") << QByteArrayList{"Palvo", "a.palvos"} << QByteArray("a.palvos");
    // Bytes that are not UTF-8 must come back unchanged, with no trip through QString.
    QTest::newRow("not UTF-8") << QByteArrayList{"Palvo", "\xe9t\xe9.palvos"}
                               << QByteArray("\xe9t\xe9.palvos");
    // After "--", a word starting with a dash is a file name.
    QTest::newRow("after --") << QByteArrayList{"Palvo", "--", "-odd.palvos"}
                              << QByteArray("-odd.palvos");
    QTest::newRow("a lone dash") << QByteArrayList{"Palvo", "-"} << QByteArray("-");
    QTest::newRow("none") << QByteArrayList{"Palvo"} << QByteArray();
    // --lang takes the next word as its value, so "en" is not taken for the file.
    QTest::newRow("after --lang and its value")
        << QByteArrayList{"Palvo", "--lang", "en", "a.palvos"} << QByteArray("a.palvos");
    QTest::newRow("before --lang=")
        << QByteArrayList{"Palvo", "a.palvos", "--lang=fr"} << QByteArray("a.palvos");
}

// Each row gives the words the render must receive: everything after --render, with every --lang
// option and its value removed.
void TestCommandLine::renderWordsAreTheRawBytes_data() {
    QTest::addColumn<QByteArrayList>("argv");
    QTest::addColumn<QByteArrayList>("render");
    QTest::newRow("plain") << QByteArrayList{"Palvo", "--render", "o.wav", "a.palvos"}
                           << QByteArrayList{"o.wav", "a.palvos"};
    // Trace: "--lang en" before --render, "--lang=fr" between, and "--lang en" at the end are all
    // dropped, leaving "\xe9.wav --seconds 2" with its raw byte intact.
    QTest::newRow("--lang before, between and after")
        << QByteArrayList{"Palvo",     "--lang",    "en", "--render", "\xe9.wav",
                          "--lang=fr", "--seconds", "2",  "--lang",   "en"}
        << QByteArrayList{"\xe9.wav", "--seconds", "2"};
    // An empty word list still leaves the parser choosing caRender, as checked below.
    QTest::newRow("nothing after") << QByteArrayList{"Palvo", "--render"} << QByteArrayList{};
}

// The same argv is passed once as bytes to RenderWords and once as QStrings to the parser, so the
// two functions must agree that this line is a render.
void TestCommandLine::renderWordsAreTheRawBytes() {
    QFETCH(QByteArrayList, argv);
    QFETCH(QByteArrayList, render);
    std::vector<std::string> words;
    for (const QByteArray& word : argv) words.push_back(word.toStdString());
    QByteArrayList got;
    for (const std::string& word : RenderWords(words)) got << QByteArray::fromStdString(word);
    QCOMPARE(got, render);
    // The line is one the parser gives to the render.
    QStringList arguments;
    // fromLocal8Bit builds the QStrings the way the program's arguments are built from argv, so
    // the parser sees what it would see at run time.
    for (const QByteArray& word : argv) arguments << QString::fromLocal8Bit(word);
    // With graphical false, the line must still be a render, since rendering needs no display.
    QCOMPARE(ParseCommandLine(arguments, false).action, TCommandLine::caRender);
}

// The argv is rebuilt as const char* pointers with argc, the shape main receives.
void TestCommandLine::fileArgumentIsTheRawBytes() {
    QFETCH(QByteArrayList, argv);
    QFETCH(QByteArray, file);
    std::vector<const char*> words;
    // constData stays valid here because argv outlives words.
    for (const QByteArray& word : argv) words.push_back(word.constData());
    QCOMPARE(QByteArray::fromStdString(FileArgument(static_cast<int>(words.size()), words.data())),
             file);
    // The parser agrees that the line runs with that file (or none).
    QStringList arguments;
    for (const QByteArray& word : argv) arguments << QString::fromLocal8Bit(word);
    // graphical is true, so every row here must parse as a plain run.
    const TCommandLine line = ParseCommandLine(arguments, true);
    QCOMPARE(line.action, TCommandLine::caRun);
    // Only emptiness is compared, because a non-UTF-8 name decoded into a QString cannot be
    // compared byte for byte.
    QCOMPARE(line.file.isEmpty(), file.isEmpty());
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, graphical);
    QFETCH(TCommandLine::TAction, action);
    QFETCH(int, status);
    QFETCH(QString, text);

    const TCommandLine line = ParseCommandLine(arguments, graphical);
    QCOMPARE(line.action, action);
    QCOMPARE(line.exitStatus, status);
    // On failure, QVERIFY2 shows the full output.
    QVERIFY2(line.output.contains(text), qPrintable(line.output));
    // Runs and renders print nothing; for a run, the file is the first word after the name, or an
    // empty QString when there is none.
    if (action == TCommandLine::caRun || action == TCommandLine::caRender) {
        QVERIFY(line.output.isEmpty());
        // The file to open passes on as given.
        if (action == TCommandLine::caRun) QCOMPARE(line.file, arguments.mid(1).value(0));
    } else {
        // Help, version and failure texts all end with a newline; a failure holds at most two
        // lines.
        QVERIFY(line.output.endsWith('\n'));
        // One clear message, not a screenful, when something is wrong.
        if (action == TCommandLine::caFail) QVERIFY(line.output.count('\n') <= 2);
    }
}

// Each row lists languages as QLocale::uiLanguages() would, with the preferred one first.
void TestCommandLine::uiLanguage_data() {
    QTest::addColumn<QStringList>("uiLanguages");  // as QLocale::uiLanguages() lists them
    QTest::addColumn<TLanguage>("language");

    using L = TLanguage;
    // Only the language part counts, so region, case and the underscore or dash separator make no
    // difference.
    QTest::newRow("French") << QStringList{"fr-FR", "fr"} << L::lgFrench;
    QTest::newRow("Canadian French") << QStringList{"fr-CA"} << L::lgFrench;
    QTest::newRow("American English") << QStringList{"en-US", "en"} << L::lgEnglish;
    QTest::newRow("British English, underscore") << QStringList{"en_GB"} << L::lgEnglish;
    QTest::newRow("upper case") << QStringList{"EN"} << L::lgEnglish;
    // C, POSIX, an empty list and unshipped languages all fall back to French.
    QTest::newRow("C") << QStringList{"C"} << L::lgFrench;
    QTest::newRow("POSIX") << QStringList{"POSIX"} << L::lgFrench;
    QTest::newRow("none") << QStringList{} << L::lgFrench;
    QTest::newRow("German, not shipped") << QStringList{"de-DE", "de"} << L::lgFrench;
    // The first entry alone decides: German first gives French even though English follows.
    QTest::newRow("German first, then English") << QStringList{"de", "en-US"} << L::lgFrench;
    QTest::newRow("English first, then French") << QStringList{"en", "fr-FR"} << L::lgEnglish;
    // The language code must match as a whole, so "eng" is not English.
    QTest::newRow("a name that only starts like English") << QStringList{"eng"} << L::lgFrench;
}

void TestCommandLine::uiLanguage() {
    QFETCH(QStringList, uiLanguages);
    QFETCH(TLanguage, language);
    QCOMPARE(LanguageFor(uiLanguages), language);
}

// In the language column, -1 stands for an empty optional; any other value is the TLanguage cast
// to int.
void TestCommandLine::languageOption_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("language");   // -1 none, else the TLanguage's value
    QTest::addColumn<QString>("error");  // a part of the error, or "" for none

    const int fr = int(lgFrench);
    const int en = int(lgEnglish);
    // With no --lang, there is no choice and no error.
    QTest::newRow("none") << QStringList{"Palvo", "a.palvos"} << -1 << "";
    QTest::newRow("--lang en") << QStringList{"Palvo", "--lang", "en", "--help"} << en << "";
    QTest::newRow("--lang=fr after the file")
        << QStringList{"Palvo", "a.palvos", "--lang=fr"} << fr << "";
    QTest::newRow("before --render")
        << QStringList{"Palvo", "--lang", "en", "--render", "o.wav"} << en << "";
    // --lang is picked out even among the render's own words.
    QTest::newRow("among the render's own words")
        << QStringList{"Palvo", "--render", "o.wav", "--seconds", "2", "--lang", "en"} << en << "";
    // Of several valid --lang options, the last one wins.
    QTest::newRow("the last one wins")
        << QStringList{"Palvo", "--lang", "fr", "--lang", "en"} << en << "";
    QTest::newRow("not shipped") << QStringList{"Palvo", "--lang", "de"} << -1 << "« de »";
    // A bad value anywhere gives no language and an error, even when a good one follows.
    QTest::newRow("a bad one is not hidden by a good one")
        << QStringList{"Palvo", "--lang", "xx", "--lang", "en"} << -1 << "« xx »";
    QTest::newRow("no value") << QStringList{"Palvo", "--lang"} << -1 << "--lang attend fr ou en";
    // After "--", the word "--lang" is a file name, not an option.
    QTest::newRow("a file named so, after --") << QStringList{"Palvo", "--", "--lang"} << -1 << "";
    // The first element is always skipped as the program's name, even when it looks like an
    // option.
    QTest::newRow("the program's name is never an option") << QStringList{"--lang=en"} << -1 << "";
}

void TestCommandLine::languageOption() {
    QFETCH(QStringList, arguments);
    QFETCH(int, language);
    QFETCH(QString, error);

    // The error string starts as "untouched", so the empty check below proves that LanguageOption
    // clears it when there is no error.
    QString said = "untouched";
    const std::optional<TLanguage> taken = LanguageOption(arguments, said);
    QCOMPARE(taken ? int(*taken) : -1, language);
    if (error.isEmpty()) {
        QVERIFY(said.isEmpty());
    } else {
        QVERIFY2(said.contains(error), qPrintable(said));
    }
}

// Each environment entry is a NAME=value laid over an environment with no display, no Qt platform
// and no locale; an empty out or err means that stream must stay empty.
void TestCommandLine::program_data() {
    QTest::addColumn<QStringList>("environment");  // NAME=value for the language, or none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // a part standard output must hold, or ""
    QTest::addColumn<QString>("err");  // a part standard error must hold, or ""

    const auto row = [](const char* name, const QStringList& environment,
                        const QStringList& arguments, int status, const QString& out,
                        const QString& err) {
        QTest::newRow(name) << environment << arguments << status << out << err;
    };
    const QStringList english = {"LANG=en_US.UTF-8"};
    row("--help", {}, {"--help"}, 0, "--version", "");
    row("-h", {}, {"-h"}, 0, "Usage : Palvo [FICHIER]", "");
    row("help lists the memories' keys", {}, {"--help"}, 0, "Alt+0 .. Alt+9", "");
    row("--version", {}, {"--version"}, 0, "Palvos " PALVOS_VERSION, "");
    row("unknown option", {}, {"--frobnicate"}, 2, "", "Option inconnue \"frobnicate\"");
    // With no display, the program ends with status 1 and one line; it does not abort.
    row("no graphical session", {}, {}, 1, "", "il faut une session graphique");
    // A platform Qt cannot start: one line and status 1, never Qt's abort.
    row("no plug-in for the platform", {"QT_QPA_PLATFORM=nosuchplatform"}, {}, 1, "",
        "Palvo : Qt n'a aucun module pour la plateforme graphique « nosuchplatform » (il a : ");
    row("no Wayland plug-in", {"QT_QPA_PLATFORM=wayland-nosuch"}, {}, 1, "",
        "« wayland-nosuch » ; installez le paquet qt6-wayland");
    row("Wayland without a compositor",
        {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=/nonexistent/palvos-no-compositor"}, {}, 1, "",
        "Palvo : la plateforme graphique « wayland » n'a pu ouvrir aucun affichage "
        "(WAYLAND_DISPLAY=/nonexistent/palvos-no-compositor) ; lancez le programme depuis le "
        "bureau");
    // "wayland;xcb" names two platforms, and the message lists both display variables, DISPLAY
    // first.
    row("neither platform answers",
        {"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=/nonexistent/palvos-no-compositor",
         "DISPLAY=:9876"},
        {}, 1, "",
        "« wayland;xcb » n'a pu ouvrir aucun affichage (DISPLAY=:9876, "
        "WAYLAND_DISPLAY=/nonexistent/palvos-no-compositor)");
    row("no X server on the display", {"DISPLAY=:9876"}, {}, 1, "",
        "Palvo : Qt n'a pu ouvrir aucun affichage (DISPLAY=:9876) ; lancez le programme depuis "
        "le bureau");
    row("no plug-in for the platform in English",
        {"LANG=en_US.UTF-8", "QT_QPA_PLATFORM=nosuchplatform"}, {}, 1, "",
        "Palvo: Qt has no module for the graphical platform 'nosuchplatform' (it has: ");
    row("Wayland without a compositor in English",
        {"LANG=en_US.UTF-8", "QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=/nonexistent/x"}, {}, 1,
        "",
        "Palvo: the graphical platform 'wayland' could not open a display "
        "(WAYLAND_DISPLAY=/nonexistent/x); start the program from the desktop");

    // One language at a time, Qt's own messages included.
    row("help in French", {"LANG=fr_FR.UTF-8"}, {"--help"}, 0, "affiche cette aide et quitte", "");
    row("help in English", english, {"--help"}, 0, "Usage: Palvo [FILE]", "");
    row("help in English lists the keys in English", english, {"--help"}, 0,
        "store the setting in memory 0 to 9", "");
    // --lang overrides LANG, whether it comes before or after --help.
    row("help in English by --lang", {"LANG=fr_FR.UTF-8"}, {"--lang", "en", "--help"}, 0,
        "show this help and exit", "");
    row("help in French by --lang", english, {"--help", "--lang=fr"}, 0,
        "affiche cette aide et quitte", "");
    row("unknown option in English", english, {"--frobnicate"}, 2, "",
        "Unknown option 'frobnicate'");
    row("unexpected argument in English", english, {"a.palvos", "b.palvos"}, 2, "",
        "unexpected argument 'b.palvos'");
    // A bad --lang is a command-line error with status 2, printed in French because no language is
    // set.
    row("bad --lang", {}, {"--lang", "de"}, 2, "", "--lang attend fr ou en, pas « de »");
    row("render error in French", {"LANG=fr_FR.UTF-8"}, {"--render"}, 2, "",
        "Fichier de sortie manquant. Usage : Palvo --render SORTIE.wav");
    row("render error in English", english, {"--render"}, 2, "",
        "Missing output file. Usage: Palvo --render OUT.wav");
    // "0,01" uses a decimal comma, and the duration error ends with status 1 in the language
    // --lang chose before --render.
    row("render error in English by --lang", {},
        {"--lang", "en", "--render", "x.wav", "--seconds", "0,01"}, 1, "",
        "Invalid duration '0,01': 0.1 to 600 seconds");
    row("render error in French by --lang", english, {"--lang=fr", "--render", "x.wav", "--nope"},
        2, "", "Option inconnue « --nope ». Usage : Palvo --render");
    // --lang among the render's words still sets the language of its errors.
    row("render error in English by --lang among its words", {},
        {"--render", "x.wav", "--lang", "en", "--seconds", "0,01"}, 1, "",
        "Invalid duration '0,01': 0.1 to 600 seconds");
}

// The real program, in an environment without any display or Qt platform
// but those a row names: none of these lines may need one, nor abort. Without a language setting it
// speaks French.
void TestCommandLine::program() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The display, platform and locale variables are removed from the test's own environment, so
    // only the row's settings reach the program.
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        settings.remove(name);
    }
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) settings.remove(name);
    // section splits at the first '=', so "QT_QPA_PLATFORM=wayland;xcb" gives the name
    // QT_QPA_PLATFORM and the value "wayland;xcb".
    for (const QString& setting : environment)
        settings.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QProcess process;
    process.setProcessEnvironment(settings);
    // PALVO_PROGRAM is the path of the built program, given at build time.
    process.start(PALVO_PROGRAM, arguments);
    QVERIFY2(process.waitForFinished(ProgramTimeoutMs), "the program did not end");
    const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    // A crash or an abort is not a NormalExit and fails here before the status is compared.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    if (out.isEmpty()) {
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    } else {
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    }
    if (err.isEmpty()) {
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    } else {
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // The command line's mistakes name the help on a second line.
        const bool oneLine = status == 1 || arguments.contains("--render");
        QCOMPARE(stdErr.count('\n'), oneLine ? 1 : 2);
    }
}

// The runner makes only a QCoreApplication, so parse() and its neighbours run with no GUI at all.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
