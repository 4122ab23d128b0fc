// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/PictureDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "views/PlainMessage.h"

namespace {

// Wide enough to type a refused width, whose message says why.
constexpr int MostTypedPixels = 99999;
// The centimetre box has the same kind of limit as the pixel box. The range stays loose so an
// oversized value can be typed; PictureFormatError, not the box, decides what is accepted.
constexpr double MostTypedCentimetres = 999.9;

}  // namespace

// Builds three exclusive size choices, their width boxes and the print-colours box. The remembered
// format is loaded into them before the boxes are connected, so loading a value does not itself
// check a radio button.
TPictureDialog::TPictureDialog(const QSize& screen, QWidget* parent)
    : QDialog(parent), screenSize_(screen) {
    setObjectName("PictureDialog");
    setWindowTitle(tr("Taille de l'image"));
    const QLocale locale;  // the language shown
    screen_ = new QRadioButton(
        tr("Taille de l'écran (%1 × %2 pixels)")
            .arg(locale.toString(screen.width()), locale.toString(screen.height())),
        this);
    pixels_ = new QRadioButton(tr("Largeur en pixels :"), this);
    centimetres_ = new QRadioButton(
        tr("Largeur en centimètres, à %1 points par pouce :").arg(TPictureFormat::PrintDpi), this);
    auto* group = new QButtonGroup(this);
    // The group makes the three buttons exclusive, so Format() finds at most one of them checked.
    for (QRadioButton* choice : {screen_, pixels_, centimetres_}) group->addButton(choice);

    widthPixels_ = new QSpinBox(this);
    // The real bounds are MinPixels and MaxPixels, which are checked in accept(), not here.
    widthPixels_->setRange(1, MostTypedPixels);
    widthPixels_->setSuffix(tr(" px"));
    widthPixels_->setToolTip(
        tr("Au plus %1 pixels").arg(locale.toString(TPictureFormat::MaxPixels)));
    widthCentimetres_ = new QDoubleSpinBox(this);
    widthCentimetres_->setRange(0.1, MostTypedCentimetres);
    widthCentimetres_->setDecimals(1);
    widthCentimetres_->setSingleStep(0.5);
    widthCentimetres_->setSuffix(tr(" cm"));
    centimetresPixels_ = new QLabel(this);
    paper_ = new QCheckBox(tr("Pour l'impression : fond blanc, courbe noire, axes gris"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(screen_, 0, 0, 1, 2);
    grid->addWidget(pixels_, 1, 0);
    grid->addWidget(widthPixels_, 1, 1);
    grid->addWidget(centimetres_, 2, 0);
    grid->addWidget(widthCentimetres_, 2, 1);
    // Under the width rather than beside it: the dialog stays narrow enough
    // for a 1024-pixel screen at scale 2.
    grid->addWidget(centimetresPixels_, 3, 1, Qt::AlignRight);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPictureDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPictureDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(paper_);
    layout->addWidget(buttons);

    const TPictureFormat format = TPictureFormat::Remembered();
    // Exactly one of these comparisons is true, so one choice starts checked.
    screen_->setChecked(format.Size == TPictureFormat::TSize::Screen);
    pixels_->setChecked(format.Size == TPictureFormat::TSize::Pixels);
    centimetres_->setChecked(format.Size == TPictureFormat::TSize::Centimetres);
    widthPixels_->setValue(format.WidthPixels);
    widthCentimetres_->setValue(format.WidthCentimetres);
    paper_->setChecked(format.Paper);
    // Typing a width chooses it.
    connect(widthPixels_, &QSpinBox::valueChanged, pixels_, [this] { pixels_->setChecked(true); });
    // Changing the centimetre width also refreshes the pixel size shown under it.
    connect(widthCentimetres_, &QDoubleSpinBox::valueChanged, this, [this] {
        centimetres_->setChecked(true);
        ShowPixels();
    });
    // Filled once here for the remembered width, because the setValue above ran before this
    // connection existed.
    ShowPixels();
}

// Shows what the centimetre width makes in pixels at 300 dots per inch, with the height in the
// screen's proportions. For example, 10 cm gives lround(1181.1) = 1181 wide, and a 800×400 area
// gives lround(590.5) = 591 high. A zero screen width shows a height of 0 instead of dividing by
// zero.
void TPictureDialog::ShowPixels() {
    const QLocale locale;
    const int width = CentimetresToPixels(widthCentimetres_->value());
    const int height = screenSize_.width() > 0
                           ? static_cast<int>(std::lround(double(width) * screenSize_.height() /
                                                          screenSize_.width()))
                           : 0;
    centimetresPixels_->setText(
        tr("%1 × %2 pixels").arg(locale.toString(width), locale.toString(height)));
}

// Size stays the default TPictureFormat's when neither of the other buttons is checked. Both
// widths are copied whichever is chosen, so the unchosen one is remembered too.
TPictureFormat TPictureDialog::Format() const {
    TPictureFormat format;
    if (pixels_->isChecked()) format.Size = TPictureFormat::TSize::Pixels;
    if (centimetres_->isChecked()) format.Size = TPictureFormat::TSize::Centimetres;
    format.WidthPixels = widthPixels_->value();
    format.WidthCentimetres = widthCentimetres_->value();
    format.Paper = paper_->isChecked();
    return format;
}

void TPictureDialog::accept() {
    // A value still being typed counts, as it would on leaving the box.
    widthPixels_->interpretText();
    widthCentimetres_->interpretText();
    const TPictureFormat format = Format();
    // An empty text means the format is accepted. Otherwise the warning shows and the dialog stays
    // open on the typed values, with nothing remembered.
    const QString refused = PictureFormatError(format);
    if (!refused.isEmpty()) {
        ShowPlainMessage(this, QMessageBox::Warning, refused);
        return;
    }
    // Saved only once accepted, for the next dialog and for the export, which read it through
    // Remembered().
    format.Remember();
    QDialog::accept();
}
