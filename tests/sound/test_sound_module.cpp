// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output loaded from its module at the first start: nothing loaded
// before, every call passed on after, and each way a module can be missing
// or unusable refused with one message and no sound.
#include <dlfcn.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <array>

#include "sound/ModuleSoundService.h"

namespace {

const std::array<uint8_t, 48> Image{};  // the fake services never read it

bool IsLoaded(const QString& path) {
    // RTLD_NOLOAD yields a handle only for a library already mapped and never maps one, so closing
    // it at once drops the extra reference and the check leaves the process as it was.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

// What the stand-in service was asked, once the service loaded it.
QString FakeLog() {
    void* handle = dlopen(FAKE_SERVICE_MODULE, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return QStringLiteral("<not loaded>");
    const auto log = reinterpret_cast<const char* (*)()>(dlsym(handle, "fake_sound_log"));
    const QString calls = log != nullptr ? QString::fromUtf8(log()) : QStringLiteral("<no log>");
    dlclose(handle);
    return calls;
}

}  // namespace

class TestSoundModule final : public QObject {
    Q_OBJECT

private slots:
    void loadsAtFirstStartAndPassesEveryCallOn();
    void unusableModuleIsToldOnceAndPlaysNothing_data();
    void unusableModuleIsToldOnceAndPlaysNothing();
    void moduleInPlaceLaterIsTaken();
};

void TestSoundModule::loadsAtFirstStartAndPassesEveryCallOn() {
    QStringList reports;
    {
        TModuleSoundService sound(FAKE_SERVICE_MODULE,
                                  [&](const QString& message) { reports << message; });
        // What comes before the first start loads nothing, and the
        // frequency told then reaches the service before its start.
        sound.Describe(440);
        { const TRewriteBracket rewrite(sound); }
        sound.Stop();
        QVERIFY(!sound.Pending());
        QVERIFY(!sound.Loaded());
        QVERIFY(!IsLoaded(FAKE_SERVICE_MODULE));

        QVERIFY(sound.Start(Image.data(), Image.size()));
        QVERIFY(sound.Loaded());
        QVERIFY(IsLoaded(FAKE_SERVICE_MODULE));
        QVERIFY(sound.Pending());
        QVERIFY(!sound.Lost());
        sound.Describe(880);
        { const TRewriteBracket rewrite(sound); }
        QVERIFY(sound.Start(Image.data(), Image.size()));
        sound.Stop();
        QCOMPARE(FakeLog(), QString("describe 440;start 48;describe 880;begin;end;start 48;stop;"));
    }
    // "gone;" appears only once the service is destroyed at the end of its block, after the stop
    // already logged.
    QCOMPARE(FakeLog(),
             QString("describe 440;start 48;describe 880;begin;end;start 48;stop;gone;"));
    QVERIFY(reports.isEmpty());
}

void TestSoundModule::unusableModuleIsToldOnceAndPlaysNothing_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("writeText");  // a text file in place of a library
    QTest::addColumn<QString>("reason");  // part of the reason given
    QTest::newRow("missing") << QString("palvos-sound.so") << false
                             << QString("No such file or directory");
    QTest::newRow("not a library")
        << QString("palvos-sound.so") << true << QString("file too short");
    QTest::newRow("no entry point") << QString(FAKE_ENTRYLESS_MODULE) << false
                                    << QString("il n’exporte pas palvos_sound_service_1");
    QTest::newRow("makes no service")
        << QString(FAKE_NOTHING_MODULE) << false << QString("il n’a pu créer la sortie audio");
    QTest::newRow("another build's working module, its entry point of the same name")
        << QString(FAKE_FOREIGN_MODULE) << false
        << QString("il vient d’une autre version du programme : « %1 » au lieu de")
               .arg(QString(FAKE_FOREIGN_IDENTITY).chopped(64 - 12));
    QTest::newRow("unresolved symbol")
        << QString(FAKE_UNRESOLVED_MODULE) << false << QString("undefined symbol: palvos_nowhere");
}

void TestSoundModule::unusableModuleIsToldOnceAndPlaysNothing() {
    QFETCH(QString, module);
    QFETCH(bool, writeText);
    QFETCH(QString, reason);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Relative names are placed in the fresh temporary folder, where nothing exists unless a text
    // file is written, and absolute module paths are used as given.
    const QString path = module.startsWith('/') ? module : folder.filePath(module);
    if (writeText) {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
    }
    QStringList reports;
    TModuleSoundService sound(path, [&](const QString& message) { reports << message; });
    sound.Describe(440);
    // Three rounds of Start, a rewrite bracket and Stop show that retrying a refused module
    // neither reports again nor changes state; the count is checked only after all rounds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QVERIFY(!sound.Start(Image.data(), Image.size()));
        QVERIFY(!sound.Loaded());
        QVERIFY(!sound.Pending());
        QVERIFY(!sound.Lost());
        const TRewriteBracket rewrite(sound);
        sound.Stop();
    }
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports[0].startsWith("Pas de son : le module audio"), qPrintable(reports[0]));
    QVERIFY2(reports[0].contains("« " + path + " »"), qPrintable(reports[0]));
    QVERIFY2(reports[0].contains(reason), qPrintable(reports[0]));
    // A library that was opened and then refused must not stay mapped.
    QVERIFY(!IsLoaded(path));
}

void TestSoundModule::moduleInPlaceLaterIsTaken() {
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("palvos-sound.so");
    int reports = 0;
    TModuleSoundService sound(path, [&](const QString&) { ++reports; });
    // With no file yet this Start fails and gives the one report; the refusal of the module that
    // makes no service next adds none.
    QVERIFY(!sound.Start(Image.data(), Image.size()));
    QVERIFY(QFile::copy(FAKE_NOTHING_MODULE, path));
    QVERIFY(!sound.Start(Image.data(), Image.size()));
    // The earlier copy is removed first, because QFile::copy does not overwrite an existing file.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::copy(FAKE_SERVICE_MODULE, path));
    QVERIFY(sound.Start(Image.data(), Image.size()));
    QVERIFY(sound.Loaded());
    QCOMPARE(reports, 1);
}

QTEST_GUILESS_MAIN(TestSoundModule)
#include "test_sound_module.moc"
