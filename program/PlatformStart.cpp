// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/PlatformStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QPluginLoader>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

// The category only decides whether Fail replays the held messages; at its default level,
// QtWarningMsg, debug is off, so QT_LOGGING_RULES must turn on palvos.platform.debug to see them.
Q_LOGGING_CATEGORY(PALVOS_PLATFORM, "palvos.platform", QtWarningMsg)

namespace {

// Gives tr() the context "PlatformStart" without a QObject, so PlatformTexts uses whatever
// translator is installed when it runs.
struct Text final {
    Q_DECLARE_TR_FUNCTIONS(PlatformStart)
};

// One of Qt's messages, kept with copies of what its context points to.
struct THeldMessage final {
    QtMsgType type;
    // A QMessageLogContext's pointers are only good during the handler call, so the file, function
    // and category are copied here; PassOn builds a new context from these copies.
    QByteArray file, function, category;
    int line;
    QString text;
};

// What the handler works with while Qt starts. A message may come from any
// thread, also one that entered the handler just before Started().
struct TWatch final {
    // Guards every field below; Hold, the constructor and Started each take it before reading or
    // writing them.
    QMutex mutex;
    // True from construction until Started; while false, Hold forwards each message straight to
    // `previous`.
    bool active = false;
    TPlatformTexts texts;
    QtMessageHandler previous = nullptr;
    std::vector<THeldMessage> held;
};
// A function-local static, built on first use with thread-safe initialisation; Hold is a plain
// function pointer with no object, so this is where its state lives.
TWatch& Watch() {
    static TWatch watch;
    return watch;
}

// The context points into `m`'s byte arrays, so `m` must outlive the handler call.
void PassOn(QtMessageHandler handler, const THeldMessage& m) {
    const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                     m.category.constData());
    handler(m.type, context, m.text);
}

// With only WAYLAND_DISPLAY=wayland-0 set, this gives {"WAYLAND_DISPLAY=wayland-0"}; when neither
// is set it is empty, and PlatformFailure then uses noDisplayNamed.
QStringList DisplaysNamed() {
    QStringList displays;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            displays << QString::fromLatin1(name) + '=' + qEnvironmentVariable(name);
    }
    return displays;
}

// Qt ends the process after a fatal message; the program ends it first, with
// its own line. Nothing is destroyed on the way out: the application object
// is half built, and a thread of the start may still run.
[[noreturn]] void Fail(const TWatch& w) {
    // Fail runs inside Hold with the mutex still locked; putting the previous handler back first
    // sends any message raised from here on there instead of into Hold, which would lock the mutex
    // again.
    qInstallMessageHandler(w.previous);
    if (PALVOS_PLATFORM().isDebugEnabled()) {
        for (const THeldMessage& m : w.held) PassOn(w.previous, m);
    }
    const QString line = PlatformFailure(w.texts, qEnvironmentVariable("QT_QPA_PLATFORM"),
                                         AvailablePlatforms(), DisplaysNamed());
    // std::_Exit runs no atexit handlers and does not flush stdio, so both streams are flushed by
    // hand first.
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    TWatch& w = Watch();
    QMutexLocker lock(&w.mutex);
    // Unlocked before forwarding, so the previous handler never runs under the mutex.
    if (!w.active) {
        lock.unlock();
        w.previous(type, context, text);
        return;
    }
    // Fail does not return, so the fatal message itself is never held or passed on; only the
    // program's line is written.
    if (type == QtFatalMsg) Fail(w);
    w.held.push_back({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

TPlatformTexts PlatformTexts(const QString& program) {
    TPlatformTexts texts;
    texts.program = program;
    texts.missing =
        Text::tr("%1 : Qt n'a aucun module pour la plateforme graphique « %2 » (il a : %3)\n");
    texts.missingWayland = Text::tr(
        "%1 : Qt n'a aucun module pour la plateforme graphique « %2 » ; installez le paquet "
        "qt6-wayland\n");
    texts.unreachable = Text::tr(
        "%1 : la plateforme graphique « %2 » n'a pu ouvrir aucun affichage (%3) ; lancez le "
        "programme depuis le bureau\n");
    texts.unreachableDefault = Text::tr(
        "%1 : Qt n'a pu ouvrir aucun affichage (%2) ; lancez le programme depuis le bureau\n");
    texts.noDisplayNamed = Text::tr("ni DISPLAY ni WAYLAND_DISPLAY n'est défini");
    return texts;
}

QString PlatformFailure(const TPlatformTexts& texts, const QString& asked,
                        const QStringList& available, const QStringList& displays) {
    const QString named = displays.isEmpty() ? texts.noDisplayNamed : displays.join(", ");
    // With no platform asked, only the display variables can be named. Otherwise, for
    // "wayland;xcb:opt" the names are {"wayland", "xcb"}.
    if (asked.isEmpty()) return texts.unreachableDefault.arg(texts.program, named);
    QStringList names;
    for (const QString& entry : asked.split(';', Qt::SkipEmptyParts))
        names << entry.section(':', 0, 0);
    bool anyThere = false;
    bool wayland = false;
    for (const QString& name : names) {
        anyThere = anyThere || available.contains(name, Qt::CaseInsensitive);
        wayland = wayland || name.startsWith("wayland", Qt::CaseInsensitive);
    }
    // A name with a plug-in takes precedence: the display is then what failed, even if a Wayland
    // name was asked too.
    if (anyThere) return texts.unreachable.arg(texts.program, asked, named);
    if (wayland) return texts.missingWayland.arg(texts.program, asked);
    QStringList sorted = available;
    sorted.sort(Qt::CaseInsensitive);
    return texts.missing.arg(texts.program, asked, sorted.join(", "));
}

// Folders from QT_QPA_PLATFORM_PLUGIN_PATH come first, then each library path's "platforms"; a
// missing folder lists no files. Keys are deduplicated case-insensitively, keeping the first
// spelling found.
QStringList AvailablePlatforms() {
    QStringList folders;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString& path : QCoreApplication::libraryPaths()) folders << path + "/platforms";
    QStringList keys;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            for (const QJsonValue key : meta.value("MetaData").toObject().value("Keys").toArray()) {
                if (!keys.contains(key.toString(), Qt::CaseInsensitive)) keys << key.toString();
            }
        }
    }
    return keys;
}

// The texts and `active` are set under the lock before Hold is installed, so the first message
// Hold sees already finds them.
TPlatformStart::TPlatformStart(TPlatformTexts texts) {
    TWatch& w = Watch();
    QMutexLocker lock(&w.mutex);
    w.texts = std::move(texts);
    w.active = true;
    w.previous = qInstallMessageHandler(&Hold);
}

// Started is also run on destruction, so an early return still puts the previous handler back.
TPlatformStart::~TPlatformStart() {
    Started();
}

void TPlatformStart::Started() {
    TWatch& w = Watch();
    std::vector<THeldMessage> held;
    {
        QMutexLocker lock(&w.mutex);
        // A second call, such as from the destructor after Started, stops here.
        if (!w.active) return;
        w.active = false;
        qInstallMessageHandler(w.previous);
        // The held messages are moved out under the lock and replayed after it is released, in
        // their order; new messages from other threads already go to `previous` directly.
        held.swap(w.held);
    }
    for (const THeldMessage& m : held) PassOn(w.previous, m);
}
