// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/MainMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>
#include <memory>

#include "commands/FileCommands.h"
#include "commands/SessionKeeper.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "views/HelpWindow.h"
#include "views/Options.h"
#include "views/PlainMessage.h"

namespace {

// Settings key under which Remember stores the recent absolute paths, newest first, as a string
// list; RecentFiles reads them back and cuts the list to RecentCount entries.
const QString RecentKey = "recentFiles";

}  // namespace

// Menus are added in the order Fichier, Édition, Préréglages, Aide, so Aide ends up last. The
// presets menu is the same QMenu the context menu holds. Connecting FileUsed to Remember makes
// every open or save through TFileCommands set the current path and update the recent list.
TMainMenu::TMainMenu(TPalvos* window, TFileCommands* files, TSessionKeeper* keeper)
    : QObject(window), window_(window), files_(files), keeper_(keeper) {
    QMenuBar* bar = window->MenuBar();
    BuildFileMenu(bar->addMenu(tr("&Fichier")));
    BuildEditMenu(bar->addMenu(tr("É&dition")));
    // The same presets menu as the context menu's, with a key to open it from the bar.
    files->Commands().Presets->setTitle(tr("&Préréglages"));
    bar->addMenu(files->Commands().Presets);
    help_ = bar->addMenu(tr("&Aide"));
    QAction* help = Add(help_, tr("Aide de Palvos"), QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, &TMainMenu::ShowHelp);
    QAction* about = Add(help_, tr("À propos de Palvos"), QKeySequence());
    connect(about, &QAction::triggered, this, &TMainMenu::ShowAbout);

    connect(files, &TFileCommands::FileUsed, this, &TMainMenu::Remember);
}

// Each action made here gets a shortcut that works anywhere in the window. An empty QKeySequence
// leaves the action with no key.
QAction* TMainMenu::Add(QMenu* menu, const QString& caption, const QKeySequence& keys) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // On the window too, so that the key works while the bar is closed.
    window_->addAction(action);
    return action;
}

// Open, the sound export and the picture export are TFileCommands' own actions, so the bar and the
// context menu run the same code under the same keys.
void TMainMenu::BuildFileMenu(QMenu* menu) {
    const TFileCommands::TCommands& commands = files_->Commands();
    menu->addAction(commands.Open);
    recent_ = menu->addMenu(tr("Réglages récents"));
    connect(recent_, &QMenu::aboutToShow, this, &TMainMenu::ShowRecent);
    // The submenu is filled now as well as on each opening. ShowRecent is what enables or disables
    // it, and a disabled submenu never opens, so aboutToShow alone could never refresh it.
    ShowRecent();
    QAction* reopen = Add(menu, tr("Rouvrir la dernière séance"), QKeySequence());
    connect(reopen, &QAction::triggered, keeper_, &TSessionKeeper::Reopen);
    menu->addSeparator();
    QAction* save = Add(menu, tr("Enregistrer le réglage"), QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &TMainMenu::Save);
    QAction* saveAs = Add(menu, tr("Enregistrer le réglage sous…"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Ctrl+Shift+S forwards to the context menu's SaveAs action, so asking for a file name happens
    // only in TFileCommands.
    connect(saveAs, &QAction::triggered, commands.SaveAs, &QAction::trigger);
    menu->addSeparator();
    menu->addAction(commands.ExportSound);
    menu->addAction(commands.ExportPicture);
    QAction* legend = menu->addAction(tr("Légende sous l'image exportée"));
    legend->setCheckable(true);
    // Starts from the kept legend setting; each toggle is written back through SetLegend.
    legend->setChecked(files_->Legend());
    connect(legend, &QAction::toggled, files_, &TFileCommands::SetLegend);
    QAction* sheet = Add(menu, tr("Imprimer une fiche…"), QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(sheet, &QAction::triggered, files_, &TFileCommands::AskPrintSheet);
    menu->addSeparator();
    QAction* quit = Add(menu, tr("Quitter"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Closing the window, rather than ending the application here, lets the window's own close
    // handling run.
    connect(quit, &QAction::triggered, window_, &QWidget::close);
}

void TMainMenu::BuildEditMenu(QMenu* menu) {
    QUndoStack* stack = window_->Steps()->Stack();
    QAction* undo = Add(menu, tr("Annuler"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = Add(menu, tr("Rétablir"), QKeySequence());
    // Redo answers to both Ctrl+Shift+Z and Ctrl+Y; setShortcuts replaces the empty sequence that
    // Add gave it.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
    // The entries name the step they take back or replay.
    const auto show = [this, stack, undo, redo] {
        undo->setEnabled(stack->canUndo());
        redo->setEnabled(stack->canRedo());
        undo->setText(stack->canUndo() ? tr("Annuler : %1").arg(stack->undoText()) : tr("Annuler"));
        redo->setText(stack->canRedo() ? tr("Rétablir : %1").arg(stack->redoText())
                                       : tr("Rétablir"));
    };
    connect(stack, &QUndoStack::indexChanged, this, show);
    connect(stack, &QUndoStack::undoTextChanged, this, show);
    connect(stack, &QUndoStack::redoTextChanged, this, show);
    show();
    menu->addSeparator();
    menu->addAction(files_->Commands().Copy);
    QAction* values = Add(menu, tr("Valeurs des amplitudes…"), QKeySequence(Qt::CTRL | Qt::Key_T));
    // The menu does not open the values dialog itself; it only emits ValuesRequested.
    connect(values, &QAction::triggered, this, &TMainMenu::ValuesRequested);
}

// If nothing has been opened or saved in this run, the user is asked for a name through SaveAs.
// Otherwise the file in use is overwritten without asking.
void TMainMenu::Save() {
    if (currentPath_.isEmpty())
        files_->Commands().SaveAs->trigger();
    else
        files_->SaveSetting(currentPath_);
}

// The kept list is read again on each call, and a longer list is cut to RecentCount.
QStringList TMainMenu::RecentFiles() {
    return TOptions().value(RecentKey).toStringList().mid(0, RecentCount);
}

// The path becomes the file for Save and moves to the front of the recent list, with any older
// copy removed so it appears once. When the list is full, the oldest entry drops off.
void TMainMenu::Remember(const QString& path) {
    currentPath_ = path;
    QStringList files = RecentFiles();
    // Made absolute so that one file reached by two relative names counts as a single entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    files.removeAll(full);
    files.prepend(full);
    TOptions().setValue(RecentKey, files.mid(0, RecentCount));
    ShowRecent();
}

void TMainMenu::ShowRecent() {
    recent_->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QFileInfo file(files[i]);
        // An ampersand in a name is shown, not taken for a mnemonic.
        QString caption = QString("&%1 %2  (%3)")
                              .arg(i + 1)
                              .arg(file.fileName(), QDir::toNativeSeparators(file.path()));
        // First every "&" is doubled, which turns the format's leading "&1" into "&&1". Then the
        // first two characters go back to a single "&", so the number stays the access key. For
        // example, "a&b" gives "&&1 a&&b" and then "&1 a&&b".
        caption.replace("&", "&&").replace(0, 2, "&");
        QAction* action = recent_->addAction(caption);
        connect(action, &QAction::triggered, this,
                [this, path = files[i]] { files_->OpenSetting(path); });
    }
    recent_->setEnabled(!files.isEmpty());
}

// The help window is made once as a child of the main window and then reused. raise and
// activateWindow bring it forward when it is already open behind other windows.
void TMainMenu::ShowHelp() {
    if (helpWindow_ == nullptr) helpWindow_ = new THelpWindow(window_);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void TMainMenu::ShowAbout() {
    // The unique_ptr deletes the box once exec returns, whichever button closed it.
    const std::unique_ptr<QMessageBox> box(PlainMessageBox(
        window_, QMessageBox::Information,
        tr("Palvos %1\n\n"
           "Compose une onde de huit harmoniques, la dessine et la fait entendre.\n\n"
           "Licence : GNU General Public License, version 3 ou ultérieure.")
            .arg(PALVOS_VERSION),
        tr("À propos de Palvos"), true));
    box->setObjectName("AboutBox");
    box->exec();
}
