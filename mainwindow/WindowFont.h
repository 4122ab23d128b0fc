// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

// The window's font: 8 points of the first of "MS Sans Serif", "DejaVu Sans",
// "Liberation Sans" and "Arial" that the system has, or of the sans serif
// font that stands in for them when it has none.
QFont WindowFont();

// `wanted` from its first family that `installed` (as QFontDatabase::families
// lists them) holds, compared without case; all of it when it holds none.
QStringList FromFirstInstalled(const QStringList& wanted, const QStringList& installed);
