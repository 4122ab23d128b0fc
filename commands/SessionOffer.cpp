// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/SessionOffer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "commands/FileCommands.h"
#include "commands/SessionKeeper.h"
#include "mainwindow/U_Palvo.h"
#include "synth/ProgramState.h"

namespace {

// What opening `file` would change of the state as it is now.
bool Differs(const TSettingFile& file) {
    // Memories are compared only when the file holds them. A file without memories therefore
    // differs only by its current setting.
    if (file.Current != CurrentSetting()) return true;
    return file.HasMemories && file.Memories != MemorySettings(MemorySlots);
}

}  // namespace

TSessionOffer::TSessionOffer(TPalvos* window, TSessionKeeper* keeper)
    : QFrame(window), keeper_(keeper) {
    setObjectName("SessionOffer");
    setAccessibleName(tr("Dernière séance"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    text_ = new QLabel(this);
    text_->setObjectName("SessionOfferText");
    // A narrow window cuts the sentence rather than the buttons.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    resume_ = new QPushButton(tr("Reprendre la dernière séance"), this);
    resume_->setObjectName("ResumeSession");
    ignore_ = new QPushButton(tr("Ignorer"), this);
    ignore_->setObjectName("IgnoreSession");
    // The focus stays where the window puts it at start: the bar is offered,
    // not in the way.
    for (QPushButton* button : {resume_, ignore_}) {
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 3, 3);
    row->setSpacing(6);
    row->addWidget(text_, 1);
    row->addWidget(resume_);
    row->addWidget(ignore_);
    connect(resume_, &QPushButton::clicked, this, &TSessionOffer::Resume);
    // Hiding leaves kept_ and the kept file as they are.
    connect(ignore_, &QPushButton::clicked, this, &QWidget::hide);
    hide();
    window->AddBar(this);
}

bool TSessionOffer::OfferAtStart() {
    std::string error;
    TSettingFile file;
    // A session that cannot be read and one identical to the current state both leave the bar
    // hidden, without a message.
    if (!keeper_->ReadKept(file, error) || !Differs(file)) return false;
    kept_ = file;
    int full = 0;
    // Counts the memory slots that are filled, to pick the sentence. For example, 0 gives the
    // frequency alone, 1 gives "une mémoire pleine", and 3 gives "3 mémoires pleines".
    for (const auto& memory : file.Memories) full += memory ? 1 : 0;
    const QString hertz = QLocale().toString(file.Current.Frequency);
    const QString text =
        full == 0   ? tr("La dernière séance est gardée : %1 Hz.").arg(hertz)
        : full == 1 ? tr("La dernière séance est gardée : %1 Hz, une mémoire pleine.").arg(hertz)
                    : tr("La dernière séance est gardée : %1 Hz, %2 mémoires pleines.")
                          .arg(hertz, QLocale().toString(full));
    text_->setText(text);
    text_->setToolTip(text);
    setAccessibleDescription(text);
    show();
    return true;
}

void TSessionOffer::Resume() {
    // The bar is hidden before the session is applied.
    hide();
    keeper_->Resume(kept_);
}
