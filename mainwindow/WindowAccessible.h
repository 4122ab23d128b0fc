// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;
class TPalvos;

// What screen readers meet of the main window: a window whose Panel1 is a
// pane of controls and whose last child, after its widgets, is the drawing
// area: a graphic named "Dessin de l'onde" over DrawingArea(), described by
// DrawingDescription(). An accessibility factory (QAccessible::installFactory).
QAccessibleInterface* CreateWindowAccessible(const QString& className, QObject* object);

// What the drawing shows of the current setting: "Deux périodes de l'onde à
// 440 Hz ; crête à 0,24 de la pleine échelle", the peak being the largest
// |sum| over 8 (the sound's full scale), and "; saturation" added while the
// played sum saturates.
QString DrawingDescription();

// Tells screen readers that the drawing's description may have changed.
void TellDrawingChanged(TPalvos* window);
