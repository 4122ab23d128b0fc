// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class THelpWindow;
class TPalvos;
class TSessionKeeper;
class TFileCommands;

// The window's menu bar: "Fichier", "Édition", "Préréglages" and "Aide",
// built from the context menu's own actions, the undo steps and the kept
// session, with the recent setting files and the setting file in use. A menu
// of another part of the program joins the bar by
// `window->MenuBar()->insertMenu(...)` before "Aide" (see HelpMenu()). Child
// of the window; user-interface thread.
class TMainMenu final : public QObject {
    Q_OBJECT

public:
    static constexpr int RecentCount = 8;  // files in "Réglages récents"

    TMainMenu(TPalvos* window, TFileCommands* files, TSessionKeeper* keeper);

    // The file "Enregistrer le réglage" writes to: the last opened or saved,
    // by its bytes as the system names it; empty at start.
    QByteArray CurrentFile() const { return currentFile_; }
    // The recent setting files, newest first, absolute, by their bytes as
    // kept between runs (lists of an earlier version, kept as text, are read
    // too).
    static QList<QByteArray> RecentFiles();

    QMenu* HelpMenu() const { return help_; }
    TSessionKeeper* Keeper() const { return keeper_; }

    // "Enregistrer le réglage": into the file in use, else as "Enregistrer sous".
    void Save();
    void ShowHelp();
    void ShowAbout();

signals:
    // "Valeurs des amplitudes…" was chosen.
    void ValuesRequested();

private:
    QAction* Add(QMenu* menu, const QString& caption, const QKeySequence& keys);
    void BuildFileMenu(QMenu* menu);
    void BuildEditMenu(QMenu* menu);
    void Remember(const QByteArray& path);
    void ShowRecent();

    TPalvos* window_;
    TFileCommands* files_;
    TSessionKeeper* keeper_;
    QMenu* recent_ = nullptr;
    QMenu* help_ = nullptr;
    THelpWindow* helpWindow_ = nullptr;
    QByteArray currentFile_;
};
