// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TFileCommands;
class TMainMenu;
class TPalvos;
class TSessionKeeper;
class TSessionOffer;
class TValuesOpener;
class TViewControl;
class TWarningDisplay;

// The main window with what is built beside it: the file commands and the
// context menu, the kept session and the bar that offers it at start, the
// menu bar, the view options, the warnings and the values window. Everything is a child of the
// window; the pointers stay valid while it lives.
struct TProgramWindow {
    TPalvos* Window = nullptr;
    TFileCommands* Files = nullptr;
    TSessionKeeper* Keeper = nullptr;
    TSessionOffer* Offer = nullptr;  // hidden until its OfferAtStart
    TMainMenu* Menu = nullptr;
    TViewControl* Views = nullptr;
    TWarningDisplay* Warnings = nullptr;
    TValuesOpener* Values = nullptr;
};

// Builds the window and wires its parts to the window's signals and to each
// other. The window is not shown yet; the caller owns it. User-interface
// thread; the process-wide setting as at start (ResetProcessState, or a new
// process).
TProgramWindow BuildProgramWindow();
