// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

#include "synth/Setting.h"

class QFont;
class QImage;
class QPainter;
class QRect;

// The legend that an exported picture can carry under the drawing: the
// frequency and every non-zero amplitude, in French notation, e.g.
// "F = 440 Hz ; Sin(F) = 2 ; Sin(3 x F) = 0,6".

QString LegendText(const TAmplitudes& amplitudes, int32_t frequency);

// The height in pixels the legend takes under a picture `width` wide, its
// lines wrapped between words.
int LegendHeight(const QString& text, const QFont& font, int width);

// Draws the legend in `band`: black on silver, or on white with `paper`.
void DrawLegend(QPainter& painter, const QRect& band, const QString& text, const QFont& font,
                bool paper = false);

// `picture` with the legend under it, at the picture's own pixel ratio and
// resolution.
QImage WithLegend(const QImage& picture, const QString& text, const QFont& font,
                  bool paper = false);
