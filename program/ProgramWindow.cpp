// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "commands/FileCommands.h"
#include "commands/MainMenu.h"
#include "commands/SessionKeeper.h"
#include "commands/SessionOffer.h"
#include "commands/ViewMenu.h"
#include "mainwindow/U_Palvo.h"
#include "sound/SoundCategory.h"
#include "views/SeamNotice.h"
#include "views/ValuesWindow.h"
#include "views/WarningDisplay.h"

namespace {

// Why a ticked "Entendre" is silent, for QT_LOGGING_RULES=palvos.sound.debug=true.
void LogSilence(TSilence silence) {
    switch (silence) {
        case slNone:
            break;
        case slWaiting:
            qCDebug(PALVOS_SOUND) << "no sound yet: waiting for the sound server";
            break;
        case slRefused:
            qCDebug(PALVOS_SOUND) << "no sound: the sound output refused to play";
            break;
        case slLost:
            qCDebug(PALVOS_SOUND) << "no sound: the sound output was lost while playing";
            break;
    }
}

}  // namespace

TProgramWindow BuildProgramWindow() {
    TProgramWindow p;
    p.Window = new TPalvos;
    TPalvos* window = p.Window;
    p.Files = new TFileCommands(window);
    p.Keeper = new TSessionKeeper(window);
    p.Offer = new TSessionOffer(window, p.Keeper);
    p.Menu = new TMainMenu(window, p.Files, p.Keeper);
    // The view options first: the warnings are made for the loop they set.
    p.Views = new TViewControl(window);
    window->MenuBar()->insertMenu(p.Menu->HelpMenu()->menuAction(), p.Views->CreateMenu(window));
    p.Warnings = new TWarningDisplay(window);
    p.Values = new TValuesOpener(window);

    QObject::connect(p.Views, &TViewControl::OptionsChanged, p.Warnings,
                     &TWarningDisplay::Invalidate);
    // The notice's button is the seamless loop's, named as in the menu.
    const QAction* seamless = p.Views->Action(&TViewOptions::Seamless);
    p.Warnings->Notice()->CureButton()->setText(seamless->text());
    p.Warnings->Notice()->CureButton()->setToolTip(seamless->toolTip());
    QObject::connect(p.Warnings->Notice(), &TSeamNotice::SeamlessAsked, p.Views,
                     &TViewControl::AskSeamless);
    // Not part of the drawing: exported and copied pictures leave it out.
    p.Files->LeaveOutOfPictures(p.Warnings->Notice());
    QObject::connect(p.Menu, &TMainMenu::ValuesRequested, p.Values,
                     [values = p.Values] { values->Open(0); });
    QObject::connect(window, &TPalvos::SilenceShown, window, &LogSilence);
    window->MenusAdded();
    return p;
}
