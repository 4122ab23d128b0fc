// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QSize>

#include "commands/PictureFormat.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// "Taille de l'image", asked by "Exporter l'image…" before the file name:
// the screen's size (the default), a width in pixels or a width in
// centimetres at 300 dots per inch, and the colours for print. Opens on the
// remembered choice. OK with a width beyond the limits shows why and keeps
// the dialog open; an accepted choice is remembered. User-interface thread.
class TPictureDialog final : public QDialog {
    Q_OBJECT

public:
    // `screen`: the drawing area's size in pixels at the screen's size.
    TPictureDialog(const QSize& screen, QWidget* parent);

    TPictureFormat Format() const;

    QRadioButton* ScreenChoice() const { return screen_; }
    QRadioButton* PixelsChoice() const { return pixels_; }
    QRadioButton* CentimetresChoice() const { return centimetres_; }
    QSpinBox* PixelsBox() const { return widthPixels_; }
    QDoubleSpinBox* CentimetresBox() const { return widthCentimetres_; }
    QCheckBox* PaperChoice() const { return paper_; }

    void accept() override;

private:
    void ShowPixels();

    QSize screenSize_;
    QRadioButton* screen_;
    QRadioButton* pixels_;
    QRadioButton* centimetres_;
    QSpinBox* widthPixels_;
    QDoubleSpinBox* widthCentimetres_;
    QLabel* centimetresPixels_;
    QCheckBox* paper_;
};
