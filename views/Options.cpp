// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/Options.h"

#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstdio>

#include "synth/MessageText.h"
#include "views/PlainMessage.h"

namespace {

// Absent (a first run) or a regular file, through a symbolic link too.
bool Usable(const QString& file) {
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) return errno != ENOTDIR;
    return S_ISREG(status.st_mode);
}

void Report(const QString& kept) {
    static QSet<QString> told;
    if (told.contains(kept)) return;
    told.insert(kept);
    const QString text =
        QCoreApplication::translate("TOptions",
                                    "%1 n'est pas un fichier ordinaire : les options reprennent "
                                    "leurs valeurs par défaut et ne seront pas gardées après "
                                    "cette séance.")
            .arg(QString::fromStdString(Quoted(QFile::encodeName(kept).toStdString())));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    // Once the event loop runs, so that the window that asked is up, and
    // over it even before it is active.
    QTimer::singleShot(0, qApp, [text] {
        QWidget* parent = QApplication::activeWindow();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (parent == nullptr && window->isVisible()) parent = window;
        ShowPlainMessage(parent, QMessageBox::Warning, text);
    });
}

// The file this run keeps its options in.
QString RunFile() {
    QString kept = TOptions::KeptFile();
    if (Usable(kept)) return kept;
    Report(kept);
    static const QTemporaryDir aside;
    return aside.filePath("palvos.conf");
}

}  // namespace

TOptions::TOptions() : QSettings(RunFile(), QSettings::IniFormat) {}

QString TOptions::KeptFile() {
    // Where QSettings("palvos", "palvos") keeps them on this system.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/palvos/palvos.conf";
}
