#include "TeachingMenu.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSvgGenerator>

#include "BlocBtn.h"
#include "MemorySlots.h"
#include "Presets.h"
#include "SafeFile.h"
#include "SpeedButton.h"
#include "U_Palvo.h"
#include "WarningDisplay.h"
#include "WaveFile.h"

static_assert(MemoryCount == FileMemoryCount, "a file holds every memory");

namespace {

QString SettingFilter() {
    return TTeachingMenu::tr("Réglages Palvos (*.palvos)");
}

std::string Local(const QString& path) {
    return path.toLocal8Bit().toStdString();
}

}  // namespace

TTeachingMenu::TTeachingMenu(TPalvos* window)
    : QObject(window),
      window_(window),
      warnings_(new TWarningDisplay(window)),
      menu_(new QMenu(window)) {
    AddCommand(tr("Ouvrir un réglage…"), QKeySequence(Qt::CTRL | Qt::Key_O),
               &TTeachingMenu::AskOpen);
    AddCommand(tr("Enregistrer le réglage…"), QKeySequence(Qt::CTRL | Qt::Key_S),
               &TTeachingMenu::AskSave);
    AddCommand(tr("Exporter le son (WAV)…"), QKeySequence(Qt::CTRL | Qt::Key_E),
               &TTeachingMenu::AskExportSound);
    AddCommand(tr("Exporter l'image…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
               &TTeachingMenu::AskExportPicture);
    // A window shortcut: the frequency box's own Ctrl+C (copying its text)
    // takes precedence while it has the focus.
    AddCommand(tr("Copier l'image"), QKeySequence(Qt::CTRL | Qt::Key_C), &TTeachingMenu::AskCopy);
    QMenu* presets = menu_->addMenu(tr("Préréglages"));
    for (int i = 0; i < PresetCount; ++i) {
        QAction* action =
            presets->addAction(QCoreApplication::translate("Presets", Presets()[i].Name.c_str()));
        connect(action, &QAction::triggered, this, [this, i] { ApplyPreset(i); });
    }
    window->installEventFilter(this);
}

QAction* TTeachingMenu::AddCommand(const QString& caption, const QKeySequence& keys,
                                   void (TTeachingMenu::*ask)()) {
    QAction* action = menu_->addAction(caption);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(action);
    connect(action, &QAction::triggered, this, ask);
    return action;
}

bool TTeachingMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::ContextMenu) {
        auto* context = static_cast<QContextMenuEvent*>(event);
        // Only the drawing area, not the panel and its controls.
        if (context->pos().x() < window_->width() - window_->Panel1->width()) {
            menu_->popup(context->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

TSettingFile TTeachingMenu::CurrentFile() {
    TSettingFile file;
    file.Current = {Amplitudes, Frequency};
    file.HasMemories = true;
    for (int i = 0; i < MemoryCount; ++i) {
        const TMemorySlot& slot = MemorySlots[i];
        if (!slot.Used) continue;
        TWaveSetting memory;
        for (int n = 1; n <= HarmonicCount; ++n) {
            memory.Amplitudes[n] = slot.SinAmp[n - 1];
            memory.Amplitudes[HarmonicCount + n] = slot.CosAmp[n - 1];
        }
        memory.Frequency = slot.FreqValue;
        file.Memories[i] = memory;
    }
    return file;
}

void TTeachingMenu::Apply(const TSettingFile& file) {
    if (file.HasMemories) {
        for (int i = 0; i < MemoryCount; ++i) {
            TMemorySlot& slot = MemorySlots[i];
            const auto& memory = file.Memories[i];
            slot.Used = memory.has_value();
            if (memory) {
                for (int n = 1; n <= HarmonicCount; ++n) {
                    slot.SinAmp[n - 1] = memory->Amplitudes[n];
                    slot.CosAmp[n - 1] = memory->Amplitudes[HarmonicCount + n];
                }
                slot.FreqValue = memory->Frequency;
            }
            // Going down or up by SetDown fires no click, so the save
            // handler does not overwrite the memory just read.
            window_->bbSauve->Buttons(i)->SetDown(slot.Used);
        }
        window_->ShowMemoryTips();
    }
    window_->ApplySetting(file.Current.Amplitudes, file.Current.Frequency);
    warnings_->Refresh();
}

void TTeachingMenu::ApplyPreset(int index) {
    const TWaveSetting setting = ::ApplyPreset(Presets()[index], {Amplitudes, Frequency});
    window_->ApplySetting(setting.Amplitudes, setting.Frequency);
    warnings_->Refresh();
}

bool TTeachingMenu::OpenSetting(const QString& path) {
    TSettingFile file;
    std::string error;
    if (!ReadSettingFile(Local(path), file, error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    Apply(file);
    return true;
}

bool TTeachingMenu::SaveSetting(const QString& path) {
    std::string error;
    if (!WriteSettingFile(Local(path), CurrentFile(), error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    return true;
}

bool TTeachingMenu::ExportSound(const QString& path, int steps) {
    std::string error;
    if (!ExportWave(Local(path), {Amplitudes, Frequency}, steps, error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    return true;
}

QImage TTeachingMenu::Picture() const {
    const QRect area(0, 0, window_->width() - window_->Panel1->width(), window_->height());
    return window_->grab(area).toImage();
}

bool TTeachingMenu::ExportPicture(const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        // The same drawing, through the same canvas, at the same size.
        const QSize size(window_->width() - window_->Panel1->width(), window_->height());
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle("Palvos");
        QPainter painter(&svg);
        // The window paints itself and its layers into the SVG as on screen.
        window_->render(&painter, QPoint(), QRegion(QRect(QPoint(0, 0), size)),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.end();
    } else {
        Picture().save(&buffer, "PNG");
    }
    std::string error;
    if (!WriteFileSafely(Local(path), bytes.toStdString(), error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    return true;
}

void TTeachingMenu::CopyPicture() {
    QGuiApplication::clipboard()->setImage(Picture());
}

void TTeachingMenu::ShowError(const QString& message) {
    QMessageBox::warning(window_, "Palvos", message);
}

void TTeachingMenu::AskOpen() {
    const QString path =
        QFileDialog::getOpenFileName(window_, tr("Ouvrir un réglage"), QString(), SettingFilter());
    if (!path.isEmpty()) OpenSetting(path);
}

void TTeachingMenu::AskSave() {
    QString path = QFileDialog::getSaveFileName(window_, tr("Enregistrer le réglage"), QString(),
                                                SettingFilter());
    if (path.isEmpty()) return;
    if (!path.endsWith(".palvos")) path += ".palvos";
    SaveSetting(path);
}

void TTeachingMenu::AskExportSound() {
    bool ok = false;
    const double seconds =
        QInputDialog::getDouble(window_, tr("Exporter le son"), tr("Durée (secondes) :"),
                                DefaultExportSteps / double(ExportStepsPerSecond), 0.1,
                                MaxExportSteps / double(ExportStepsPerSecond), 1, &ok, {}, 0.1);
    if (!ok) return;
    QString path = QFileDialog::getSaveFileName(window_, tr("Exporter le son"), QString(),
                                                tr("Son WAV (*.wav)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(".wav", Qt::CaseInsensitive)) path += ".wav";
    ExportSound(path, static_cast<int>(std::lround(seconds * ExportStepsPerSecond)));
}

void TTeachingMenu::AskExportPicture() {
    QString filter;
    QString path =
        QFileDialog::getSaveFileName(window_, tr("Exporter l'image"), QString(),
                                     tr("Image PNG (*.png);;Image SVG (*.svg)"), &filter);
    if (path.isEmpty()) return;
    const bool svg = filter.contains("svg");
    if (!path.endsWith(svg ? ".svg" : ".png", Qt::CaseInsensitive)) path += svg ? ".svg" : ".png";
    ExportPicture(path);
}
