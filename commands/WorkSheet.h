// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QRectF>
#include <QSize>

class QPainter;
class TPalvos;

// "Imprimer une fiche": one A4 page about the current setting, in the
// language shown, for a class's worksheet: a title, the fundamental, the
// wave as the window draws it with the chosen views (in print colours), the
// table of the sixteen amplitudes with each harmonic's amplitude A and phase
// φ, the spectrum's bars and the legend an exported picture carries.
// User-interface thread.

// A4 upright, the whole page painted (the content keeps SheetMarginMm clear).
QPageLayout SheetLayout();
constexpr double SheetMarginMm = 15;

// Where the wave stands, in millimetres from the page's top-left corner, for
// a drawing area `logical` pixels large: as large as its box allows, at its
// own proportions.
QRectF SheetWaveRect(const QSize& logical);

// Paints the page on `painter`, whose device is a page laid out as
// SheetLayout() (a printer or a PDF writer).
void PaintSheet(QPainter& painter, TPalvos* window);

// The page as a PDF document; empty if Qt could not make it.
QByteArray SheetPdf(TPalvos* window);
