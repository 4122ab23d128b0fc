// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each line asks for (parsed without any display) and
// what the built program really prints and returns for it.
#include <QProcess>
#include <QTest>

#include "CommandLine.h"

Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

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
    void program();
};

void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("graphical");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");  // a part the output must hold

    using A = CommandLine::Action;
    const QString usage = "Usage: Palvo";
    QTest::newRow("nothing, with a display") << QStringList{"Palvo"} << true << A::Run << 0 << "";
    QTest::newRow("--help") << QStringList{"Palvo", "--help"} << false << A::Print << 0 << usage;
    QTest::newRow("-h") << QStringList{"Palvo", "-h"} << false << A::Print << 0 << usage;
    QTest::newRow("help from a full path")
        << QStringList{"/usr/bin/Palvo", "-h"} << true << A::Print << 0 << "Usage: Palvo [";
    QTest::newRow("--version") << QStringList{"Palvo", "--version"} << false << A::Print << 0
                               << "Palvos " PALVOS_VERSION "\n";
    QTest::newRow("help wins over an error-free version")
        << QStringList{"Palvo", "--version", "--help"} << true << A::Print << 0 << usage;
    QTest::newRow("unknown long option")
        << QStringList{"Palvo", "--frobnicate"} << true << A::Fail << 2 << "'frobnicate'";
    QTest::newRow("unknown short option")
        << QStringList{"Palvo", "-x"} << false << A::Fail << 2 << "'x'";
    QTest::newRow("unknown option beside --help")
        << QStringList{"Palvo", "--help", "--nope"} << true << A::Fail << 2 << "'nope'";
    QTest::newRow("error names the help")
        << QStringList{"Palvo", "--nope"} << true << A::Fail << 2 << "Try 'Palvo --help'";
    QTest::newRow("a setting file")
        << QStringList{"Palvo", "a.palvos"} << true << A::Run << 0 << "";
    QTest::newRow("a second file")
        << QStringList{"Palvo", "a.palvos", "b.palvos"} << true << A::Fail << 2 << "'b.palvos'";
    QTest::newRow("a file needs a display too")
        << QStringList{"Palvo", "a.palvos"} << false << A::Fail << 1 << "graphical session";
    QTest::newRow("render needs no display")
        << QStringList{"Palvo", "--render", "out.wav"} << false << A::Render << 0 << "";
    QTest::newRow("render after another option")
        << QStringList{"Palvo", "a.palvos", "--render", "out.wav"} << true << A::Fail << 2
        << "'render'";
    QTest::newRow("no graphical session")
        << QStringList{"Palvo"} << false << A::Fail << 1 << "needs a graphical session";
    QTest::newRow("a second file with controls")
        << QStringList{"Palvo", "a", "b\n\x1b[31m"} << true << A::Fail << 2 << "'b\\n\\x1b[31m'";
}

void TestCommandLine::fileArgumentIsTheRawBytes_data() {
    QTest::addColumn<QByteArrayList>("argv");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("plain") << QByteArrayList{"Palvo", "a.palvos"} << QByteArray("a.palvos");
    QTest::newRow("not UTF-8") << QByteArrayList{"Palvo", "\xe9t\xe9.palvos"}
                               << QByteArray("\xe9t\xe9.palvos");
    QTest::newRow("after --") << QByteArrayList{"Palvo", "--", "-odd.palvos"}
                              << QByteArray("-odd.palvos");
    QTest::newRow("a lone dash") << QByteArrayList{"Palvo", "-"} << QByteArray("-");
    QTest::newRow("none") << QByteArrayList{"Palvo"} << QByteArray();
}

void TestCommandLine::fileArgumentIsTheRawBytes() {
    QFETCH(QByteArrayList, argv);
    QFETCH(QByteArray, file);
    std::vector<const char*> words;
    for (const QByteArray& word : argv) words.push_back(word.constData());
    QCOMPARE(QByteArray::fromStdString(FileArgument(static_cast<int>(words.size()), words.data())),
             file);
    // The parser agrees that the line runs with that file (or none).
    QStringList arguments;
    for (const QByteArray& word : argv) arguments << QString::fromLocal8Bit(word);
    const CommandLine line = ParseCommandLine(arguments, true);
    QCOMPARE(line.action, CommandLine::Action::Run);
    QCOMPARE(line.file.isEmpty(), file.isEmpty());
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, graphical);
    QFETCH(CommandLine::Action, action);
    QFETCH(int, status);
    QFETCH(QString, text);

    const CommandLine line = ParseCommandLine(arguments, graphical);
    QCOMPARE(line.action, action);
    QCOMPARE(line.exitStatus, status);
    QVERIFY2(line.output.contains(text), qPrintable(line.output));
    if (action == CommandLine::Action::Run || action == CommandLine::Action::Render) {
        QVERIFY(line.output.isEmpty());
        // The file to open, or the render's own arguments, pass on as given.
        const QStringList rest = arguments.mid(action == CommandLine::Action::Render ? 2 : 1);
        if (action == CommandLine::Action::Render) QCOMPARE(line.renderArguments, rest);
        if (action == CommandLine::Action::Run) QCOMPARE(line.file, rest.value(0));
    } else {
        QVERIFY(line.output.endsWith('\n'));
        // One clear message, not a screenful, when something is wrong.
        if (action == CommandLine::Action::Fail) QVERIFY(line.output.count('\n') <= 2);
    }
}

void TestCommandLine::program_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // a part standard output must hold, or ""
    QTest::addColumn<QString>("err");  // a part standard error must hold, or ""

    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--version"
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage:"
                        << "";
    QTest::newRow("help lists the memories' keys") << QStringList{"--help"} << 0 << "Alt+0 .. Alt+9"
                                                   << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Palvos " PALVOS_VERSION << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                    << "frobnicate";
    QTest::newRow("no graphical session") << QStringList{} << 1 << ""
                                          << "graphical session";
}

// The real program, in an environment without any display or Qt platform:
// none of these lines may need one, nor abort.
void TestCommandLine::program() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(PALVO_PROGRAM, arguments);
    QVERIFY2(process.waitForFinished(ProgramTimeoutMs), "the program did not end");
    const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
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
        QCOMPARE(stdErr.count('\n'), status == 1 ? 1 : 2);
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
