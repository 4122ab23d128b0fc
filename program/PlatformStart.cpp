// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/PlatformStart.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct Text final {
    Q_DECLARE_TR_FUNCTIONS(PlatformStart)
};

// A message Qt wrote while the platform started. Its context's texts are
// Qt's own literals, which outlive it.
struct THeldMessage final {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::mutex heldLock;
std::vector<THeldMessage> held;
QByteArray failureLine;
QtMessageHandler previous = nullptr;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard<std::mutex> lock(heldLock);
    if (type != QtFatalMsg) {
        held.push_back(
            {type, context.file, context.line, context.function, context.category, text});
        return;
    }
    std::fputs(failureLine.constData(), stderr);
    if (!qEnvironmentVariableIsEmpty("QT_DEBUG_PLUGINS")) {
        for (const THeldMessage& message : held)
            std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    std::fflush(stderr);
    // Not exit(): the application object is half made, and its static
    // cleanups would run on it.
    std::_Exit(1);
}

}  // namespace

QString UnreachableSessionLine(const QStringList& arguments) {
    const QString program =
        arguments.isEmpty() ? QStringLiteral("Palvo") : QFileInfo(arguments.first()).fileName();
    QStringList session;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            session << QStringLiteral("%1=%2").arg(name, qEnvironmentVariable(name));
    }
    return Text::tr(
               "%1 : la session graphique ne répond pas (%2) ; lancez-le depuis le bureau "
               "ou vérifiez DISPLAY, WAYLAND_DISPLAY et QT_QPA_PLATFORM\n")
        .arg(program, session.join(QStringLiteral(", ")));
}

TPlatformStart::TPlatformStart(const QString& failure) {
    failureLine = failure.toLocal8Bit();
    previous = qInstallMessageHandler(&Hold);
}

TPlatformStart::~TPlatformStart() {
    Started();
}

void TPlatformStart::Started() {
    if (!watching_) return;
    watching_ = false;
    qInstallMessageHandler(previous);
    std::vector<THeldMessage> messages;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        messages.swap(held);
    }
    for (const THeldMessage& message : messages) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        qt_message_output(message.type, context, message.text);
    }
}
