// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// Runs `work` once, from the event loop just after `window` has been painted
// for the first time and the picture has gone to the screen: for what the
// first sight of the window need not wait for. Nothing runs if the window is
// deleted before that. User-interface thread only.
void AfterFirstPaint(QWidget* window, std::function<void()> work);
