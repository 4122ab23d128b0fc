// SPDX-License-Identifier: GPL-3.0-or-later
#include "TeachingMenu.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QSvgGenerator>

#include "BlocBtn.h"
#include "ExportJob.h"
#include "ExportLegend.h"
#include "MemorySlots.h"
#include "Options.h"
#include "PlainMessage.h"
#include "Presets.h"
#include "SafeFile.h"
#include "SpeedButton.h"
#include "U_Palvo.h"
#include "UndoSteps.h"
#include "WarningDisplay.h"
#include "WaveFile.h"

// CurrentFile and Apply index file.Memories with the same i as MemorySlots, so the two counts must
// match.
static_assert(MemoryCount == FileMemoryCount, "a file holds every memory");

namespace {

// This filter is shared by the open and save dialogs and translated under the menu's context.
QString SettingFilter() {
    return TTeachingMenu::tr("Réglages Palvos (*.palvos)");
}

// The option key behind Legend and SetLegend; it reads as false until set.
const QString LegendKey = "export/legend";

// The name the system knows, the way Qt's own file access encodes it.
std::string Local(const QString& path) {
    // QFile's local 8-bit file name encoding. OpenSettingFile reverses it with decodeName for the
    // name it shows.
    return QFile::encodeName(path).toStdString();
}

}  // namespace

// As a child of the window, the menu is destroyed with it.
TTeachingMenu::TTeachingMenu(TPalvos* window)
    : QObject(window),
      window_(window),
      warnings_(new TWarningDisplay(window)),
      menu_(new QMenu(window)) {
    commands_.Open = AddCommand(tr("Ouvrir un réglage…"), QKeySequence(Qt::CTRL | Qt::Key_O),
                                &TTeachingMenu::AskOpen);
    // Ctrl+S belongs to the menu bar's "Enregistrer le réglage", which saves
    // into the file in use without asking.
    commands_.SaveAs =
        AddCommand(tr("Enregistrer le réglage…"), QKeySequence(), &TTeachingMenu::AskSave);
    commands_.ExportSound =
        AddCommand(tr("Exporter le son (WAV)…"), QKeySequence(Qt::CTRL | Qt::Key_E),
                   &TTeachingMenu::AskExportSound);
    commands_.ExportPicture =
        AddCommand(tr("Exporter l'image…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                   &TTeachingMenu::AskExportPicture);
    // A window shortcut: the frequency box's own Ctrl+C (copying its text)
    // takes precedence while it has the focus.
    commands_.Copy = AddCommand(tr("Copier l'image"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                &TTeachingMenu::AskCopy);
    QMenu* presets = menu_->addMenu(tr("Préréglages"));
    commands_.Presets = presets;
    for (int i = 0; i < PresetCount; ++i) {
        // Preset names are translated under the "Presets" context. The lambda captures i by value,
        // so each action applies its own preset.
        QAction* action =
            presets->addAction(QCoreApplication::translate("Presets", Presets()[i].Name.c_str()));
        connect(action, &QAction::triggered, this, [this, i] { ApplyPreset(i); });
    }
    // The filter lets the menu catch the window's context menu requests.
    window->installEventFilter(this);
}

// Each action goes both into the popup and into the window's actions. Its window-context shortcut
// therefore works while the menu is closed.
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
    // Returning true only for right clicks in the drawing area keeps the window from handling
    // those itself. Every other event passes on unchanged.
    if (watched == window_ && event->type() == QEvent::ContextMenu) {
        auto* context = static_cast<QContextMenuEvent*>(event);
        // Only the drawing area, not the panel and its controls.
        if (window_->DrawingArea().contains(context->pos())) {
            menu_->popup(context->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Amplitudes hold sines at 1 .. HarmonicCount and cosines after them, while the slot arrays start
// at 0. With eight harmonics, n = 3 copies SinAmp[2] to index 3 and CosAmp[2] to index 11. Unused
// slots leave their entry empty.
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

// A file with memories replaces all of them. A memory absent from the file marks its slot unused
// and leaves its old values in place.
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
    // What is heard, shown and saved is the file's frequency, even outside
    // the box's range.
    window_->ApplySetting(file.Current.Amplitudes, file.Current.Frequency, true);
    warnings_->Refresh();
}

// The undo step lives until the function returns, so the change below is taken under the preset's
// name.
void TTeachingMenu::ApplyPreset(int index) {
    const TUndoStep step(
        window_->Steps(),
        tr("préréglage « %1 »").arg(QString::fromStdString(Presets()[index].Name)));
    // The :: prefix reaches the free ApplyPreset, which the member of the same name would
    // otherwise hide. It receives the current setting.
    const TWaveSetting setting = ::ApplyPreset(Presets()[index], {Amplitudes, Frequency});
    window_->ApplySetting(setting.Amplitudes, setting.Frequency);
    warnings_->Refresh();
}

bool TTeachingMenu::OpenSetting(const QString& path) {
    return OpenSettingFile(Local(path));
}

bool TTeachingMenu::OpenSettingFile(const std::string& path) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    // The step is named after the file name only, without its folder.
    const TUndoStep step(window_->Steps(),
                         tr("ouverture de « %1 »").arg(QFileInfo(name).fileName()));
    TSettingFile file;
    std::string error;
    // On a read error only the message is shown; nothing is applied and FileUsed is not emitted.
    if (!ReadSettingFile(path, file, error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    Apply(file);
    emit FileUsed(name);
    return true;
}

bool TTeachingMenu::SaveSetting(const QString& path) {
    std::string error;
    // The file gets the current setting and every memory, HasMemories set.
    if (!WriteSettingFile(Local(path), CurrentFile(), error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    emit FileUsed(path);
    return true;
}

TExportJob* TTeachingMenu::Export() const {
    return export_;
}

bool TTeachingMenu::ExportSound(const QString& path, int steps) {
    std::string error;
    // Only one export runs at a time; export_ is non-null exactly while one is running.
    if (export_ != nullptr) {
        ShowError(tr("Une exportation du son est déjà en cours."));
        return false;
    }
    // The path and step count are checked before any job is created, so a refusal leaves export_
    // null.
    if (!CheckExportSteps(Local(path), steps, error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    // The setting as it is now: the sliders may move during the export.
    export_ = new TExportJob(Local(path), {Amplitudes, Frequency}, steps, window_);
    // Parenting the job to the menu deletes it with the menu if the job is still running then.
    export_->setParent(this);
    connect(export_, &TExportJob::Finished, this,
            [this](bool ok, bool cancelled, const QString& message) {
                // deleteLater, since this runs inside the job's own signal. Clearing export_
                // allows the next export. A cancelled export shows no error, and SoundExported is
                // emitted either way.
                export_->deleteLater();
                export_ = nullptr;
                if (!ok && !cancelled) ShowError(message);
                emit SoundExported(ok);
            });
    return true;
}

QImage TTeachingMenu::Picture() const {
    // Only the drawing area is grabbed, without the panel.
    return window_->grab(window_->DrawingArea()).toImage();
}

bool TTeachingMenu::ExportPicture(const QString& path) {
    // The whole picture is built in memory first and then written in one WriteFileSafely call.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString legend = Legend() ? LegendText(Amplitudes, Frequency) : QString();
    // The extension decides the format, case-insensitively; any other path gets PNG bytes.
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        // The same drawing, through the same canvas, at the same size.
        const QRect area = window_->DrawingArea();
        // With the legend off, band is 0 and the SVG is just the drawing area.
        const int band = legend.isEmpty() ? 0 : LegendHeight(legend, window_->font(), area.width());
        const QSize size = area.size() + QSize(0, band);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // A view box the size of the picture makes one SVG unit one pixel.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle("Palvos");
        QPainter painter(&svg);
        // The window paints itself and its layers into the SVG as on screen.
        window_->render(&painter, QPoint(), QRegion(area),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
        if (band > 0)
            DrawLegend(painter, QRect(0, area.height(), area.width(), band), legend,
                       window_->font());
        // Ending the painter finishes the SVG output before the buffer's bytes are read.
        painter.end();
    } else {
        const QImage picture = Picture();
        (legend.isEmpty() ? picture : WithLegend(picture, legend, window_->font()))
            .save(&buffer, "PNG");
    }
    std::string error;
    if (!WriteFileSafely(Local(path), bytes.toStdString(), error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    return true;
}

bool TTeachingMenu::Legend() const {
    // A fresh TOptions is read on each call, so a change made by SetLegend shows at once.
    return TOptions().value(LegendKey, false).toBool();
}

void TTeachingMenu::SetLegend(bool on) {
    TOptions().setValue(LegendKey, on);
}

void TTeachingMenu::CopyPicture() {
    // The clipboard gets the drawing area only, never the legend.
    QGuiApplication::clipboard()->setImage(Picture());
}

void TTeachingMenu::ShowError(const QString& message) {
    // Plain text, so an error quoting a file's name or contents cannot be read as markup.
    ShowPlainMessage(window_, QMessageBox::Warning, message);
}

void TTeachingMenu::AskOpen() {
    const QString path =
        QFileDialog::getOpenFileName(window_, tr("Ouvrir un réglage"), QString(), SettingFilter());
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) OpenSetting(path);
}

void TTeachingMenu::AskSave() {
    QString path = QFileDialog::getSaveFileName(window_, tr("Enregistrer le réglage"), QString(),
                                                SettingFilter());
    if (path.isEmpty()) return;
    // The extension is added unless the name already ends in exactly ".palvos".
    if (!path.endsWith(".palvos")) path += ".palvos";
    SaveSetting(path);
}

void TTeachingMenu::AskExportSound() {
    QInputDialog ask(window_);
    ShapeDurationDialog(ask);
    // The duration is asked for first, so a cancel there skips the file dialog.
    if (ask.exec() != QDialog::Accepted) return;
    const double seconds = ask.doubleValue();
    QString path = QFileDialog::getSaveFileName(window_, tr("Exporter le son"), QString(),
                                                tr("Son WAV (*.wav)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(".wav", Qt::CaseInsensitive)) path += ".wav";
    // Seconds are turned into export steps, rounded to the nearest whole step.
    ExportSound(path, static_cast<int>(std::lround(seconds * ExportStepsPerSecond)));
}

void ShapeDurationDialog(QInputDialog& dialog) {
    dialog.setWindowTitle(TTeachingMenu::tr("Exporter le son"));
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setLabelText(TTeachingMenu::tr("Durée (secondes) :"));
    // The range runs from 0.1 s to MaxExportSteps expressed in seconds, in steps of 0.1.
    dialog.setDoubleRange(0.1, MaxExportSteps / double(ExportStepsPerSecond));
    dialog.setDoubleDecimals(1);
    dialog.setDoubleStep(0.1);
    dialog.setDoubleValue(DefaultExportSteps / double(ExportStepsPerSecond));
    // Wide enough for the whole title beside a frame's buttons, which a
    // dialog sized to its short label would cut.
    constexpr int FrameButtons = 160;  // pixels: the icon and three buttons of a title bar
    // The style's sub-window title font stands in for the frame's title font when measuring.
    const QFont title = QApplication::font("QMdiSubWindowTitleBar");
    const int wanted = QFontMetrics(title).horizontalAdvance(dialog.windowTitle()) + FrameButtons;
    // The larger width is kept, so neither the dialog's own content nor the title is cut.
    dialog.setMinimumWidth(std::max(dialog.minimumSizeHint().width(), wanted));
}

void TTeachingMenu::AskExportPicture() {
    QString filter;
    QString path =
        QFileDialog::getSaveFileName(window_, tr("Exporter l'image"), QString(),
                                     tr("Image PNG (*.png);;Image SVG (*.svg)"), &filter);
    if (path.isEmpty()) return;
    // A typed extension decides the format; the filter only fills one in.
    const bool typed =
        path.endsWith(".svg", Qt::CaseInsensitive) || path.endsWith(".png", Qt::CaseInsensitive);
    // A typed extension is kept as it is. Otherwise the chosen filter decides: "plot" under the
    // SVG filter becomes "plot.svg", since only that filter's text contains "svg".
    if (!typed) path += filter.contains("svg") ? ".svg" : ".png";
    ExportPicture(path);
}
