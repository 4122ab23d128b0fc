// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/SessionKeeper.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <ctime>

#include "commands/FileCommands.h"
#include "commands/FileNames.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "views/PlainMessage.h"

namespace {

int64_t Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A message that does not stop the work under way.
void ShowAside(QWidget* parent, const QString& name, const QString& text) {
    QMessageBox* box = PlainMessageBox(parent, QMessageBox::Warning, text);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

}  // namespace

QString SessionSummary(const TSettingFile& file) {
    int full = 0;
    for (const auto& memory : file.Memories) full += memory ? 1 : 0;
    const QString hertz = QLocale().toString(file.Current.Frequency);
    if (full == 0) return TSessionKeeper::tr("%1 Hz").arg(hertz);
    if (full == 1) return TSessionKeeper::tr("%1 Hz, une mémoire pleine").arg(hertz);
    return TSessionKeeper::tr("%1 Hz, %2 mémoires pleines").arg(hertz, QLocale().toString(full));
}

TSessionKeeper::TSessionKeeper(TPalvos* window) : QObject(window), window_(window) {
    throttle_.setSingleShot(true);
    throttle_.setInterval(WriteEveryMs);
    connect(&throttle_, &QTimer::timeout, this, &TSessionKeeper::WriteNow);
    connect(window->Steps(), &TUndoSteps::Changed, this, &TSessionKeeper::WriteSoon);
    // Ctrl+C and kill close the window too; the last write is waited for
    // before the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TSessionKeeper::Flush);
    window->installEventFilter(this);
}

TSessionKeeper::~TSessionKeeper() {
    if (!worker_.joinable()) return;  // nothing was ever written
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

QString TSessionKeeper::SessionPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + "/.local/state";
    return state + "/palvos/derniere-seance.palvos";
}

bool TSessionKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::Close || closing_)
        return QObject::eventFilter(watched, event);
    throttle_.stop();
    // A run that changed nothing leaves the earlier session as it is.
    if (!changed_) return QObject::eventFilter(watched, event);
    closing_ = true;
    WriteNow();
    Flush();
    std::optional<TSessionWrite> last;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        last = last_;
    }
    if (last && last->Outcome == TSessionWrite::swFailed) {
        const QString error = QString::fromStdString(last->Error);
        qWarning().noquote()
            << tr("La séance ne peut pas être gardée pour la prochaine fois : %1").arg(error);
        if (!atOnce_ && !MayCloseAfter(error)) {
            closing_ = false;
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TSessionKeeper::MayCloseAfter(const QString& error) {
    // Said here; the window kept open shows it no second time.
    warningShown_ = true;
    for (;;) {
        QMessageBox* box = PlainMessageBox(
            window_, QMessageBox::Warning,
            tr("La séance ne peut pas être gardée pour la prochaine fois : %1").arg(error));
        box->setObjectName("SessionNotKept");
        box->setInformativeText(
            tr("Enregistrer le réglage et les mémoires ailleurs avant de fermer ?"));
        // Its three answers instead of the one OK of a plain message.
        box->setStandardButtons(QMessageBox::Cancel);
        QPushButton* save = box->addButton(tr("Enregistrer ailleurs…"), QMessageBox::AcceptRole);
        QPushButton* close = box->addButton(tr("Fermer sans garder"), QMessageBox::DestructiveRole);
        box->setDefaultButton(save);
        box->exec();
        QAbstractButton* chosen = box->clickedButton();
        delete box;
        // A signal during the question ends the program all the same.
        if (atOnce_ || chosen == close) return true;
        if (chosen != save) return false;
        QString path = QFileDialog::getSaveFileName(
            window_, TFileCommands::tr("Enregistrer le réglage"), QString(),
            TFileCommands::tr("Réglages Palvos (*.palvos)"));
        if (path.isEmpty()) continue;
        if (!path.endsWith(".palvos")) path += ".palvos";
        std::string failure;
        if (WriteSettingFile(SystemFileName(path), CurrentSettingFile(), failure)) return true;
        ShowPlainMessage(window_, QMessageBox::Warning, QString::fromStdString(failure));
    }
}

void TSessionKeeper::WriteSoon() {
    changed_ = true;
    changedAt_ = Now();
    if (!throttle_.isActive()) throttle_.start();
}

void TSessionKeeper::WriteNow() {
    if (!changed_) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = TPending{CurrentSettingFile(), changedAt_};
    }
    // Started by the first write: starting a thread costs the window's first
    // paint a third of a millisecond, and there is nothing to write before a
    // change.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

void TSessionKeeper::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

void TSessionKeeper::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (!pending_) break;  // stopping with nothing left to write
        const TPending write = *pending_;
        pending_.reset();
        busy_ = true;
        lock.unlock();
        // Read at each write: the environment may have changed since the start.
        const QString target = SessionPath();
        const QString folder = QFileInfo(target).path();
        TSessionWrite result;
        if (!QDir().mkpath(folder))
            result.Error = QCoreApplication::translate("TSessionKeeper",
                                                       "le dossier « %1 » ne peut pas être créé")
                               .arg(folder)
                               .toStdString();
        else
            result =
                WriteSessionFile(SystemFileName(target), write.File, write.ChangedAt, !replaced_);
        if (result.Outcome == TSessionWrite::swWritten) replaced_ = true;
        QMetaObject::invokeMethod(
            this, [this, result] { Written(result); }, Qt::QueuedConnection);
        lock.lock();
        last_ = result;
        busy_ = false;
        idle_.notify_all();
    }
}

void TSessionKeeper::Written(const TSessionWrite& result) {
    if (!result.MovedTo.empty()) {
        const QString where = ShownFileName(result.MovedTo);
        const QString why =
            result.LaterVersion > 0
                ? tr("elle vient d'une version plus récente du programme (version %1)")
                      .arg(result.LaterVersion)
                : QString::fromStdString(result.Fault);
        const QString text =
            tr("La séance gardée ne peut pas être lue par ce programme (%1) : elle est mise de "
               "côté sous « %2 », et la séance de maintenant est gardée à sa place.")
                .arg(why, where);
        qWarning().noquote() << text;
        if (!closing_) ShowAside(window_, "SessionMovedAside", text);
    }
    if (result.Outcome == TSessionWrite::swFailed) Failed(QString::fromStdString(result.Error));
}

void TSessionKeeper::Failed(const QString& error) {
    if (warningShown_ || closing_) return;
    warningShown_ = true;
    const QString text =
        tr("La séance ne peut pas être gardée pour la prochaine fois : %1").arg(error);
    qWarning().noquote() << text;
    ShowAside(window_, "SessionWarning", text);
}

bool TSessionKeeper::ReadKept(TSettingFile& file, std::string& error) {
    Flush();
    if (QFileInfo::exists(SessionPath()))
        return ReadSettingFile(SystemFileName(SessionPath()), file, error);
    error = tr("Aucune séance n'a encore été gardée.").toStdString();
    return false;
}

void TSessionKeeper::Resume(const TSettingFile& file) {
    Resume(file, tr("dernière séance rouverte"));
}

void TSessionKeeper::Resume(const TSettingFile& file, const QString& stepName) {
    const TUndoStep step(window_->Steps(), stepName);
    window_->ApplyState(OpenedState(file));
}

bool TSessionKeeper::Reopen() {
    TSettingFile last;
    std::string error;
    const bool hasLast = ReadKept(last, error);
    TSettingFile before;
    std::string ignored;
    const bool hasBefore =
        ReadSettingFile(BackupPath(SystemFileName(SessionPath())), before, ignored) &&
        !(hasLast && before == last);
    if (!hasLast && !hasBefore) {
        ShowPlainMessage(window_, QMessageBox::Warning, QString::fromStdString(error));
        return false;
    }
    if (hasLast && !hasBefore) {
        Resume(last);
        return true;
    }
    QMessageBox box(QMessageBox::Question, "Palvos", QString(), QMessageBox::Cancel, window_);
    box.setObjectName("ReopenWhich");
    box.setTextFormat(Qt::PlainText);
    QPushButton* lastButton = nullptr;
    if (hasLast) {
        box.setText(tr("Deux séances sont gardées : la dernière (%1) et celle d'avant (%2). "
                       "Laquelle rouvrir ?")
                        .arg(SessionSummary(last), SessionSummary(before)));
        lastButton = box.addButton(tr("La dernière"), QMessageBox::AcceptRole);
    } else {
        box.setText(
            PlainMessageText(tr("%1 La séance d'avant (%2) est gardée : la rouvrir ?")
                                 .arg(QString::fromStdString(error), SessionSummary(before))));
    }
    QPushButton* beforeButton = box.addButton(tr("Celle d'avant"), QMessageBox::AcceptRole);
    box.setDefaultButton(lastButton != nullptr ? lastButton : beforeButton);
    box.exec();
    if (box.clickedButton() == lastButton && lastButton != nullptr) {
        Resume(last);
        return true;
    }
    if (box.clickedButton() != beforeButton) return false;
    Resume(before, tr("séance d'avant rouverte"));
    return true;
}
