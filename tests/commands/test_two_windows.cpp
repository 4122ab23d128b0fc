// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "files/SettingFile.h"
#include "tests/files/NumberedSession.h"

namespace {

// Change N of the session window program is NumberedSession(N).

// One program window in a process of its own, on the test's state folder.
class Window final {
public:
    explicit Window(const QString& state) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_STATE_HOME", state);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationDirPath() + "/session_window", QStringList());
    }
    ~Window() {
        process_.kill();
        process_.waitForFinished();
    }
    void Send(const QByteArray& command) { process_.write(command + "\n"); }
    bool Answered() const { return process_.canReadLine(); }
    QByteArray Answer() { return process_.readLine().trimmed(); }
    // Sends `command` and returns the answer's line.
    QByteArray Ask(const QByteArray& command, int waitMs = 30000) {
        Send(command);
        QElapsedTimer clock;
        clock.start();
        while (!process_.canReadLine() && clock.elapsed() < waitMs) process_.waitForReadyRead(100);
        return Answer();
    }
    bool Closed() {
        const bool said = Ask("close") == "closed";
        return said && process_.waitForFinished(10000) && process_.exitCode() == 0;
    }

private:
    QProcess process_;
};

}  // namespace

class TestTwoWindows final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    QString SessionFile() const { return folder_->filePath("palvos/derniere-seance.palvos"); }

    bool ReadSession(TSettingFile& file) const {
        std::string error;
        return ReadSettingFile(SessionFile().toStdString(), file, error);
    }

private slots:
    void init() { folder_ = std::make_unique<QTemporaryDir>(); }

    // The file holds the state of the window that changed last, whatever
    // the order of closing; a window without a change writes nothing.
    void theLastChangeIsKept_data() {
        QTest::addColumn<int>("changeB");  // 0: B changes nothing
        QTest::addColumn<bool>("closeAFirst");
        QTest::addColumn<int>("kept");
        QTest::newRow("B untouched, A closed first") << 0 << true << 660;
        QTest::newRow("B untouched, B closed first") << 0 << false << 660;
        QTest::newRow("B later, A closed first") << 880 << true << 880;
        QTest::newRow("B later, B closed first") << 880 << false << 880;
    }
    void theLastChangeIsKept() {
        QFETCH(int, changeB);
        QFETCH(bool, closeAFirst);
        QFETCH(int, kept);
        Window a(folder_->path());
        Window b(folder_->path());
        QCOMPARE(a.Ask("change 660"), QByteArray("changed"));
        if (changeB != 0) {
            QTest::qWait(20);  // a later change by the clock's reckoning
            QCOMPARE(b.Ask("change " + QByteArray::number(changeB)), QByteArray("changed"));
        }
        Window& first = closeAFirst ? a : b;
        Window& second = closeAFirst ? b : a;
        QVERIFY(first.Closed());
        QVERIFY(second.Closed());
        TSettingFile file;
        QVERIFY(ReadSession(file));
        QVERIFY(file == NumberedSession(kept));
    }

    // Both windows change and write as fast as they can; the file is read
    // at each change of its folder and is always one window's whole state.
    // PALVOS_TWO_WINDOWS_MS sets how long (3 s unless given; the long run
    // takes 30000).
    void writesAtOnceNeverMix() {
        const int ms = qEnvironmentVariableIntValue("PALVOS_TWO_WINDOWS_MS") > 0
                           ? qEnvironmentVariableIntValue("PALVOS_TWO_WINDOWS_MS")
                           : 3000;
        Window a(folder_->path());
        Window b(folder_->path());
        QVERIFY(QDir().mkpath(folder_->filePath("palvos")));
        QFileSystemWatcher watcher({folder_->filePath("palvos")});
        int reads = 0;
        int faults = 0;
        QSet<int> seen;
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&] {
            TSettingFile file;
            if (!QFile::exists(SessionFile())) return;
            if (!ReadSession(file) || !(file == NumberedSession(file.Current.Frequency))) ++faults;
            ++reads;
            seen << file.Current.Frequency / 10000;  // which window wrote it
        });
        // Both at once; each answers when its run is over. The wait runs the
        // event loop, which reads the file at each change of the folder.
        const QByteArray run = " " + QByteArray::number(ms);
        a.Send("stress 1000" + run);
        b.Send("stress 10000" + run);
        QTRY_VERIFY_WITH_TIMEOUT(a.Answered() && b.Answered(), ms + 60000);
        const QByteArray answerA = a.Answer();
        const QByteArray answerB = b.Answer();
        QTest::qWait(200);
        qInfo("%s, %s; %d reads of the file, %d not whole", answerA.constData(),
              answerB.constData(), reads, faults);
        QCOMPARE(faults, 0);
        QVERIFY(reads > 10);
        QVERIFY(answerA.startsWith("stressed ") && answerB.startsWith("stressed "));
        QVERIFY(a.Closed());
        QVERIFY(b.Closed());
        TSettingFile file;
        QVERIFY(ReadSession(file));
        const int lastA = answerA.split(' ').last().toInt();
        const int lastB = answerB.split(' ').last().toInt();
        QVERIFY2(file == NumberedSession(lastA) || file == NumberedSession(lastB),
                 qPrintable(QString::number(file.Current.Frequency)));
    }
};

QTEST_GUILESS_MAIN(TestTwoWindows)
#include "test_two_windows.moc"
