// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT and SIGTERM become one `requested` emission on the event loop, and
// the previous handlers come back once the watcher is gone.
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <csignal>

#include "program/QuitSignals.h"

namespace {

std::atomic<int> heardByOldHandler{0};

void OldHandler(int) {
    heardByOldHandler = heardByOldHandler + 1;
}

constexpr int WaitMs = 2000;

}  // namespace

class TestQuitSignals final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signalReachesEventLoop_data();
    void signalReachesEventLoop();
    void burstStaysOneRequest();
    void previousHandlerComesBack_data();
    void previousHandlerComesBack();

private:
    void signalTable();
};

void TestQuitSignals::init() {
    heardByOldHandler = 0;
    std::signal(SIGINT, &OldHandler);
    std::signal(SIGTERM, &OldHandler);
}

void TestQuitSignals::cleanup() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

void TestQuitSignals::signalTable() {
    QTest::addColumn<int>("number");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void TestQuitSignals::signalReachesEventLoop_data() {
    signalTable();
}

void TestQuitSignals::signalReachesEventLoop() {
    QFETCH(int, number);
    TQuitSignals watcher;
    QVERIFY(watcher.IsWatching());
    QSignalSpy spy(&watcher, &TQuitSignals::requested);
    std::raise(number);
    // Nothing is emitted from inside the handler: only the event loop emits.
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.wait(WaitMs));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(heardByOldHandler.load(), 0);
}

void TestQuitSignals::burstStaysOneRequest() {
    TQuitSignals watcher;
    QSignalSpy spy(&watcher, &TQuitSignals::requested);
    for (int i = 0; i < 1000; ++i) std::raise(i % 2 == 0 ? SIGINT : SIGTERM);
    QVERIFY(spy.wait(WaitMs));
    QTest::qWait(100);
    QCOMPARE(spy.count(), 1);
    // The pipe is empty again: a later signal is a new request.
    std::raise(SIGTERM);
    QVERIFY(spy.wait(WaitMs));
    QCOMPARE(spy.count(), 2);
}

void TestQuitSignals::previousHandlerComesBack_data() {
    signalTable();
}

void TestQuitSignals::previousHandlerComesBack() {
    QFETCH(int, number);
    { TQuitSignals watcher; }
    std::raise(number);
    QCOMPARE(heardByOldHandler.load(), 1);
    // A second watcher works after the first one has gone.
    TQuitSignals again;
    QSignalSpy spy(&again, &TQuitSignals::requested);
    std::raise(number);
    QVERIFY(spy.wait(WaitMs));
    QCOMPARE(heardByOldHandler.load(), 1);
}

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "test_quit_signals.moc"
